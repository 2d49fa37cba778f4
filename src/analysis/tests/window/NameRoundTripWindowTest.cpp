// Names from the build's own structure-to-name library that parse back to the structure named:
// structures pasted as molfiles (Ctrl+V) and named with Alt+Shift+Ctrl+N give the captions
// that the naming folder's reference list holds for them, names whose structure the reference
// name-to-structure converter gave back unchanged (compared as canonical SMILES when the list
// was made by tools/refs/naming_call_opsin.py).
#include "analysis/StructureToName.h"
#include "analysis/StructureToNameLibrary.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "clipboard/CopyPaste.h"
#include "clipboard/portable/ScrapData.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// One line of the reference list: its name and whether the parsed name gave the input again.
struct ReferenceName {
    std::string name;
    bool roundTrip = false;
};

std::map<std::string, ReferenceName> ReadReferenceNames() {
    std::ifstream in(std::string(SKELVANE_NAMING_NAMES) + "/names_opsin.txt");
    std::map<std::string, ReferenceName> names;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.size() < 6) continue;
        names[fields[0]] = ReferenceName{fields[3], fields[4] == fields[5] && fields[4] != "-"};
    }
    return names;
}

std::string ReadMolfile(const std::string& key) {
    std::ifstream in(std::string(SKELVANE_NAMING_NAMES) + "/" + key + ".mol", std::ios::binary);
    std::string text, line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line + "\r\n";
    }
    return text;
}

// The caption's characters for a name with the library's marks: italics "#...!" and
// superscripts "%...&" only change the style.
std::string Shown(const std::string& name) {
    std::string shown;
    for (char c : name)
        if (!std::strchr("#!%&", c)) shown += c;
    return shown;
}

class NameRoundTripWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        Clipboard_InstallCommands();
        NamingSearchFolders folders;
        folders.programFolder = std::string(SKELVANE_TAVLEX_STAGE) + "\\";
        folders.itemsFolder = "stage\\no-such-folder\\";
        StructureToName_SetSearchFoldersForTests(&folders);
    }
    void TearDown() override {
        StructureToName_SetSearchFoldersForTests(nullptr);
        AnalysisWindowTest::TearDown();
    }
    std::vector<SVText*> Captions() const {
        std::vector<SVText*> texts;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Text))
            if (auto* text = dynamic_cast<SVText*>(o); text && !text->OwnerAtom()) texts.push_back(text);
        return texts;
    }
};

TEST_F(NameRoundTripWindowTest, PastedStructuresAreNamedWithNamesThatParseBackToThem) {
    const std::map<std::string, ReferenceName> reference = ReadReferenceNames();
    ASSERT_FALSE(reference.empty());
    // One structure of each kind of name: groups, locants, italic locants, rings, bridges.
    const char* keys[] = {"acetone",       "aceticacid", "ethylamine", "diethylether", "ethylacetate",
                          "aminophenol",   "dmf",        "nmethylpiperidine", "naphthalene", "norbornane",
                          "spirodecane",   "biphenyl",   "methylpentane", "benzotrifluoride"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const auto expected = reference.find(key);
        ASSERT_NE(expected, reference.end());
        ASSERT_TRUE(expected->second.roundTrip) << "the reference name parses back to the structure";
        analysiswin::PutMolfileOnClipboard(ReadMolfile(key));
        const size_t atomsBefore = Atoms().size();
        ASSERT_TRUE(Shortcut('V', {VK_CONTROL}));
        ASSERT_GT(Atoms().size(), atomsBefore) << "the molfile is pasted";
        ASSERT_TRUE(Shortcut('N', {VK_CONTROL, VK_SHIFT, VK_MENU}));
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << LastAlertText();
        ASSERT_EQ(Captions().size(), 1u);
        // The library's notes, when it gives any, follow the name on lines of their own.
        const std::string caption = Captions()[0]->Characters();
        EXPECT_EQ(caption.substr(0, caption.find("\r\n")), Shown(expected->second.name));
        if (std::strcmp(key, "dmf") == 0) Shot("name-round-trip-dmf");
        document->Undo(); // the name
        document->Undo(); // the paste
        ASSERT_TRUE(Captions().empty());
    }
}

} // namespace
