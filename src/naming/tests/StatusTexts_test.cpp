// Error texts and the message of notes handed back by a naming call.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "naming/StatusTexts.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;

namespace {

// The tests put an error code, message flags or a name into the shared engine, let WriteErrorText
// or WriteNotes fill a caller's buffer and compare the text byte for byte. The two helpers fill
// their buffers with 'x' first, so a missing terminator or a write beyond the capacity shows up.
// State set in the engine outside the helpers, such as NameText, stays in place between calls and
// affects the notes.
class StatusTextsTest : public naming_test::EngineTest {
protected:
    // The returned string is cut at the terminator that WriteErrorText puts in the buffer; the 'x'
    // fill ensures that no zero byte is there beforehand.
    static std::string ErrorText(int32_t code) {
        Engine().ErrorCode = code;
        char buffer[601];
        std::memset(buffer, 'x', sizeof buffer);
        WriteErrorText(buffer, sizeof buffer);
        return buffer;
    }
    // Flags are given by note number, from 1, and stored one slot lower, so note 8 sets slot 7.
    // The capacity includes the terminator: the default of 241 leaves 240 characters of text.
    static std::string Notes(std::initializer_list<int> flags, size_t capacity = 241) {
        // One test calls this helper several times without a restart, so flags of the previous
        // call must be cleared.
        Engine().MessageFlags.fill(0);
        for (int k : flags)
            Engine().MessageFlags[size_t(k - 1)] = 1;
        // Eight bytes beyond the stated capacity act as a guard zone. WriteNotes is told only the
        // capacity, so these must still be 'x' afterwards.
        std::string buffer(capacity + 8, 'x');
        WriteNotes(buffer.data(), capacity);
        EXPECT_EQ(buffer.substr(capacity), std::string(8, 'x')) << "written past the buffer";
        // Going through c_str() ends the result at the first zero byte; returning the buffer
        // itself would bring the fill and the guard along.
        return buffer.c_str();
    }
};

// The empty entry at 0 lets a note be looked up by its own number. The leading '#' is not part of
// the texts and is added by the tests. Note 8 contains a line break but is one entry, and note 9
// is raised by the wording of the name, not by a flag in these tests.
const std::string kNote[] = {
    "",
    "1: Please note: Ambigious stereochemical information at chiral center(s)",
    "2: Please note: Parent chain selected from the first 36 candidates only",
    "3: Please note: Alphabetic order of prefixes ignored while selecting parent chain",
    "4: Please note: Alphabetic order of prefixes ignored while selecting substituent chain",
    "5: Please note: Alphabetic order of prefixes ignored while numbering a ring",
    "6: Please note: Alphabetic order of prefixes ignored while priming ring assembly",
    "7: Please note: Von Baeyer name suggested for a ring which is not yet in dictionary",
    "8: Please note: Replacement nomenclature used: fusion ring name maybe better;\r\n"
    "Note for CAS rings: this class is not yet supported, Quarnet ring name(s) generated",
    "9:  Generic second component substitute: replace with real name",
};

} // namespace

