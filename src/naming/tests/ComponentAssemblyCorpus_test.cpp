// The component assembly over the stored naming corpus: for every structure
// whose name is a parent with substituent prefixes only (no suffix, one
// component tree), the tree is built and assembled and the result compared
// with the call's name. The figures show how far the assembly agrees with
// the names the call gives today; a failure inside the assembly (290) or a
// crash is a fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "naming/ComponentAssembly.h"
#include "naming/NameMarkup.h"
#include "naming/RingNaming.h"
#include "naming/tests/NameTreeRun.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;

namespace {

using naming_test::ReadFile;

// The assembled and rendered name of tree "A"; empty when the structure is
// not a prefix-only one; "ERR-" and the code when the assembly failed.
std::string AssembledName(const std::string& molfile) {
    EngineState& s = Engine();
    LoadNameTables();
    s.NoteFlags.fill(0);
    s.ComponentPass = 0;
    s.AssemblyMode = 2;
    ResetCallState();
    std::string out;
    if (OpenDictionaryFile(SKELVANE_NAMING_DICTIONARY) && ReadMolfile(molfile.c_str()) && !s.TwoComponents &&
        CheckElementsAndCharges() && PerceiveComponentParent() && !s.SkipNaming &&
        (s.ParentKind == 4 || s.ParentKind == 5)) {
        BuildNameTree();
        if (!s.ErrorFlag && s.LastComponentLetter == 'A') {
            if (s.ParentRing) NameParentRing(*s.ParentRing);
            auto a = std::make_unique<ComponentAssembly>();
            a->stack = s.NameNodeStack;
            if (!s.ErrorFlag) AssembleComponentName(*a, 'A');
            for (const AssemblyItem& it : a->items)
                if (!s.ErrorFlag && it.label == "A") {
                    NameString text(it.name), tail;
                    ConvertNameText(text);
                    if (!s.ErrorFlag) OrderAndCapitalizeName(text, tail);
                    out = text.Str();
                }
        }
        if (s.ErrorFlag) out = "ERR-" + std::to_string(s.ErrorCode);
    }
    ReleaseCallState();
    CloseDictionaryFile();
    return out;
}

TEST(ComponentAssemblyCorpus, PrefixOnlyNamesAgainstTheCallsNames) {
    const std::string dir = std::string(SKELVANE_NAMING_TEST_DATA) + "/names/";
    std::istringstream lines(ReadFile(dir + "names_opsin.txt"));
    int tried = 0, same = 0, failed = 0;
    std::string differing;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string key, category, result, name;
        std::getline(fields, key, '\t');
        std::getline(fields, category, '\t');
        std::getline(fields, result, '\t');
        std::getline(fields, name, '\t');
        if (result != "0") continue;
        const std::string assembled = AssembledName(ReadFile(dir + key + ".mol"));
        if (assembled.empty()) continue;
        ++tried;
        EXPECT_NE(assembled, "ERR-290") << key;
        if (assembled == name)
            ++same;
        else if (assembled.starts_with("ERR-"))
            ++failed;
        if (assembled != name) differing += "\n  " + key + ": " + assembled + " / " + name;
    }
    std::printf("prefix-only structures: %d, same name %d, assembly refused %d; differing (assembled / call):%s\n",
                tried, same, failed, differing.c_str());
    RecordProperty("same", same);
    EXPECT_GT(tried, 0);
}

} // namespace
