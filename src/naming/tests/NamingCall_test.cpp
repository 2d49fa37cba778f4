// The naming call through the library's exports: argument refusals, the
// dictionary folder, reader failures and whole names of structures.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "naming/EngineState.h"
#include "naming/NamingCall.h"
#include "naming/Tavlex.h"
#include "naming/tests/NamingTestSupport.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

using NameFunction = int32_t(TAVLEX_CALL*)(const char*, const char*, const char*, char*, char*, char*, char*);
using VersionFunction = void(TAVLEX_CALL*)(char*);
using VersionStrFunction = const char* (*)();

// The library file, loaded once for the test program.
class Library {
public:
    Library() {
#ifdef _WIN32
        handle_ = LoadLibraryA(SKELVANE_TAVLEX_LIBRARY);
#else
        handle_ = dlopen(SKELVANE_TAVLEX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
#endif
    }
    void* Resolve(const char* name) const {
        if (!handle_) return nullptr;
#ifdef _WIN32
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
        return dlsym(handle_, name);
#endif
    }
    static const Library& Get() {
        static const Library library;
        return library;
    }

private:
    void* handle_ = nullptr;
};

std::string DictionaryFolder() {
    const std::string path = SKELVANE_NAMING_DICTIONARY;
    return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One call with sentinel-filled buffers.
struct Call {
    int32_t result = -1;
    std::string name, message;
    bool secondNameKept = true, textKept = true;
};

Call Name(const char* structure, const char* format, const char* folder) {
    auto name = reinterpret_cast<NameFunction>(Library::Get().Resolve("TavlexName"));
    Call c;
    if (!name) return c;
    char nameBuffer[601], second[601], text[801], message[241];
    std::memset(nameBuffer, 0, sizeof nameBuffer);
    std::memset(second, 0x5A, sizeof second);
    std::memset(text, 0x5A, sizeof text);
    std::memset(message, 0x5A, sizeof message);
    c.result = name(structure, format, folder, nameBuffer, second, text, message);
    c.name.assign(nameBuffer, strnlen(nameBuffer, sizeof nameBuffer));
    c.message.assign(message, strnlen(message, sizeof message));
    for (char b : second)
        c.secondNameKept = c.secondNameKept && b == 0x5A;
    for (char b : text)
        c.textKept = c.textKept && b == 0x5A;
    return c;
}

Call NameMolfile(const std::string& molfile) {
    return Name(molfile.c_str(), "MOLFILE", DictionaryFolder().c_str());
}

} // namespace

TEST(NamingCall, TheLibraryExportsItsThreeFunctions) {
    const Library& library = Library::Get();
    ASSERT_TRUE(library.Resolve("TavlexName")) << SKELVANE_TAVLEX_LIBRARY;
    EXPECT_FALSE(library.Resolve("NameStructure"));
    auto versionStr = reinterpret_cast<VersionStrFunction>(library.Resolve("GetTavlexVersionStr"));
    auto version = reinterpret_cast<VersionFunction>(library.Resolve("TavlexVersion"));
    ASSERT_TRUE(versionStr && version);
    EXPECT_STREQ(versionStr(), "2.02.118");
    char buffer[20];
    std::memset(buffer, 'x', sizeof buffer);
    version(buffer);
    EXPECT_EQ(std::string(buffer, 16), std::string("Tavlex Standard\0", 16));
    EXPECT_EQ(buffer[16], 'x');
}

TEST(NamingCall, ArgumentsAndFormatKeyword) {
    const std::string folder = DictionaryFolder();
    const std::string ethane = naming_test::MolText(naming_test::Atoms({"C", "C"}), {{1, 2, 1}});
    struct Case {
        const char* label;
        const char* structure;
        const char* format;
        int32_t result;
        const char* text;
    } cases[] = {
        {"PDB", ethane.c_str(), "PDB", 311,
         "ERR-311 = You have specified unknown input structure format. Currently only MOLFILE and MIRTEX "
         "supported"},
        {"no keyword", ethane.c_str(), nullptr, 316,
         "ERR-316 = Pointer to the structure format string is NIL"},
        {"no structure", nullptr, "molfile", 315, "ERR-315 = Pointer to the input structure is NIL"},
        {"no M  END", "x\n\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n", "MOLFILE", 314,
         "ERR-314 = You have specified MOLFILE as input format, but it is not a valid MOLFILE structure"},
    };
    for (const Case& c : cases) {
        const Call call = Name(c.structure, c.format, folder.c_str());
        EXPECT_EQ(call.result, c.result) << c.label;
        EXPECT_EQ(call.name, c.text) << c.label;
        EXPECT_EQ(call.message, "") << c.label;
        EXPECT_TRUE(call.secondNameKept && call.textKept) << c.label;
    }
}

TEST(NamingCall, DictionaryFolder) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "skelvane_tavlex_folder";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string benzene = ReadText(std::string(SKELVANE_NAMING_TEST_DATA) + "/benzene.mol");

