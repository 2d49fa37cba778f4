// The lexicon's text sources and their compiler: refused lines, the entries
// of the shipped lexicon read back as the compiler made them, the keys the
// transforms look up, and the whole-molecule entries converted end to end
// against a reference converter's structures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvPeriodicTable.h"
#include "nametostructure/LexiconCompiler.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/tests/SubstituentNames.h"
#include "nametostructure/tests/MoleculeDescription.h"

namespace {

// A fresh compiler for each call keeps the errors of one case out of the next. The source is named
// "src", which is why the expected messages start with "src:" and the line number.
std::vector<std::string> CompileErrors(const std::string& source) {
    nomLexiconCompiler compiler;
    compiler.AddSource(source, "src");
    return compiler.Errors();
}

// The text sources are compiled once, on the first call, and the tests share the result. Errors
// are not checked here: they stay in the compiler, and EntriesReadBackAsCompiled reports them.
nomLexiconCompiler& SeedSources() {
    static nomLexiconCompiler compiler = [] {
        nomLexiconCompiler c;
        std::vector<std::string> files;
        for (const auto& file : std::filesystem::directory_iterator(SKELVANE_NTS_LEXICON_SOURCES))
            if (file.path().extension() == ".txt") files.push_back(file.path().string());
        // A directory is listed in no specified order. Sorting the paths makes the order of the
        // entries, and of any errors, the same on every machine.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files)
            c.AddFile(file);
        return c;
    }();
    return compiler;
}

// The compiled lexicon file is loaded once and shared. If loading fails, the next call tries
// again, so each test that needs the lexicon reports the failure itself. The check is an EXPECT
// because an ASSERT cannot be used in a function that returns a value.
nomConverter& SeedLexicon() {
    static nomConverter converter;
    if (!converter.IsLoaded()) {
        EXPECT_TRUE(converter.LoadLexicon(SKELVANE_NTS_LEXICON));
    }
    return converter;
}

// The reading of a word with the given type, walking the homonyms.
const nomToken* ReadingOfType(nomConverter& lexicon, const std::string& name, int type) {
    const nomToken* token = lexicon.FindExact(name);
    // The type is tested before moving on, so the first reading is returned when it fits. When no
    // homonym has the type the walk ends at null, which callers must check.
    while (token && token->type != type)
        token = lexicon.FindAlternative(token);
    return token;
}

// One atom as text: element, charge, mass, radical, valence and stereo mark. The slashes keep
// neighbouring numbers apart, so that 1 and 12 do not read like 11 and 2. Coordinates are left out
// and therefore not compared.
std::string AtomText(const kvMolecule& m, int16_t i) {
    const kvAtom* a = m.GetAtom(i);
    std::ostringstream text;
    text << a->GetType() << "/" << a->GetCharge() << "/" << a->GetMass() << "/" << a->GetRadical() << "/"
         << a->GetValence() << "/" << a->GetExtSter();
    return text.str();
}

// Atoms and bonds are written in index order, with no search for a matching numbering. Two
// fragments give the same text only if their atoms are numbered alike, which is what a read-back
// must keep, since an entry's value can be an atom index.
std::string FragmentText(const kvMolecule& m) {
    std::ostringstream text;
    for (int16_t i = 0; i < m.GetNA(); ++i)
        text << AtomText(m, i) << " ";
    for (int16_t b = 0; b < m.GetNB(); ++b) {
        const kvBond* bond = m.GetBond(b);
        text << bond->GetAtom1() << "-" << bond->GetAtom2() << ":" << bond->GetOrder() << ":"
             << bond->GetExtSter() << " ";
    }
    return text.str();
}

std::string Describe(kvMolecule& m) { return DescribeMolecule(m, false); }

// Loads the lexicon compiled from one source text.
bool LoadSource(nomConverter& lexicon, const char* source) {
    nomLexiconCompiler compiler;
    compiler.AddSource(source, "src");
    std::vector<uint8_t> bytes;
    // Write returns false when a line was refused, and the lexicon is then not touched. Callers
    // assert the result before they parse anything.
    return compiler.Write(bytes) && lexicon.LoadLexiconData(bytes.data(), bytes.size());
}

} // namespace

