/*
 * Builds one document full of drawn and layout objects and sends it through the binary form, SVXML
 * and cloning, comparing the bytes at the end with those at the start. Since any lost or changed
 * member shows up as a byte difference, the tests need few checks of single fields. A further test
 * makes sure that the reader created the proper classes, because raw properties kept by a generic
 * object could give equal bytes too.
 */
#include <gtest/gtest.h>

#include "interchange/SVXBorder.h"
#include "interchange/SVXCurve.h"
#include "interchange/SVXEmbeddedObject.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXSequence.h"
#include "interchange/SVXSpectrum.h"
#include "interchange/SVXTable.h"
#include "interchange/SVXTags.h"
#include "interchange/tests/SVXDrawnTestSupport.h"

using namespace svxtest;

namespace {

// A document with one object of each drawn and layout class, every member
// set to a value both forms carry exactly.
std::unique_ptr<SVXDocument> DrawnDocument()
{
    auto document = std::make_unique<SVXDocument>(0);
    auto grid = std::make_unique<SVXTemplateGrid>(2);
    grid->PaneHeight = 300 << 16;
    grid->NumRows = 2;
    grid->NumColumns = 3;
    grid->extent = {100 << 16, 150 << 16};
    document->AddChild(std::move(grid));
    // AddChild takes ownership and returns a pointer to the child, through which the rest is
    // attached. Objects are filled in before they are moved, as their local pointers are null
    // afterwards.
    auto* page = document->AddChild(std::make_unique<SVXPage>(1));

    auto graphic = std::make_unique<SVXGraphic>(10);
    graphic->GraphicType = 3;
    graphic->RectangleType = 13;
    graphic->LineType = 1;
    graphic->HeadSize = 5;
    // Tenths of a degree: 120.5, so the XML text needs a decimal place to bring the value back.
    graphic->AngularSize = 1205;
    graphic->BracketUsage = 3;
    graphic->SetBounds({1 << 16, 2 << 16, 30 << 16, 40 << 16});
    graphic->SetForegroundColor(3);
    page->AddChild(std::move(graphic));

    auto oval = std::make_unique<SVXGraphic>(11);
    oval->GraphicType = 4;
    oval->OvalType = 21;
    page->AddChild(std::move(oval));

    auto curve = std::make_unique<SVXCurve>(12);
    curve->CurveType = 0x41;
    // Coordinates are 16.16 fixed point: 16384 is 0.25 and -32768 is -0.5. Such fractions have
    // short decimal forms and survive as text; the pair also covers a negative value.
    curve->CurvePoints = {{0, 0}, {16384, -32768}, {10 << 16, 20 << 16}};
    page->AddChild(std::move(curve));

    auto table = std::make_unique<SVXTable>(13);
    table->SetBounds({0, 0, 50 << 16, 80 << 16});
    // A table cell is itself a page, so border 15 and splitter 16 sit two levels below the outer
    // page.
    auto cell = std::make_unique<SVXPage>(14);
    auto border = std::make_unique<SVXBorder>(15);
    border->Side = 2;
    border->LineType = 2;
    // 1.5 in 16.16 fixed point (98304 / 65536). The flag on the next line marks the width as set.
    border->LineWidth = 98304;
    border->hasLineWidth = true;
    border->color = 4;
    cell->AddChild(std::move(border));
    auto splitter = std::make_unique<SVXSplitter>(16);
    splitter->position = {0, 25 << 16};
    splitter->PageDefinition = 4;
    cell->AddChild(std::move(splitter));
    table->AddChild(std::move(cell));
    page->AddChild(std::move(table));

    auto sequence = std::make_unique<SVXSequence>(17);
    // The byte 0xA7 is outside ASCII, so the identifier also tests the character conversion on the
    // way to XML and back.
    sequence->SequenceIdentifier = "Scheme \xA7";
    sequence->SetPosition(5 << 16, 6 << 16);
    page->AddChild(std::move(sequence));

    auto reference = std::make_unique<SVXCrossReference>(18);
    reference->CrossReferenceContainer = "c";
    reference->CrossReferenceDocument = "d";
    reference->CrossReferenceIdentifier = "Scheme \xA7";
    reference->CrossReferenceSequence = "3";
    page->AddChild(std::move(reference));

    auto embedded = std::make_unique<SVXEmbeddedObject>(19);
    // The length is given because the data begins with a zero byte; built from the literal alone,
    // the string would be empty.
    embedded->MacPICT = std::string("\x00\x11\x02\xFF", 4);
    embedded->WindowsMetafile = "WMF";
    // 300 bytes, so the length does not fit in a single byte.
    embedded->OLEObject = std::string(300, '\x7F');
    page->AddChild(std::move(embedded));

    auto spectrum = std::make_unique<SVXSpectrum>(20);
    spectrum->XSpacing = 0.5;
    spectrum->XLow = 400;
    spectrum->XType = 1;
    spectrum->YType = 2;
    spectrum->Class = 2;
    spectrum->XAxisLabel = SVXString("cm-1");
    spectrum->YAxisLabel = SVXString("T");
    spectrum->YLow = -2;
    spectrum->YScale = 0.25;
    // Each value is YLow plus a whole number of YScale steps: i = 3 gives 21 steps and 3.25, i = 4
    // gives 28 % 23 = 5 steps and -0.75. The results lie between -2 and 3.5 and are exact both as
    // doubles and as short decimals.
    for (int i = 0; i < 40; ++i)
        spectrum->values.push_back(-2 + 0.25 * (i * 7 % 23));
    page->AddChild(std::move(spectrum));
    return document;
}

// WriteBinary's bytes get the header put in front here, so the result can be given to ReadBinary
// as it is.
std::string StreamOf(const SVXObject& document)
{
    return Bytes().header().raw(WriteBinary(document));
}

}  // namespace