    const Call missing = Name(benzene.c_str(), "MOLFILE", dir.string().c_str());
    EXPECT_EQ(missing.result, 310);
    EXPECT_EQ(missing.name, "ERR-310 = I cannot find/open your dictionary file TVLRD**.QXW.");
    EXPECT_EQ(missing.message, "");

    fs::copy_file(SKELVANE_NAMING_DICTIONARY, dir / "TVLRD21.QXW");
    for (const std::string& folder : {dir.string(), dir.string() + "\\", dir.string() + "/"}) {
        const Call call = Name(benzene.c_str(), "MOLFILE", folder.c_str());
        EXPECT_EQ(call.result, 0) << folder << " " << call.name;
        EXPECT_EQ(call.name, "Benzene") << folder;
    }
    // The file is closed after a call, whether it succeeded or failed.
    Name("no molfile", "MOLFILE", dir.string().c_str());
    std::error_code renamed;
    fs::rename(dir / "TVLRD21.QXW", dir / "moved.QXW", renamed);
    EXPECT_FALSE(renamed) << renamed.message();
    fs::remove_all(dir);

    // A folder longer than 255 characters opens nothing.
    const std::string longFolder = DictionaryFolder() + std::string(260, 'x');
    EXPECT_EQ(Name(benzene.c_str(), "MOLFILE", longFolder.c_str()).result, 310);
}

TEST(NamingCall, DamagedDictionaryIsAnErrorOfTheCall) {
    // A group record whose text holds only its flag and class, and the real
    // dictionary cut short at several places: every call ends in a name or in
    // an error, the damaged record in "dictionary damaged".
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "skelvane_tavlex_damaged";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto write = [&](const std::string& bytes) {
        std::ofstream(dir / "TVLRD21.QXW", std::ios::binary | std::ios::trunc) << bytes;
    };
    const std::string dataFolder = std::string(SKELVANE_NAMING_TEST_DATA) + "/";
    std::vector<std::string> molfiles;
    for (const char* file : {"nitromethane.mol", "ethanol_h.mol", "sodium_acetate.mol", "pyridinium_h.mol"})
        molfiles.push_back(ReadText(dataFolder + file));

    const char nameless[] = {4, 0, 0, 0, 0, 17, 0, 1, 0, 0, 0, 0, 8, 0, 1, 1, 0, 0, 2, 0, char(183), 0, 0};
    write(std::string(nameless, sizeof nameless));
    const Call damaged = Name(molfiles[1].c_str(), "MOLFILE", dir.string().c_str());
    EXPECT_EQ(damaged.result, 309) << damaged.name;
    EXPECT_EQ(damaged.name.rfind("ERR-309 = The naming dictionary is damaged", 0), 0u) << damaged.name;
    EXPECT_EQ(damaged.message, "");

    const std::string whole = ReadText(SKELVANE_NAMING_DICTIONARY);
    ASSERT_GT(whole.size(), 1000u);
    for (const size_t size : {size_t(3), size_t(40), whole.size() / 7, whole.size() / 2, whole.size() - 1}) {
        write(whole.substr(0, size));
        for (const std::string& molfile : molfiles) {
            // Called inside the library's boundary, so that a fault is not
            // turned into an error there.
            char name[601] = {}, second[601] = {}, text[801] = {}, message[241] = {};
            const int32_t result = tavlex::NameStructure(molfile.c_str(), "MOLFILE", dir.string().c_str(),
                                                         name, second, text, message, "");
            EXPECT_EQ(result != 0, std::strncmp(name, "ERR-", 4) == 0) << size << " " << name;
        }
    }
    fs::remove_all(dir);
}