TEST(LexiconCompiler, RefusesFaultyLinesWithTheirNumbers) {
    // One character over the limit of 127.
    const std::string longName(128, 'a');
    std::string bigFragment;
    // Builds "C,x,C,x,..." with 128 carbons, one more than a fragment may hold; only the first
    // comes without a leading comma.
    for (int i = 0; i < 128; ++i)
        bigFragment += (i ? ",C,x" : "C,x");
    const struct {
        std::string source;
        std::string message;
    } cases[] = {
        {"benzene\troot\tunknownsub\t-\tc1ccccc1,x", "src:1: unknown token subtype \"unknownsub\""},
        {"benzene\troo\troot\t-\tc1ccccc1,x", "src:1: unknown token type \"roo\""},
        {longName + "\troot\troot\t-\tC,x", "src:1: name longer than 127 bytes"},
        {"big\troot\troot\t-\t" + bigFragment, "src:1: fragment of more than 127 atoms"},
        {"two\tprefix\tprefix\t2048\tx,x", "src:1: value outside -2047 to 2047"},
        {"two\tprefix\tprefix\t-\t4000", "src:1: value outside -2047 to 2047"},
        {"two\tprefix\tprefix\ttwo\tx,x", "src:1: value \"two\" is no number"},
        {"# comment\n\nmethane\troot\talkane\t-\tC,1\nmethane\troot\ttrivial\t-\tC,1",
         "src:4: \"methane\" of type root given twice"},
        {"@spelling\ta\txa", "src:1: the one-character key \"a\" reappears in its replacement"},
        {"@spelling\tae\te\n@spelling\tae\tai", "src:2: spelling key \"ae\" given twice"},
        {"@spelling\tae", "src:1: a spelling line has a key and a replacement"},
        {"benzene\troot\troot\t-", "src:1: an entry has name, type, subtype, value and definition"},
        {"broken\troot\troot\t-\tC(C,1", "src:1: the fragment reader refuses the definition \"C(C,1\""},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> errors = CompileErrors(c.source);
        // A second message would mean that one fault is reported twice or spoils the reading of
        // other lines, so the count is fixed before the text is compared.
        ASSERT_EQ(errors.size(), 1u) << c.source;
        EXPECT_EQ(errors[0], c.message);
    }
    // A homonym of another type, a two-character key holding itself and a
    // number-reading word are accepted.
    EXPECT_TRUE(CompileErrors("benzo\tbenzo\tbenzo\t-\tc1ccccc1,x\nbenzo\troot\troot\t-\tc1ccccc1,x\n"
                              "@spelling\tae\tae-\npenta\tprefix\tprefix\t-\t5")
                    .empty());
    // One refused line is enough to stop the writing, and the buffer stays empty rather than
    // holding part of a lexicon.
    nomLexiconCompiler refused;
    refused.AddSource("x\troot\troot\t-\tC(C,1", "src");
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(refused.Write(bytes));
    EXPECT_TRUE(bytes.empty());
}

// A value can come from three places, one for each entry here: a definition that is a bare number,
// the value column, or a mark inside the fragment definition. The lexicon is written and loaded
// again, so the numbers checked have passed through the file format, the negative one with its
// sign.
TEST(LexiconCompiler, ValuesAndNumbersReachTheFile) {
    nomLexiconCompiler compiler;
    compiler.AddSource("penta\tprefix\tprefix\t-\t5\nminus\tchargegiver\tunknown\t-1\tx,x\n"
                       "acid\troot\tdiacid\t-\tC,1,C,8@2",
                       "src");
    ASSERT_TRUE(compiler.Errors().empty());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(compiler.Write(bytes));
    nomConverter lexicon;
    ASSERT_TRUE(lexicon.LoadLexiconData(bytes.data(), bytes.size()));
    EXPECT_EQ(lexicon.FindExact("penta")->value, 5);
    EXPECT_EQ(lexicon.FindExact("minus")->value, -1);
    // The diacid's second acid carbon (the mark 8@) is its value.
    EXPECT_EQ(lexicon.FindExact("acid")->value, 1);
}

