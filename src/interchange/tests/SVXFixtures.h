// Sample interchange documents of the tests: the stored XML and binary
// files, the mutation test and the fuzzers' seeds are made from these.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interchange/SVXDocument.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"

namespace svxtest {

// The name is also the stem of the stored files, as in "sample.svxml" and "sample.svx", so
// renaming a fixture means renaming those. The unique_ptr makes the struct movable but not
// copyable.
struct Fixture {
    std::string name;
    std::unique_ptr<SVXDocument> document;
};

inline std::unique_ptr<SVXDocument> SampleDocument()
{
    auto document = std::make_unique<SVXDocument>(0);
    document->creationProgram = SVXString("Skelvane 7.0");
    // The literal is split after \xEF because a hexadecimal escape takes in all hex digits that
    // follow, and the "c" of "acid" in front would be one. The ampersand and the quotes need
    // escaping in an XML attribute.
    document->name = SVXString("Benzo\xEF" "c acid & \"friends\"");
    // XML 1.0 does not allow the character 0x01, and attribute values have their raw line breaks
    // and tabs normalised, so this string exercises the special handling of control characters.
    document->comment = SVXString("first line\rsecond\tline\x01");
    document->windowPosition = SVXPoint{40, 60};
    document->settings.bondLength = 30 << 16;
    document->settings.labelStyle = {3, 0, 200, 3};
    document->settings.hasLabelStyle = true;
    document->settings.labelLineHeight = 1;
    document->settings.captionJustification = 1;
    // The new colour follows the four entries of a fresh table and gets index 4, the one used by
    // the caption and its second run.
    document->colorTable.AddColor({65535, 0, 0});
    document->fontTable.AddFont({3, 1252, "Arial"});
    document->fontTable.AddFont({4, 1252, "Symbol & Co"});
    document->KeepAttribute({0x0001, "chemist"});

    auto* page = static_cast<SVXPage*>(document->AddChild(std::make_unique<SVXPage>(1)));
    page->Width = 540 << 16;
    page->Header = SVXString("Header \xA9 2026");
    page->SplitterPositions = {100 << 16};

    auto* caption = static_cast<SVXText*>(page->AddChild(std::make_unique<SVXText>(2, "CH3\rCOOH")));
    caption->SetPosition(100 << 16, 200 << 16);
    // Each run begins with an offset into the text, followed by the font ID, face, size and
    // colour. In "CH3\rCOOH" the second run covers just the "3" at offset 2, and the third starts
    // at the CR and switches to font 4.
    caption->Text.runs = {{0, 3, 0, 200, 3}, {2, 3, 32, 150, 4}, {3, 4, 0, 200, 3}};
    // Offset 4 is the first character after the CR at offset 3.
    caption->LineStarts = {0, 4};
    caption->Justification = -1;
    caption->SetForegroundColor(4);

    auto* label = static_cast<SVXText*>(page->AddChild(std::make_unique<SVXText>(3, "\xB5M <1>")));
    label->SetBounds({10 << 16, 20 << 16, 30 << 16, 40 << 16});
    label->SetVisible(false);
    label->MutableWarningText() = SVXString("Check\x02this");

    return document;
}

// Objects of kinds without a class: kept whole in binary; in XML they are
// "unknown" elements, which a reader skips.
inline std::unique_ptr<SVXDocument> UnknownObjectsDocument()
{
    auto document = std::make_unique<SVXDocument>(0);
    auto* page = document->AddChild(std::make_unique<SVXPage>(1));
    auto unknown = std::make_unique<SVXUnknownObject>(0x8012, 5);
    // The explicit length keeps the leading zero byte in the data.
    unknown->KeepAttribute({0x0444, std::string("\x00\x01\xFF", 3)});
    unknown->KeepAttribute({0x0445, std::string(300, 'L')});
    unknown->AddChild(std::make_unique<SVXUnknownObject>(0x8004, 6));
    page->AddChild(std::move(unknown));
    page->AddChild(std::make_unique<SVXUnknownObject>(0x800C, 0));
    return document;
}

inline std::vector<Fixture> MakeFixtures()
{
    // Filled by push_back, since an initializer list would have to copy the fixtures.
    std::vector<Fixture> fixtures;
    fixtures.push_back({"empty", std::make_unique<SVXDocument>(0)});
    fixtures.push_back({"sample", SampleDocument()});
    fixtures.push_back({"unknown", UnknownObjectsDocument()});
    return fixtures;
}

}  // namespace svxtest