TEST(NamingCall, WholeNamesOfRingsAndNamedGroups) {
    const std::string dir = std::string(SKELVANE_NAMING_TEST_DATA) + "/";
    struct Case {
        std::string file;
        const char* name;
    } cases[] = {
        {"benzene.mol", "Benzene"},
        {"ringnames/cyclohexane.mol", "Cyclohexane"},
        {"ringnames/cyclohexene.mol", "Cyclohex-1-ene"},
        {"ringnames/pyridine.mol", "Pyridine"},
        {"ringnames/morpholine.mol", "Morpholine"},
        {"ringnames/norbornane.mol", "Bicyclo[2.2.1]heptane"},
        {"ringnames/adamantane.mol", "Adamantane"},
        {"ringnames/spirodecane.mol", "Spiro[4.5]decane"},
        {"ringnames/dihydropyran.mol", "3,4-Dihydro-2#H!-pyran"},
        {"ringnames/oxanorbornane.mol", "7-Oxa-bicyclo[2.2.1]heptane"},
    };
    for (const Case& c : cases) {
        const Call call = NameMolfile(ReadText(dir + c.file));
        EXPECT_EQ(call.result, 0) << c.file << " " << call.name;
        EXPECT_EQ(call.name, c.name) << c.file;
        EXPECT_TRUE(call.secondNameKept && call.textKept) << c.file;
    }
    // Chains without groups, drawn from either end.
    struct Chain {
        std::vector<naming_test::AtomSpec> atoms;
        std::vector<naming_test::BondSpec> bonds;
        const char* name;
    } chains[] = {
        {naming_test::Atoms({"C"}), {}, "Methane"},
        {naming_test::Atoms({"C", "C", "C"}), {{1, 2, 1}, {2, 3, 1}}, "Propane"},
        {naming_test::Atoms({"C", "C"}), {{1, 2, 2}}, "Ethene"},
        {naming_test::Atoms({"C", "C", "C", "C"}), {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}}, "But-1-ene"},
        {naming_test::Atoms({"C", "C", "C", "C"}), {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}}, "Buta-1,3-diene"},
        {naming_test::Atoms({"C", "C", "C", "C", "C"}),
         {{1, 2, 3}, {2, 3, 1}, {3, 4, 1}, {4, 5, 2}},
         "Pent-1-en-4-yne"},
    };
    for (const Chain& c : chains) {
        const Call call = NameMolfile(naming_test::MolText(c.atoms, c.bonds));
        EXPECT_EQ(call.result, 0) << c.name << " " << call.name;
        EXPECT_EQ(call.name, c.name);
    }
    const std::string formamide =
        naming_test::MolText(naming_test::Atoms({"C", "O", "N"}), {{1, 2, 2}, {1, 3, 1}});
    const Call call = NameMolfile(formamide);
    EXPECT_EQ(call.result, 0) << call.name;
    EXPECT_EQ(call.name, "Formamide");
}

TEST(NamingCall, BranchedPrefixesAndUnformedNames) {
    // Cumene's branch takes the retained isopropyl name, and the whole its retained name.
    const std::string cumene = naming_test::MolText(
        naming_test::Atoms({"C", "C", "C", "C", "C", "C", "C", "C", "C"}),
        {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1}, {7, 8, 1}, {7, 9, 1}});
    const Call named = NameMolfile(cumene);
    EXPECT_EQ(named.result, 0);
    EXPECT_EQ(named.name, "Cumene");
    // A branched substituent without a retained name is named through the
    // name tree: "(2,2-dimethyl-propyl)".
    const std::string neopentyl = naming_test::MolText(
        naming_test::Atoms({"C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C"}),
        {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1}, {7, 8, 1},
         {8, 9, 1}, {8, 10, 1}, {8, 11, 1}});
    const Call branched = NameMolfile(neopentyl);
    EXPECT_EQ(branched.result, 0);
    EXPECT_EQ(branched.name, "(2,2-Dimethyl-propyl)-benzene");
    // The same branch on a chain parent with its principal group as suffix.
    const std::string neopentylAlcohol = naming_test::MolText(naming_test::Atoms({"C", "C", "C", "C", "C", "O"}),
                                                              {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}, {1, 6, 1}});
    const Call alcohol = NameMolfile(neopentylAlcohol);
    EXPECT_EQ(alcohol.result, 0);
    EXPECT_EQ(alcohol.name, "2,2-Dimethyl-propan-1-ol");
    // A primary amine cited after the substituent form of a branched alkyl
    // without a retained name.
    const std::string neopentylAmine = naming_test::MolText(naming_test::Atoms({"C", "C", "C", "C", "C", "N"}),
                                                            {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}, {1, 6, 1}});
    const Call amine = NameMolfile(neopentylAmine);
    EXPECT_EQ(amine.result, 0);
    EXPECT_EQ(amine.name, "(2,2-Dimethyl-propyl)-amine");
    // A ring whose positions are not all alike cites its suffix's locant.
    const std::string cyclohexenol = naming_test::MolText(
        naming_test::Atoms({"C", "C", "C", "C", "C", "C", "O"}),
        {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}, {1, 7, 1}});
    const Call enol = NameMolfile(cyclohexenol);
    EXPECT_EQ(enol.result, 0);
    EXPECT_EQ(enol.name, "Cyclohex-2-en-1-ol");
    // A ring assembly of benzene rings.
    const std::string biphenyl = naming_test::MolText(
        naming_test::Atoms({"C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C"}),
        {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1}, {7, 8, 2},
         {8, 9, 1}, {9, 10, 2}, {10, 11, 1}, {11, 12, 2}, {12, 7, 1}});
    const Call call = NameMolfile(biphenyl);
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.name, "Biphenyl");
    EXPECT_EQ(call.message, "");
}