TEST(SeedLexicon, EntriesReadBackAsCompiled) {
    nomLexiconCompiler& sources = SeedSources();
    for (const std::string& error : sources.Errors())
        ADD_FAILURE() << error;
    nomConverter& lexicon = SeedLexicon();
    // A lower bound, so that an empty or wrong source directory cannot pass by leaving the loop
    // below with nothing to compare.
    ASSERT_GT(sources.Entries().size(), 300u);
    // Equal counts show that no entry was dropped, merged or added on the way through the file;
    // the loop alone would miss an extra word.
    EXPECT_EQ(lexicon.Words().size(), sources.Entries().size());
    for (const auto& entry : sources.Entries()) {
        const nomToken& made = entry.token;
        // The name alone may find a homonym. Name and type together pick one entry, because the
        // compiler refuses the same name given twice with one type.
        const nomToken* read = ReadingOfType(lexicon, made.name, made.type);
        ASSERT_TRUE(read) << entry.where;
        EXPECT_EQ(read->subtype, made.subtype) << entry.where;
        EXPECT_EQ(read->value, made.value) << entry.where;
        EXPECT_EQ(read->locants, made.locants) << entry.where;
        EXPECT_EQ(read->sites, made.sites) << entry.where;
        EXPECT_EQ(read->freeValences, made.freeValences) << entry.where;
        EXPECT_EQ(FragmentText(read->fragment), FragmentText(made.fragment)) << entry.where;
    }
}

TEST(SeedLexicon, HoldsTheKeysOfTheTransformsAndTheSpellings) {
    nomConverter& lexicon = SeedLexicon();
    for (const char* key :
         {"-part2-toluene", "-part2-cumene", "-part2-cymene", "-part2-anisidine", "-part2-thioanisidine",
          "-part2-phenetidine", "-part2-xylidine", "-part2-arsanil", "-part2-coumar", "special-azine",
          "special-oxine", "benzo", "salt", "deutero", "tritio", "z-nprot"})
        EXPECT_TRUE(lexicon.Find(key)) << key;
    const nomToken* deutero = lexicon.Find("deutero") ? lexicon.FindExact("deutero") : nullptr;
    ASSERT_TRUE(deutero);
    // Mass 2 makes the first atom deuterium; a mass lost on the way would leave ordinary hydrogen.
    EXPECT_EQ(deutero->fragment.GetAtom(0)->GetMass(), 2);
    EXPECT_EQ(lexicon.Spellings().at("sulph"), "sulf");
    EXPECT_EQ(lexicon.Spellings().at("aluminium"), "aluminum");
    // The replacement works inside a longer word and changes the text in place: "sulph" at the
    // front becomes "sulf" and the rest stays.
    std::string text = "sulphanilamide";
    lexicon.ApplySpellings(text);
    EXPECT_EQ(text, "sulfanilamide");
}