TEST(SVXDrawnObjects, BinaryToXMLToBinaryKeepsEveryByte)
{
    // The XML is made from the document that was read, not from the one built in memory, so a
    // member lost in either form breaks the final comparison.
    std::string original = StreamOf(*DrawnDocument());
    std::unique_ptr<SVXDocument> read = ReadBinary(original);
    ASSERT_TRUE(read);
    std::unique_ptr<SVXMLParser> parser = ParseXML(ToXML(*read));
    ASSERT_TRUE(parser->Document());
    EXPECT_EQ(StreamOf(*parser->Document()), original);
}

TEST(SVXDrawnObjects, EveryClassIsReadAsItself)
{
    std::unique_ptr<SVXDocument> read = ReadBinary(StreamOf(*DrawnDocument()));
    // The reference points into the document held by read, which has to stay alive for the rest of
    // the test.
    const SVXObject& page = *read->FindChildrenByTag(SVXObj::Page).begin()->second;
    EXPECT_NE(dynamic_cast<const SVXTemplateGrid*>(read->FindChild(2)), nullptr);
    EXPECT_NE(dynamic_cast<const SVXGraphic*>(page.FindChild(10)), nullptr);
    EXPECT_NE(dynamic_cast<const SVXCurve*>(page.FindChild(12)), nullptr);
    EXPECT_NE(dynamic_cast<const SVXTable*>(page.FindChild(13)), nullptr);
    // Border and splitter are not direct children of this page but lie in the cell of table 13;
    // FindChild also finds objects further down.
    EXPECT_NE(dynamic_cast<const SVXBorder*>(page.FindChild(15)), nullptr);
    EXPECT_NE(dynamic_cast<const SVXSplitter*>(page.FindChild(16)), nullptr);
    EXPECT_NE(dynamic_cast<const SVXSequence*>(page.FindChild(17)), nullptr);
    EXPECT_NE(dynamic_cast<const SVXCrossReference*>(page.FindChild(18)), nullptr);
    EXPECT_NE(dynamic_cast<const SVXEmbeddedObject*>(page.FindChild(19)), nullptr);
    EXPECT_NE(dynamic_cast<const SVXSpectrum*>(page.FindChild(20)), nullptr);
    // A property that its class failed to recognise would be kept raw and written back unchanged,
    // so the byte comparison above would not notice. An empty list shows that the class really
    // took in its properties.
    for (const auto& [tag, child] : page.ChildRange())
        EXPECT_TRUE(child->KeptAttributes().empty())
            << "object " << child->GetObjectID() << " kept raw properties";
}

TEST(SVXDrawnObjects, ClonesWriteTheSameBytes)
{
    std::unique_ptr<SVXDocument> document = DrawnDocument();
    // Clone is called on the whole document, so the nested cell, border and splitter have to be
    // copied as well.
    EXPECT_EQ(WriteBinary(*document->Clone()), WriteBinary(*document));
}