TEST(NamingCall, TwoComponentStructures) {
    using naming_test::Atoms;
    using naming_test::MolText;
    using naming_test::BondSpec;
    const std::vector<BondSpec> anilineBonds = {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1},
                                                {5, 6, 2}, {6, 1, 1}, {1, 7, 1}};
    auto with = [](std::vector<BondSpec> bonds, std::initializer_list<BondSpec> more) {
        bonds.insert(bonds.end(), more);
        return bonds;
    };
    struct Case {
        const char* what;
        std::string molfile;
        int32_t result;
        const char* name;
        const char* message = "";
    } cases[] = {
        {"benzene and methanol",
         MolText(Atoms({"C", "C", "C", "C", "C", "C", "C", "O"}),
                 {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {7, 8, 1}}),
         0, "Benzene; compound with methanol"},
        {"methane with its hydrogen atoms, and benzene",
         MolText(Atoms({"C", "H", "H", "H", "H", "C", "C", "C", "C", "C", "C"}),
                 {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {6, 7, 2}, {7, 8, 1}, {8, 9, 2}, {9, 10, 1},
                  {10, 11, 2}, {11, 6, 1}}),
         0, "Benzene; compound with methane"},
        {"aniline and acetic acid",
         MolText(Atoms({"C", "C", "C", "C", "C", "C", "N", "C", "C", "O", "O"}),
                 with(anilineBonds, {{8, 9, 1}, {9, 10, 2}, {9, 11, 1}})),
         0, "Phenyl-amine; compound with acetic acid"},
        {"anilinium acetate",
         MolText({{"C"}, {"C"}, {"C"}, {"C"}, {"C"}, {"C"}, {"N", 3}, {"C"}, {"C"}, {"O"}, {"O", 5}},
                 with(anilineBonds, {{8, 9, 1}, {9, 10, 2}, {9, 11, 1}})),
         0, "Phenyl-ammonium; acetate"},
        {"acetate drawn before its cation",
         MolText({{"C"}, {"C"}, {"O"}, {"O", 5}, {"C"}, {"C"}, {"C"}, {"C"}, {"C"}, {"C"}, {"N", 3}},
                 {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {5, 6, 2}, {6, 7, 1}, {7, 8, 2}, {8, 9, 1}, {9, 10, 2},
                  {10, 5, 1}, {5, 11, 1}}),
         0, "Phenyl-ammonium; acetate"},
        {"two anilinium cations",
         MolText({{"C"}, {"C"}, {"C"}, {"C"}, {"C"}, {"C"}, {"N", 3}, {"C"}, {"C"}, {"C"}, {"C"}, {"C"},
                  {"C"}, {"N", 3}},
                 with(anilineBonds, {{8, 9, 2}, {9, 10, 1}, {10, 11, 2}, {11, 12, 1}, {12, 13, 2},
                                     {13, 8, 1}, {8, 14, 1}})),
         292, "ERR-292 = Charges not balanced in this two component structure"},
        {"sodium acetate",
         MolText({{"C"}, {"C"}, {"O"}, {"O", 5}, {"Na", 3}}, {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}), 0,
         "Sodium; acetate"},
        {"sodium ion drawn first",
         MolText({{"Na", 3}, {"C"}, {"C"}, {"O"}, {"O", 5}}, {{2, 3, 1}, {3, 4, 2}, {3, 5, 1}}), 0,
         "Sodium; acetate"},
        {"ethanol and water with its hydrogen atoms",
         MolText(Atoms({"C", "C", "O", "H", "O", "H"}), {{1, 2, 1}, {2, 3, 1}, {4, 5, 1}, {5, 6, 1}}), 0,
         "Ethanol; hydrate"},
        {"sodium ion and methylammonium", MolText({{"Na", 3}, {"C"}, {"N", 3}}, {{2, 3, 1}}), 292,
         "ERR-292 = Charges not balanced in this two component structure"},
        // A metal atom drawn without its charge is an inorganic neutral
        // component: the generic text and its note.
        {"uncharged sodium and acetic acid",
         MolText(Atoms({"C", "C", "O", "O", "Na"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}), 0,
         "Acetic acid; compound with GENERIC INORGANIC NEUTRAL COMPONENT",
         "#9:  Generic second component substitute: replace with real name"},
        // Of two organic components of one size, the one without atom 1 is
        // named second.
        {"ethanol drawn before propane",
         MolText(Atoms({"C", "C", "O", "C", "C", "C"}), {{1, 2, 1}, {2, 3, 1}, {4, 5, 1}, {5, 6, 1}}), 0,
         "Ethanol; compound with propane"},
        {"propane drawn before ethanol",
         MolText(Atoms({"C", "C", "C", "C", "C", "O"}), {{1, 2, 1}, {2, 3, 1}, {4, 5, 1}, {5, 6, 1}}), 0,
         "Propane; compound with ethanol"},
        {"organic second component with calcium",
         MolText(Atoms({"C", "C", "C", "C", "C", "C", "C", "Ca"}),
                 {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {7, 8, 1}}),
         210, "ERR-210 = Atom(s) out of organic component range"},
        {"methane and hydrogen", MolText(Atoms({"C", "H", "H"}), {{2, 3, 1}}), 267,
         "ERR-267 = This two component structure is too complex for this version"},
    };
    for (const Case& c : cases) {
        const Call call = NameMolfile(c.molfile);
        EXPECT_EQ(call.result, c.result) << c.what << ": " << call.name;
        EXPECT_EQ(call.name, c.name) << c.what;
        EXPECT_EQ(call.message, c.message) << c.what;
        EXPECT_TRUE(call.secondNameKept && call.textKept) << c.what;
    }
}