// The whole-molecule entries, converted by name, against the structures a
// reference converter gives for the same names (tools/refs/lexicon_opsin.py).
TEST(SeedLexicon, WholeMoleculesMatchTheReferenceConverter) {
    std::ifstream in(SKELVANE_NTS_TEST_DATA "/lexicon_opsin.txt");
    ASSERT_TRUE(in);
    nomConverter& lexicon = SeedLexicon();
    std::string line;
    int compared = 0, converted = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream cut(line);
        // The columns are the name, a text used only in the failure message, and the two parts of
        // the expected description. A line with fewer than four columns has no structure to
        // compare with.
        for (std::string field; std::getline(cut, field, '\t');)
            fields.push_back(field);
        std::string message;
        auto molecule = lexicon.ConvertName(fields[0], message, true, true, true);
        // A name refused as a substituent is tried once more in the form RadicalName gives it. The
        // message is cleared first, so that the check for an empty message below sees only the
        // second attempt.
        if (!molecule && RefusedAsSubstituent(message)) message.clear(), molecule = lexicon.ConvertName(RadicalName(fields[0]), message, true, true, true);
        EXPECT_TRUE(molecule) << fields[0] << ": " << message;
        if (!molecule) continue;
        // Counted before the lines without a reference structure are passed over, so these names
        // must still convert even though nothing is compared.
        ++converted;
        EXPECT_EQ(message, "") << fields[0];
        if (fields.size() < 4) continue; // the reference converter does not know the name
        // Drawn by design in another valid form than the reference's: neutral
        // hypervalent chlorine, and the charge-separated triple-bonded
        // carbon monoxide and nitrous oxide. The reference reads "uridine diphosphate glucose"
        // as two compounds (the nucleotide and open-chain glucose), not as UDP-glucose.
        if (fields[0] == "perchloric acid" || fields[0] == "carbon monoxide" ||
            fields[0] == "nitrous oxide" || fields[0] == "uridine diphosphate glucose")
            continue;
        EXPECT_EQ(Describe(*molecule), fields[2] + "\t" + fields[3]) << fields[0] << " (" << fields[1] << ")";
        ++compared;
    }
    // The two counts guard against a data file that is cut short or misread. The second must be
    // strictly larger, because names without a reference structure, or drawn differently by
    // design, are converted but not compared.
    EXPECT_GT(compared, 200);
    EXPECT_GT(converted, compared);
}

// Every phrase entry is among the typed names the reference check converts,
// and a phrase joins whatever words the matcher cut it into.
TEST(SeedLexicon, PhrasesJoinIntoOneWord) {
    std::set<std::string> typed;
    std::ifstream in(SKELVANE_NTS_TEST_DATA "/lexicon_phrases.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::string key;
        // Drops separators and case, so that "Acetic Acid" becomes "aceticacid", the form in which
        // phrase entries are named. The cast is needed because tolower is undefined for negative
        // char values.
        for (char c : line)
            if (c != ' ' && c != '-' && c != ',' && c != ':') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        typed.insert(key);
    }
    for (const auto& entry : SeedSources().Entries()) {
        // Only buildable entries mark a phrase. If the phrase file could not be read the set is
        // empty, and each of them fails here.
        if (entry.token.type == kTypeBuildable) {
            EXPECT_TRUE(typed.count(entry.token.name)) << entry.where;
        }
    }

    nomConverter& lexicon = SeedLexicon();
    const struct {
        const char* name;
        int words; // top-level words before the join
    } cases[] = {{"acetic acid", 2},
                 {"methylene chloride", 2},
                 {"lithium aluminum hydride", 3},
                 {"ACETIC ACID", 2},
                 {"aceticacid", 1}};
    for (const auto& c : cases) {
        std::string text = c.name;
        // Parse is called directly, so the test lowers the case itself before the words are looked
        // up.
        for (char& ch : text)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        nomTree tree = lexicon.Parse(text);
        EXPECT_EQ(tree.Size(), c.words) << c.name;
        tree.JoinLexiconPhrases();
        ASSERT_EQ(tree.Size(), 1) << c.name;
        // The joined word must be the root reading that carries the structure, not the buildable
        // entry of the same name that only marks the phrase.
        EXPECT_EQ(tree.root->type, kTypeRoot) << c.name;
        EXPECT_FALSE(tree.root->fragment.IsEmpty()) << c.name;
    }
    // A phrase inside a longer name joins and keeps the next word's break.
    nomTree tree = lexicon.Parse("acetic acid benzene");
    tree.JoinLexiconPhrases();
    ASSERT_EQ(tree.Size(), 2);
    EXPECT_EQ(tree.root->name, "aceticacid");
    EXPECT_EQ(tree.root->next->separator, ' ');
    std::string message;
    // Joining the phrase does not link it to the next word: two separate parents remain, and the
    // conversion must refuse them.
    EXPECT_FALSE(lexicon.ConvertName("acetic acid benzene", message, true, false, true));
    EXPECT_EQ(message, "failure");
}