TEST_F(StatusTextsTest, EveryRowOfTheStatusTable) {
    // The address is taken from the constant, so the rows that contain it follow a change of it.
    const std::string help = kHelpDeskAddress;
    struct Row {
        int32_t code;
        std::string text;
    } rows[] = {
        {210, "Atom(s) out of organic component range"},
        {212, "Too many atoms: currently up to 125 atoms allowed"},
        {213, "Isotope(s) in structure"},
        {214, "Charge(s) too complex"},
        {215, "Radical(s) in structure"},
        {216, "Ring analysis error (not all rings and sub-rings located)."},
        {217, "More than two components within a structure. Not supported at present"},
        {218,
         "Only valid periodic table atoms allowed. Please avoid shortcuts, atom lists, etc. when inputting"},
        {219, "Only full structures can be named. Avoid sub-structure/query characteristics when inputting"},
        {220, "Triple bond(s) in a ring system with partial hydrogenation are too complex for this current "
              "version"},
        {221, "Only full structures can be named. No sub-structures can be submitted"},
        {223, "Too many substituents on a single ring: currently up to 44 allowed"},
        {224, "Too many atoms in a ring system: currently up to 44 allowed"},
        {225, "Too many atoms in a ring assembly: currently up to 44 allowed"},
        {226, "Too many atoms in a chain: currently up to 44 allowed"},
        {227, "Descriptor for a partially hydrogenated ring assembly too long (due to multiple primes)"},
        {228, "Certain functional suffix groups on parent skeletons are not supported when multiple (e.g. "
              "hydrazines)"},
        {229, "Length of the name (or one of its components) exceeds the current limit of 255 characters"},
        {240,
         "Combinations of fused and spiro elements in a single ring system are sometimes complex for current "
         "version"},
        {250, "Ring system is a good candidate for our next ring dictionary update. Please advise us."},
        {260, "Branching ring assembly: currently only linear assemblies allowed"},
        {261, "Ring assembly contains too many rings: currently up to 8 allowed"},
        {262, "Ring assembly of complex combination of fused and spiro systems. Current version limitation"},
        {263, "Valency rules have been broken while entering structure. Please reconsider and enter again"},
        {264, "Cumulative double bonds in a ring system. Too complex for this current version"},
        {265, "Senior ring system cannot be selected (implemented only up to IUPAC C.14.11.k1)"},
        {266, "This current version is limited to organic structures"},
        {267, "This two component structure is too complex for this version"},
        {270, "Structure contains unidentified functional group"},
        {274, "Atom(s) not fully assignable to nomenclature terms"},
        {285, "Too many candidates for stem name: currently up to 32 allowed"},
        {287, "Too many substituents on a ring or a chain: currently up to 44 allowed"},
        {290, "A complex problem has arisen with this structure. (Please inform " + help + ")"},
        {291,
         "Too many levels on \"name tree\" (substituents on substituents on substituents, etc): currently up "
         "to 24 allowed"},
        {292, "Charges not balanced in this two component structure"},
        {310, "I cannot find/open your dictionary file TVLRD**.QXW."},
        {311,
         "You have specified unknown input structure format. Currently only MOLFILE and MIRTEX supported"},
        {312, "You have specified MIRTEX as input format, but it is not a valid MIRTEX structure"},
        {314, "You have specified MOLFILE as input format, but it is not a valid MOLFILE structure"},
        {315, "Pointer to the input structure is NIL"},
        {316, "Pointer to the structure format string is NIL"},
        {330, "Pointer to the HTML file name is NIL"},
        {331, "Tavlex cannot write name(s) into your HTML file"},
        {332, "Both chemical name pointers for the HTML conversion are NIL"},
        {333, "Tavlex cannot recognise current stereo chemistry: please re-check the topology of your bonds"},
        {334, "The stereo handling routine delivered incorrect data"},
        {999, "Error in your input MIRTEX/MOLFILE structure"},
        // Codes without a row, and the field of three characters.
        {211, "No information available. Please inform " + help},
        {12, "No information available. Please inform " + help},
        {12345, "No information available. Please inform " + help},
    };
    for (const Row& r : rows) {
        // The code field is three characters wide. A longer code keeps its first three digits, so
        // 12345 shows as 123, and a shorter one is padded on the left, so 12 gives "ERR- 12 = ".
        std::string digits = std::to_string(r.code).substr(0, 3);
        digits.insert(0, 3 - digits.size(), ' ');
        const std::string expected = "ERR-" + digits + " = " + r.text;
        EXPECT_EQ(ErrorText(r.code), expected) << r.code;
        // The same text must also be left in NameText, not just in the caller's buffer.
        EXPECT_EQ(Engine().NameText.Str(), expected) << r.code;
        // This checks the table itself: a row that grows past 255 characters, the limit for names
        // given under code 229, is caught here.
        EXPECT_LE(expected.size(), 255u) << r.code;
    }
}

TEST_F(StatusTextsTest, NotesAreEntriesOfAtMostThree) {
    // Each entry starts with '#', and the line break stands between entries only, with none after
    // the last.
    EXPECT_EQ(Notes({1, 3, 5}), "#" + kNote[1] + "\r\n#" + kNote[3] + "\r\n#" + kNote[5]);
    // With more than three flags set, the lowest numbers win and the rest are dropped without a
    // sign.
    EXPECT_EQ(Notes({1, 2, 3, 4, 5, 6, 7, 8}), "#" + kNote[1] + "\r\n#" + kNote[2] + "\r\n#" + kNote[3]);
    EXPECT_EQ(Notes({}), "");
    // A flag without a text gives nothing at all, not even a lone '#'.
    EXPECT_EQ(Notes({10}), "");
    EXPECT_EQ(Notes({8}), "#" + kNote[8]);

    // The name must be set before the call, since the generic note depends on it. It comes ahead
    // of the flagged notes although its number is the highest.
    Engine().NameText.Assign("GENERIC INORGANIC CATION; acetate");
    EXPECT_EQ(Notes({2, 4}), "#" + kNote[9] + "\r\n#" + kNote[2] + "\r\n#" + kNote[4]);
    // With the name cleared, only the suffix can raise the note in the next check. The two strings
    // differ after "GENERIC INORGANIC", so both a cation and a neutral component are covered.
    Engine().NameText.Clear();
    Engine().NameSuffix.Assign("; compound with GENERIC INORGANIC NEUTRAL COMPONENT");
    EXPECT_EQ(Notes({}), "#" + kNote[9]);
}

TEST_F(StatusTextsTest, LongNotesReachTheBufferAsWholeEntries) {
    // Notes 6, 7 and 8 make 340 characters: the third does not fit in 240.
    const std::string two = "#" + kNote[6] + "\r\n#" + kNote[7];
    // The 3 stands for the line break and '#' that would precede note 8. The check guards the
    // premise: if the texts were shortened until all three fit, the expectations below would no
    // longer test the cut.
    ASSERT_GT(two.size() + 3 + kNote[8].size(), 240u);
    EXPECT_EQ(Notes({6, 7, 8}), two);
    // 19 usable characters are fewer than the first entry needs, and the result is empty, not a
    // piece of that entry.
    EXPECT_EQ(Notes({6, 7, 8}, 20), "");
    // Notes 6 and 7 take 81 + 2 + 84 = 167 characters, so a capacity of 168 holds them with the
    // terminator.
    EXPECT_EQ(Notes({6, 7, 8}, two.size() + 1), two);
    // One byte less leaves room for 166 characters, and the whole second entry goes together with
    // its line break.
    EXPECT_EQ(Notes({6, 7, 8}, two.size()), "#" + kNote[6]);
}