// An oxime on a chain whose own double bond is configured: a second E/Z
// block before the name ("(Z)-(E)-4-oxo-pent-2-enal oxime") would read as
// the configuration of either bond, so both go in one block with locants.
TEST(NamingCall, OximeConfigurationJoinsTheChainsDoubleBondBlock) {
    const Call call = NameMolfile(ReadText(std::string(SKELVANE_NAMING_TEST_DATA) + "/oxime_on_ez_chain.mol"));
    EXPECT_EQ(call.result, 0);
    EXPECT_EQ(call.name, "(1Z,2E)-4-Oxo-pent-2-enal oxime");
}

TEST(NamingCall, AminesAreNamedAfterWhatTheNitrogenCarries) {
    // Diethylamine: the amine is the parent, its two ethyls multiplied.
    const Call diethyl = NameMolfile(naming_test::MolText(naming_test::Atoms({"C", "C", "N", "C", "C"}),
                                                          {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}));
    EXPECT_EQ(diethyl.result, 0);
    EXPECT_EQ(diethyl.name, "Diethyl-amine");
    // 4-Chloroaniline: the ring is numbered from the carbon bonded to nitrogen.
    const Call chloro = NameMolfile(naming_test::MolText(
        naming_test::Atoms({"C", "C", "C", "C", "C", "C", "N", "Cl"}),
        {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1}, {4, 8, 1}}));
    EXPECT_EQ(chloro.result, 0);
    EXPECT_EQ(chloro.name, "4-Chloro-phenyl-amine");
    // Two rings on the nitrogen are named through the name tree.
    const Call diphenyl = NameMolfile(naming_test::MolText(
        naming_test::Atoms({"C", "C", "C", "C", "C", "C", "N", "C", "C", "C", "C", "C", "C"}),
        {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1}, {7, 8, 1},
         {8, 9, 2}, {9, 10, 1}, {10, 11, 2}, {11, 12, 1}, {12, 13, 2}, {13, 8, 1}}));
    EXPECT_EQ(diphenyl.result, 0);
    EXPECT_EQ(diphenyl.name, "Diphenyl-amine");
}

// tools/refs/naming_call_opsin.py: each structure was named by the library and
// its name parsed back by the reference name-to-structure converter. The
// library must still give the stored result and name, and every stored name
// must have parsed back to the input structure.
TEST(NamingCall, NamesParseBackToTheStructure) {
    const std::string dir = std::string(SKELVANE_NAMING_TEST_DATA) + "/names/";
    std::istringstream lines(ReadText(dir + "names_opsin.txt"));
    // Assemblies of members with their own double bonds ("bicyclohexyl-1-ene",
    // "[2,2']bi[bicyclo[2.2.1]heptyl]-5,5'-diene"): the converter does not
    // read these names, so only the names themselves are checked.
    const std::set<std::string> unread = {"cyclohexylcyclohexene",       "cyclohexenylcyclohexene",
                                          "cyclopentylcyclopentene",     "cyclohexylcyclohexenecarboxylicacid",
                                          "binorbornenyl",               "bicyclohexenylcarboxylicacid",
                                          "methylbicyclohexenyl",        "bicyclohexenylylbenzoicacid",
                                          "bispirodecenyl"};
    int checked = 0, named = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        ASSERT_EQ(f.size(), 6u) << line;
        const std::string& key = f[0];
        const Call call = NameMolfile(ReadText(dir + key + ".mol"));
        EXPECT_EQ(std::to_string(call.result), f[2]) << key << " " << call.name;
        EXPECT_EQ(call.name, f[3]) << key;
        if (f[2] == "0" && unread.count(key)) {
            EXPECT_EQ(f[4], "-") << key << " is read now: check its round trip";
        } else if (f[2] == "0") {
            EXPECT_EQ(f[4], f[5]) << f[3] << " does not parse back to the structure of " << key;
            ++named;
        }
        ++checked;
    }
    EXPECT_GE(checked, 60);
    EXPECT_GE(named, 40);
}