// When a three-word and a five-word phrase both start at a word, the longer
// one is joined.
TEST(SeedLexicon, TheLongestPhraseIsJoined) {
    // A small lexicon of its own, in which each phrase has a buildable entry and a root entry. The
    // roots have 1 and 5 carbons, so the atom count tells which phrase was joined.
    nomConverter lexicon;
    ASSERT_TRUE(LoadSource(lexicon, "ethanepropanebutane\tbuildable\tunknown\t-\tx,x\n"
                                    "ethanepropanebutane\troot\ttrivial\t-\tC,x\n"
                                    "ethanepropanebutanepentanehexane\tbuildable\tunknown\t-\tx,x\n"
                                    "ethanepropanebutanepentanehexane\troot\ttrivial\t-\tCCCCC,x\n"
                                    "ethane\troot\talkane\t-\tC,1,C,2\npropane\troot\talkane\t-\tC,1,C,2,C,3\n"
                                    "butane\troot\talkane\t-\tC,1,C,2,C,3,C,4\n"
                                    "pentane\troot\talkane\t-\tC,1,C,2,C,3,C,4,C,5\n"
                                    "hexane\troot\talkane\t-\tC,1,C,2,C,3,C,4,C,5,C,6"));
    nomTree tree = lexicon.Parse("ethane propane butane pentane hexane");
    ASSERT_EQ(tree.Size(), 5);
    tree.JoinLexiconPhrases();
    ASSERT_EQ(tree.Size(), 1);
    EXPECT_EQ(tree.root->name, "ethanepropanebutanepentanehexane");
    EXPECT_EQ(tree.root->fragment.GetNA(), 5);
    // Without "pentane" the five-word phrase does not match, and the join must fall back to the
    // three-word one. That leaves the one-carbon root and "hexane", two words.
    nomTree three = lexicon.Parse("ethane propane butane hexane");
    three.JoinLexiconPhrases();
    ASSERT_EQ(three.Size(), 2);
    EXPECT_EQ(three.root->fragment.GetNA(), 1);
}

TEST(SeedLexicon, ExactNamesReplaceTheWholeList) {
    // The key is "exact-" followed by the words of the name run together. Its structure has 8
    // atoms, two of the ethyl and six of the ring, which neither word has alone.
    nomConverter lexicon;
    ASSERT_TRUE(LoadSource(lexicon, "exact-ethanebenzene\troot\ttrivial\t-\tCCc1ccccc1,x\n"
                                    "ethane\troot\talkane\t-\tC,1,C,2\nbenzene\troot\troot\t-\tc1ccccc1,x"));
    nomTree tree = lexicon.Parse("ethane benzene");
    ASSERT_EQ(tree.Size(), 2);
    tree.LookupExactName();
    ASSERT_EQ(tree.Size(), 1);
    EXPECT_EQ(tree.root->fragment.GetNA(), 8);
    EXPECT_EQ(tree.root->separator, 'a');
    std::string message;
    auto molecule = lexicon.ConvertName("ethane benzene", message, true, true, true);
    ASSERT_TRUE(molecule) << message;
    EXPECT_EQ(molecule->GetNA(), 8);
    // The order of the words counts: the reversed name has no exact entry, so the list keeps its
    // two words.
    nomTree other = lexicon.Parse("benzene ethane");
    other.LookupExactName();
    EXPECT_EQ(other.Size(), 2);
}