// Every record of the counter-ion entry names one of the stored salts,
// hydrates or adducts with the text of its class: "; hydrate", "; " and a
// hydrogen halide, "; compound with " and a neutral partner, a cation before
// "; ", an anion after "; ". A record whose pattern misses its own ion shows
// up here as a class text no stored name carries.
TEST(NamingCall, EveryCounterIonRecordNamesAStoredStructure) {
    std::vector<std::string> names;
    std::istringstream stored(ReadText(std::string(SKELVANE_NAMING_TEST_DATA) + "/names/names_opsin.txt"));
    for (std::string line; std::getline(stored, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        if (f.size() == 6 && f[2] == "0") names.push_back(f[3]);
    }
    const auto carried = [&](const std::string& text, bool leading) {
        for (const std::string& n : names)
            if (leading ? n.starts_with(text) : n.ends_with(text)) return true;
        return false;
    };
    std::istringstream ions(ReadText(std::string(SKELVANE_NAMING_SOURCES) + "/ions.txt"));
    int records = 0;
    for (std::string line; std::getline(ions, line);) {
        if (line.size() < 2 || (line[0] != '-' && line[0] != 'q') || line[1] != ' ') continue;
        const size_t open = line.find('"'), close = line.find('"', open + 1);
        ASSERT_NE(close, std::string::npos) << line;
        const int recordClass = std::stoi(line.substr(2));
        const std::string name = line.substr(open + 1, close - open - 1);
        std::string text;
        bool leading = false;
        if (recordClass <= 4) {
            text = "; " + name;
        } else if (recordClass <= 27) {
            text = "; compound with " + name;
        } else if (recordClass <= 52) {
            text = char(std::toupper(static_cast<unsigned char>(name[0]))) + name.substr(1) + "; ";
            leading = true;
        } else {
            text = "; " + name;
        }
        EXPECT_TRUE(carried(text, leading))
            << "class " << recordClass << ": no stored name carries \"" << text << "\"";
        ++records;
    }
    EXPECT_GE(records, 60);
}

// The line notation through the call: the structures are named as their
// molfiles are (keyword in any case), and its refusals reach the name text.
TEST(NamingCall, LineNotationStructures) {
    struct Case {
        const char* notation;
        int32_t result;
        const char* name;
    } cases[] = {
        {"<KWZ@MIRTEX=1-2-3@", 0, "Propane"},
        {"<KWZ@MIRTEX=1=-6-1@", 0, "Benzene"},
        {"<KWZ@MIRTEX=1-2O@", 0, "Methanol"},
        {"<KWZ@MIRTEX=1=-6-1,1-7N@", 0, "Phenyl-amine"},
        {"<KWZ@MIRTEX=1-2=3O,2-4O(-1),5NA(+1)@", 0, "Sodium; acetate"},
        {"<KWZ@MIRTEX=1-2N(+1),3CL(-1)@", 0, "Methyl-ammonium; chloride"},
        {"<KWZ@MIRTEX=1-2-3O,4O@", 0, "Ethanol; hydrate"},
        {"<KWZ@MIRTEX=1-2=3O,2-4O,5O-6H,5-7H@", 0, "Acetic acid; hydrate"},
        {"<KWZ@MIRTEX=1=-6-1,1-7N(+1),8-9=10O,9-11O(-1)@", 0, "Phenyl-ammonium; acetate"},
        {"MIRTEX=1-2@", 312,
         "ERR-312 = You have specified MIRTEX as input format, but it is not a valid MIRTEX structure"},
        {"<KWZ@MIRTEX=1-125@", 212, "ERR-212 = Too many atoms: currently up to 125 atoms allowed"},
    };
    for (const Case& c : cases) {
        for (const char* keyword : {"MIRTEX", "mirtex"}) {
            const Call call = Name(c.notation, keyword, DictionaryFolder().c_str());
            EXPECT_EQ(call.result, c.result) << c.notation << ": " << call.name;
            EXPECT_EQ(call.name, c.name) << c.notation;
            EXPECT_TRUE(call.secondNameKept && call.textKept) << c.notation;
        }
    }
}

// The alternative name (built with the alternative ring names, never
// returned) goes through the same joining and ordering as the name: a salt
// keeps the cation first in both, whichever component the file draws first.
TEST(NamingCall, AlternativeNamesAreJoinedLikeTheName) {
    struct Case {
        const char* file;
        const char* name;
        const char* alternative;
    } cases[] = {
        {"names/adamantylmethanol.mol", "Adamantan-1-yl-methanol", "Tricyclo[3.3.1.1%3,7&]decan-1-yl-methanol"},
        {"names/benzene.mol", "Benzene", "Benzene"},
        {"pairs_methylammonium_adamantanecarboxylate.mol", "Methyl-ammonium; adamantane-1-carboxylate",
         "Methyl-ammonium; tricyclo[3.3.1.1%3,7&]decane-1-carboxylate"},
        {"pairs_adamantanecarboxylate_methylammonium.mol", "Methyl-ammonium; adamantane-1-carboxylate",
         "Methyl-ammonium; tricyclo[3.3.1.1%3,7&]decane-1-carboxylate"},
        {"pairs_adamantanol_benzene.mol", "Adamantan-1-ol; compound with benzene",
         "Tricyclo[3.3.1.1%3,7&]decan-1-ol; compound with benzene"},
    };
    for (const Case& c : cases) {
        const std::string molfile = ReadText(std::string(SKELVANE_NAMING_TEST_DATA) + "/" + c.file);
        char name[601] = {}, second[601] = {}, text[801] = {}, message[241] = {};
        const int32_t result =
            tavlex::NameStructure(molfile.c_str(), "MOLFILE", DictionaryFolder().c_str(), name, second, text, message, "");
        EXPECT_EQ(result, 0) << c.file << ": " << name;
        EXPECT_STREQ(name, c.name) << c.file;
        const tavlex::EngineState& s = tavlex::Engine();
        EXPECT_EQ(s.SecondName.Str() + s.SecondNameSuffix.Str(), c.alternative) << c.file;
        EXPECT_EQ(second[0], 0) << c.file;
    }
}

// A charge the groups left unplaced may sit on one heteroatom of the
// component, or on two nitrogens outside rings (the ammonium ion and its
// ammonio prefix): a positive carbon, a third positive atom or a negative
// one are refused (charges in the other component of a salt are that one's
// own).
TEST(NamingCall, ChargesTheComponentCannotCarry) {
    using naming_test::MolText;
    struct Case {
        const char* what;
        std::string molfile;
        int32_t result;
        const char* name;
    } cases[] = {
        {"propylammonium", MolText({{"C"}, {"C"}, {"C"}, {"N", 3}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}}), 0,
         "Propyl-ammonium"},
        {"positive carbon", MolText({{"C"}, {"C", 3}, {"C"}}, {{1, 2, 1}, {2, 3, 1}}), 214,
         "ERR-214 = Charge(s) too complex"},
        {"two ammonium nitrogens", MolText({{"N", 3}, {"C"}, {"C"}, {"N", 3}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}}),
         0, "2-Ammonio-ethyl-ammonium"},
        {"three ammonium nitrogens",
         MolText({{"N", 3}, {"C"}, {"C"}, {"N", 3}, {"C"}, {"C"}, {"N", 3}},
                 {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 7, 1}}),
         214, "ERR-214 = Charge(s) too complex"},
        {"ammonium and carboxylate in one",
         MolText({{"N", 3}, {"C"}, {"C"}, {"O"}, {"O", 5}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}}), 214,
         "ERR-214 = Charge(s) too complex"},
    };
    for (const Case& c : cases) {
        const Call call = NameMolfile(c.molfile);
        EXPECT_EQ(call.result, c.result) << c.what << ": " << call.name;
        EXPECT_EQ(call.name, c.name) << c.what;
    }
}

// A two-bonded halogen is a halonium ion when it is charged, and breaks the
// valency rules when it is not (it is never cited as a neutral prefix).
TEST(NamingCall, TwoBondedHalogensAreHaloniumIons) {
    using naming_test::MolText;
    struct Case {
        const char* what;
        std::string molfile;
        int32_t result;
        const char* name;
    } cases[] = {
        {"dimethyliodonium", MolText({{"C"}, {"I", 3}, {"C"}}, {{1, 2, 1}, {2, 3, 1}}), 0, "Dimethyl-iodonium"},
        {"diethylbromonium", MolText({{"C"}, {"C"}, {"Br", 3}, {"C"}, {"C"}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}),
         0, "Diethyl-bromonium"},
        {"uncharged", MolText({{"C"}, {"I"}, {"C"}}, {{1, 2, 1}, {2, 3, 1}}), 263,
         "ERR-263 = Valency rules have been broken while entering structure. Please reconsider and enter again"},
    };
    for (const Case& c : cases) {
        const Call call = NameMolfile(c.molfile);
        EXPECT_EQ(call.result, c.result) << c.what << ": " << call.name;
        EXPECT_EQ(call.name, c.name) << c.what;
    }
}

// A structure has one name however it is drawn: every rotation and reversal
// of the atom order of stored corpus structures gives the stored name.
// Cases where the order once decided between two names, or gave a wrong one
// ("ethanediamine" for the 1,2-diamine, configurations cited at the locants
// of the chain read the other way).
TEST(NamingCall, NamesDoNotDependOnTheDrawingOrder) {
    const std::string dir = std::string(SKELVANE_NAMING_TEST_DATA) + "/names/";
    std::map<std::string, std::string> stored;
    std::istringstream lines(ReadText(dir + "names_opsin.txt"));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        if (f.size() == 6 && f[2] == "0") stored[f[0]] = f[3];
    }
    const char* keys[] = {
        "tmeda",
        "dimethylethylenediamine",
        "dibutylhexanediamine",
        "dimethylphenylethylenediamine",
        "dimethylbutanediamine",
        "dimethylpropanediamine12",
        "methanediamine",
        // Configurations: Z and R take the lower locants where nothing else
        // decides, and follow the chain when its prefixes turn it round.
        "ezhexadiene",
        "ezhexadienediol",
        "ezdimethylglyoxime",
        "zepentanedionedioxime",
        "dipropenylbenzene",
        "dichloroethylbenzeners",
        "chloromethyloctadienestereo",
        // Ester parts cited by the element of their bond.
        "ethylmethylpropylthiophosphate",
        "cadusafos",
        // A carbamoyl on a urea's nitrogen, whichever carbonyl is met first.
        "biuret",
        "methylbiuret",
        // The silicon that gets locant 1 of a disiloxane.
        "pentamethylphenyldisiloxane",
        "dichlorotetramethyldisiloxane",
        // A carbamoyl on a carbamate's nitrogen, whichever carbonyl is met first.
        "ethylallophanate",
        // A hydrazide on a carbamate's nitrogen, whichever carbonyl is met
        // first.
        "ethylhydrazinocarbonylcarbamate",
        "phenylhydrazinocarbonylcarbamate",
        // An amidine on a urea's nitrogen, whichever group is met first.
        "amidinourea",
        "amidinophenylurea",
        // A nitrile on a guanidine's nitrogen.
        "cyanoguanidine",
        "cyanophenylguanidine",
        // Amines on two rings: the first amine drawn counts all of them.
        "bisdiaminotriazinylbenzene",
        "bisdiaminotriazinylthioethylether",
        // The methyl that is the parent of an all-methyl carbamate, never the carbonyl carbon.
        "methylmethylcarbamate",
        "methyldimethylcarbamate",
        "smethyldimethylthiocarbamate",
        "omethyldimethylthiocarbamate",
        "methyldimethyldithiocarbamate",
        // A carbamoyl chloride's nitrogen groups, whichever is drawn first.
        "methylphenylcarbamoylchloride",
        "chloroethylmethylcarbamoylchloride",
        // An oxime ether beside a ketone, with and without its configuration.
        "methoxyiminobutanone",
        "emethoxyiminobutanone",
    };
    for (const char* key : keys) {
        ASSERT_TRUE(stored.count(key)) << key;
        const std::string molfile = ReadText(dir + key + ".mol");
        const int atoms = naming_test::MolfileAtomCount(molfile);
        for (const std::vector<int>& order : naming_test::RotationsAndReversals(atoms)) {
            const Call call = NameMolfile(naming_test::RenumberedMolfile(molfile, order));
            EXPECT_EQ(call.name, stored[key])
                << key << " drawn from atom " << order[0]
                << (order.size() > 1 && order[1] == order[0] % atoms + 1 ? "" : " reversed");
        }
    }
}

// The oxide of a ring nitrogen under a principal group named after the ring
// is cited "oxy", drawn charge-separated or with N=O ("oxo" put a second
// double bond on the ring nitrogen).
TEST(NamingCall, OxidesOnRingNitrogenAreCitedOxy) {
    using naming_test::AtomSpec;
    using naming_test::BondSpec;
    const std::vector<BondSpec> ring = {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1},
                                        {5, 6, 2}, {6, 1, 1}, {2, 7, 1}};
    auto with = [&](int oxideBond) {
        std::vector<BondSpec> bonds = ring;
        bonds.push_back({1, 8, oxideBond});
        return bonds;
    };
    struct Case {
        const char* what;
        std::string molfile;
    } cases[] = {
        {"charge-separated",
         naming_test::MolText({{"N", 3}, {"C"}, {"C"}, {"C"}, {"C"}, {"C"}, {"N"}, {"O", 5}}, with(1))},
        {"N=O", naming_test::MolText(naming_test::Atoms({"N", "C", "C", "C", "C", "C", "N", "O"}), with(2))},
    };
    for (const Case& c : cases) {
        const Call call = NameMolfile(c.molfile);
        EXPECT_EQ(call.result, 0) << c.what << ": " << call.name;
        EXPECT_EQ(call.name, "1-Oxy-pyridin-2-yl-amine") << c.what;
    }
}

// A group that has no prefix form ("phosphonamidous chloride%") beside a
// senior group cannot be cited: the call refuses the structure instead of
// naming it with an empty prefix ("4--benzoic acid").
TEST(NamingCall, GroupWithoutPrefixFormBesideASeniorGroupIsRefused) {
    // 4-(amino-chloro-phosphanyl)-benzoic acid.
    const std::vector<naming_test::BondSpec> bonds = {{1, 2, 2}, {2, 3, 1},  {3, 4, 2},   {4, 5, 1},
                                                      {5, 6, 2}, {6, 1, 1},  {1, 7, 1},   {7, 8, 2},
                                                      {7, 9, 1}, {4, 10, 1}, {10, 11, 1}, {10, 12, 1}};
    const Call call = NameMolfile(naming_test::MolText(
        naming_test::Atoms({"C", "C", "C", "C", "C", "C", "C", "O", "O", "P", "N", "Cl"}), bonds));
    EXPECT_EQ(call.result, 274) << call.name;
    EXPECT_EQ(call.name.find("--"), std::string::npos) << call.name;
}
