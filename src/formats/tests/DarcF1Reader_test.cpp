// DARC-F1 reading: words, atom texts, records, clean-up, the interchange
// tree it converts to, and truncated or inconsistent data.
#include <sstream>

#include <gtest/gtest.h>

#include "formats/DarcF1File.h"
#include "formats/FormatShared.h"
#include "formats/tests/MolfileTestSupport.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"

namespace {

// Builds exchange data word by word.
class F1Bytes {
public:
    // Writes the low byte first, so 0x1234 goes out as 34 12. Like the other appenders it returns
    // the builder itself, which lets a test chain a record in exactly the order the reader
    // consumes it.
    F1Bytes& Word(int32_t value)
    {
        // Negative values are moved into 32768..65535 before splitting, because division rounds
        // towards zero: -1 / 256 is 0 and would give a high byte of 00. As 65535 it is written FF
        // FF.
        const int32_t v = value < 0 ? value + 65536 : value;
        m_bytes += char(v & 0xFF);
        m_bytes += char((v / 256) & 0xFF);
        return *this;
    }
    // Appends the characters as they are, with neither a length nor a terminator, so keywords and
    // the end marker must have the exact width the format expects.
    F1Bytes& Text(const std::string& text)
    {
        m_bytes += text;
        return *this;
    }
    // The tests fill the 36 leading bytes with an arbitrary letter; the first word that matters
    // follows them.
    F1Bytes& Header() { return Text(std::string(36, 'h')); }
    // An atom record: text, charge word, hydrogen word, x, y, then bond entries
    // (partner, code word, stereo) given by the caller after the count.
    F1Bytes& Atom(const std::string& text, int32_t x, int32_t y, int32_t bonds, int32_t charge = 0,
                  int32_t hydrogens = 0)
    {
        // The text field has a fixed width of 4 bytes: "C" becomes "C" and three blanks, and
        // anything longer would be cut. The count in `bonds` is only written, not enforced, so the
        // caller must chain that many Bond calls or every later word is read out of place.
        std::string padded = text;
        padded.resize(4, ' ');
        return Text(padded).Word(charge).Word(hydrogens).Word(x).Word(y).Word(bonds);
    }
    // An entry is six bytes. A normal bond is entered at both of its atoms; partner 0 with a
    // negative code word is the query form's external bond.
    F1Bytes& Bond(int32_t partner, int32_t code, int32_t stereo = 0)
    {
        return Word(partner).Word(code).Word(stereo);
    }
    // No group attachments, no variable attachments, no keywords, no ratios.
    F1Bytes& PlainTail() { return Word(0).Word(0).Word(0).Word(0).Text("$$$$"); }
    const std::string& Str() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Lets a reading error escape as an exception, which fails the calling test. Tests that expect an
// error go through ErrorOf instead.
F1File ReadF1(const F1Bytes& data)
{
    std::istringstream in(data.Str());
    return F1File(in);
}

// Turns the outcome into a string, so good and bad data can share one table of expected messages.
// With `convert` set, errors raised while building the interchange tree are reported too, not just
// those from reading.
std::string ErrorOf(const std::string& bytes, bool convert = false)
{
    try {
        std::istringstream in(bytes);
        F1File file(in);
        if (convert) file.ToSVX();
    } catch (const ffBinaryError& e) {
        // Only the format's own error type is caught; another exception type leaves the function
        // and fails the test.
        return e.what();
    }
    return "no error";
}

// Collects the direct children of one type in the order the parent holds them, without descending
// further. The pointers are borrowed from the tree, so the tests keep the document in a local
// variable for as long as they use them.
template <class T> std::vector<T*> ChildrenOf(const SVXObject& parent)
{
    std::vector<T*> result;
    for (const auto& child : parent.ChildRange())
        if (T* typed = dynamic_cast<T*>(child.second.get())) result.push_back(typed);
    return result;
}

// Gives an empty string for no text and also for several, so comparing with a non-empty label
// checks at the same time that the node has exactly one text.
std::string LabelOf(const SVXNode& node)
{
    const std::vector<SVXText*> texts = ChildrenOf<SVXText>(node);
    return texts.size() == 1 ? texts[0]->Text.str : std::string();
}

// Three carbons: 1 (0,0) - 2 (x2,y2) - 3 (x3,y3), plain form.
F1Bytes ThreeCarbons(int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    // The words after the header are 0 for the plain form, structure number 0 and the atom count.
    // Code word 4 is a single bond, and each bond appears at both ends, hence the two entries of
    // the middle atom.
    F1Bytes data;
    data.Header().Word(0).Word(0).Word(3);
    data.Atom("C", 0, 0, 1).Bond(2, 4);
    data.Atom("C", x2, y2, 2).Bond(1, 4).Bond(3, 4);
    data.Atom("C", x3, y3, 1).Bond(2, 4);
    return data.PlainTail();
}

// Adds nothing to the base fixture except a suite name. The word and ring tests below use plain
// TEST and so run without the base's set-up.
class DarcF1Reader : public molfile_test::MolfileTest {};

TEST(DarcF1Word, ValuesAndEnd)
{
    struct Case {
        const char* name;
        std::string bytes;
        int32_t expected;
    };
    // The sign rule is lopsided: 0x8000 stays +32768, while the next value, 0x8001, becomes 32769
    // - 65536 = -32767. The explicit length on the first string is needed because its leading zero
    // byte would otherwise end it at once.
    const Case cases[] = {
        {"00 80", std::string("\x00\x80", 2), 32768}, {"FF FF", "\xFF\xFF", -1},
        {"01 80", "\x01\x80", -32767},               {"FF 7F", "\xFF\x7F", 32767},
        {"34 12", "\x34\x12", 0x1234},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        EXPECT_EQ(F1_ReadWord(in), c.expected) << c.name;
    }
    // A single byte is refused just like no data; it must not be taken as a word with a missing
    // high byte.
    for (const std::string& bytes : {std::string(), std::string("\x01", 1)}) {
        std::istringstream in(bytes);
        EXPECT_THROW(F1_ReadWord(in), ffBinaryError) << bytes.size() << " bytes";
    }
}

TEST_F(DarcF1Reader, AtomTextsBecomeElementsOrLabels)
{
    struct Case {
        const char* text;
        int32_t element;
        const char* symbolText;
    };
    // Blanks inside the text are ignored, so "C L " is chlorine. A recognised element leaves the
    // symbol text empty; other texts get element 0 and keep a label, with known abbreviations
    // respelled ("TBU" to "tBu") and unknown ones such as "ALK" unchanged.
    const Case cases[] = {
        {"C L ", 17, ""}, {"PH", 0, "Ph"}, {"N", 7, ""},    {"ET", 0, "Et"},
        {"TBU", 0, "tBu"}, {"BR", 35, ""}, {"ALK", 0, "ALK"}, {"NA", 11, ""},
    };
    for (const Case& c : cases) {
        F1Bytes data;
        data.Header().Word(0).Word(0).Word(2);
        // The bond to the oxygen keeps the tested atom from standing alone, since clean-up
        // relabels a lone carbon as CH4.
        data.Atom(c.text, 0, 0, 1).Bond(2, 4);
        data.Atom("O", 10, 0, 1).Bond(1, 4);
        const F1File file = ReadF1(data.PlainTail());
        ASSERT_EQ(file.main.atoms.size(), 2u) << c.text;
        EXPECT_EQ(file.main.atoms[0].element, c.element) << c.text;
        EXPECT_EQ(file.main.atoms[0].symbolText, c.symbolText) << c.text;
    }
}

TEST_F(DarcF1Reader, CleanUpMarksLoneAndStraightCarbons)
{
    struct Case {
        const char* name;
        F1Bytes data;
        std::string middle;
    };
    // In the bent case the arms from the middle atom are (-10,0) and (5,9), about 119 degrees
    // apart, so it stays unmarked. In the last case they are (-1,0) and (0,25), a right angle, so
    // the mark there comes from the length ratio 1 to 25 and not from straightness.
    const Case cases[] = {
        {"collinear", ThreeCarbons(10, 0, 20, 0), "\x95"},
        {"bent 120 degrees", ThreeCarbons(10, 0, 15, 9), ""},
        {"one bond 25 times longer", ThreeCarbons(1, 0, 1, 25), "\x95"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadF1(c.data).main.atoms[1].symbolText, c.middle) << c.name;

    // A carbon without bonds would leave nothing visible in a drawing, so it gets a written label.
    F1Bytes lone;
    lone.Header().Word(0).Word(0).Word(1).Atom("C", 0, 0, 0).PlainTail();
    EXPECT_EQ(ReadF1(lone).main.atoms[0].symbolText, "CH4");
    const auto document = ReadF1(lone).ToSVX();
    const SVXPage* page = ChildrenOf<SVXPage>(*document).at(0);
    const SVXNode* node = ChildrenOf<SVXNode>(*ChildrenOf<SVXFragment>(*page).at(0)).at(0);
    EXPECT_EQ(LabelOf(*node), "CH4");
    // The label is only text on the node: the element stays carbon, unlike the abbreviations,
    // whose element is 0.
    EXPECT_EQ(node->Element, 6);
}

TEST_F(DarcF1Reader, ChargeRadicalHydrogensAndCoordinates)
{
    F1Bytes data;
    data.Header().Word(0).Word(0).Word(2);
    // The charge word packs two values: 1001 is radical 1 in the thousands and charge +1 in the
    // remainder. In the plain form the hydrogen word is the count itself, here 3.
    data.Atom("N", 0, 0, 1, 1001, 3).Bond(2, 4);
    data.Atom("O", 3, 4, 1, -1).Bond(1, 4);
    const F1File file = ReadF1(data.PlainTail());
    const F1Atom& n = file.main.atoms[0];
    EXPECT_EQ(n.radical, 1);
    EXPECT_EQ(n.charge, 1);
    EXPECT_EQ(n.hydrogenCount, 3);
    EXPECT_EQ(file.main.atoms[1].charge, -1);

    const auto document = file.ToSVX();
    const SVXPage* page = ChildrenOf<SVXPage>(*document).at(0);
    const std::vector<SVXNode*> nodes = ChildrenOf<SVXNode>(*ChildrenOf<SVXFragment>(*page).at(0));
    ASSERT_EQ(nodes.size(), 2u);
    // The interchange tree holds the charge in the top byte of a 32-bit value, so +1 is 1 << 24.
    // The radical value is renumbered on the way, from 1 to 2.
    EXPECT_EQ(nodes[0]->Charge, 1 << 24);
    EXPECT_EQ(nodes[0]->Details().Radical, 2);
    EXPECT_EQ(nodes[0]->NumHydrogens, 3);
    EXPECT_EQ(nodes[1]->Charge, -(1 << 24));
    // The bond of length 5 sets the scale 30 / 5; y grows downward.
    EXPECT_EQ(nodes[0]->Position(), (SVXPoint{0, 4 * 6 * 65536}));
    // The oxygen has the greatest y, 4, and therefore lands at 0, while the nitrogen at 0 moves
    // down to 4 * 6 = 24. The factor 65536 makes these fixed-point numbers with 16 fractional
    // bits.
    EXPECT_EQ(nodes[1]->Position(), (SVXPoint{3 * 6 * 65536, 0}));
}

TEST_F(DarcF1Reader, PlainBondCodes)
{
    struct Case {
        int32_t word;
        int32_t code;
        int32_t order;
    };
    // Orders in the tree are bit values, which is why a triple bond is 4 and not 3. The two paired
    // codes stay distinct in the file's structure but both convert to order 1, and the unlisted
    // word 99 falls back to a single bond.
    const Case cases[] = {
        {4, F1Code::Single, 1},       {32, F1Code::Double, 2},        {128, F1Code::Triple, 4},
        {20, F1Code::PairedFirst, 1}, {28, F1Code::PairedSecond, 1}, {99, F1Code::Single, 1},
    };
    for (const Case& c : cases) {
        F1Bytes data;
        data.Header().Word(0).Word(0).Word(2);
        data.Atom("C", 0, 0, 1).Bond(2, c.word);
        data.Atom("C", 10, 0, 1).Bond(1, c.word);
        const F1File file = ReadF1(data.PlainTail());
        EXPECT_EQ(file.main.atoms[1].bonds.at(0).code, c.code) << "word " << c.word;
        const auto document = file.ToSVX();
        const SVXFragment* fragment = ChildrenOf<SVXFragment>(*ChildrenOf<SVXPage>(*document).at(0)).at(0);
        const std::vector<SVXBond*> bonds = ChildrenOf<SVXBond>(*fragment);
        // The bond is listed at both atoms, yet the conversion must create it once.
        ASSERT_EQ(bonds.size(), 1u) << "word " << c.word;
        EXPECT_EQ(bonds[0]->Order, c.order) << "word " << c.word;
    }
}

// The stereo value sits at the bond's first atom and eight times it at the
// second; the bond is made from the higher-numbered atom towards the other.
TEST_F(DarcF1Reader, StereoWordsGiveDisplays)
{
    struct Case {
        int32_t atLower, atHigher;
        int32_t display;
    };
    // For the wedge the pair 4 and 32 is 4 and 4 * 8. Swapping the two moves the narrow end to the
    // other atom, which changes the display from 7 to 6.
    const Case cases[] = {
        {4, 32, 7},  // wedge, narrow end at the lower atom: WedgeEnd
        {2, 16, 4},  // hashed: WedgedHashEnd
        {1, 8, 8},   // wavy
        {32, 4, 6},  // wedge from the higher atom: WedgeBegin
        {16, 2, 3},  // WedgedHashBegin
        {0, 48, 8},  // the outside system's wavy value
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        F1Bytes data;
        data.Header().Word(0).Word(0).Word(2);
        data.Atom("C", 0, 0, 1).Bond(2, 4, c.atLower);
        data.Atom("O", 10, 0, 1).Bond(1, 4, c.atHigher);
        const auto document = ReadF1(data.PlainTail()).ToSVX();
        const SVXFragment* fragment = ChildrenOf<SVXFragment>(*ChildrenOf<SVXPage>(*document).at(0)).at(0);
        const SVXBond* bond = ChildrenOf<SVXBond>(*fragment).at(0);
        EXPECT_EQ(bond->Details().Display, c.display) << c.atLower << "/" << c.atHigher;
        // The begin node stays the oxygen, atom 2, in all cases: the direction of a wedge is
        // carried by the display value alone, not by reversing the bond.
        EXPECT_EQ(bond->BeginNode()->Element, 8) << c.atLower << "/" << c.atHigher;
    }
}

TEST_F(DarcF1Reader, KeywordRecords)
{
    F1Bytes data;
    data.Header().Word(0).Word(0).Word(3);
    data.Atom("C", 0, 0, 1, 0, 3).Bond(2, 4);
    data.Atom("ALK", 10, 0, 2).Bond(1, 4).Bond(3, 4);
    data.Atom("AA", 20, 0, 1).Bond(2, 4);
    // No group attachments, no variable attachments, then six keyword records. The count includes
    // the records that will be ignored, since their bytes must still be consumed to reach the next
    // one.
    data.Word(0).Word(0).Word(6);
    // A record is two letters followed by structure number, atom number and value. RA names atom 0
    // because it applies to the structure as a whole.
    data.Text("DT").Word(0).Word(1).Word(256);
    data.Text("CR").Word(0).Word(2).Word(0x2000 | 0x0010);
    data.Text("PC").Word(0).Word(3).Word(1);
    data.Text("ZZ").Word(0).Word(1).Word(5);    // unknown keyword
    data.Text("AM").Word(0).Word(99).Word(13);  // unknown atom
    data.Text("RA").Word(0).Word(0).Word(0);
    data.Word(0).Text("$$$$");
    const F1File file = ReadF1(data);
    EXPECT_EQ(file.main.atoms[0].hydrogenIsotopes, 256);
    // The only mass record names atom 99, which does not exist. It must be dropped without an
    // error and without landing on another atom.
    EXPECT_EQ(file.main.atoms[0].isotopeMass, 0);
    EXPECT_TRUE(file.main.racemic);

    const auto document = file.ToSVX();
    const SVXFragment* fragment = ChildrenOf<SVXFragment>(*ChildrenOf<SVXPage>(*document).at(0)).at(0);
    const std::vector<SVXNode*> nodes = ChildrenOf<SVXNode>(*fragment);
    ASSERT_EQ(nodes.size(), 3u);
    // The value 256 stands for one deuterium, taken out of the three stated hydrogens: CH3 becomes
    // CH2D.
    EXPECT_EQ(LabelOf(*nodes[0]), "CH2D");
    // The two bits set in the CR value each add a word, and the words are appended to the atom's
    // own text with a semicolon between them.
    EXPECT_EQ(LabelOf(*nodes[1]), "ALKMON;SAT");
    EXPECT_EQ(nodes[1]->NodeType, 7) << "GenericNickname";
    EXPECT_EQ(nodes[1]->Details().LabelDisplay, 1) << "Left";
    EXPECT_EQ(LabelOf(*nodes[2]), "D-AA");
    EXPECT_EQ(nodes[2]->NodeType, 0) << "Unspecified";
    const std::vector<SVXGraphic*> symbols = ChildrenOf<SVXGraphic>(*fragment);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]->SymbolType, 10) << "Racemic";
}

TEST_F(DarcF1Reader, RatiosLabelFragments)
{
    F1Bytes data;
    data.Header().Word(0).Word(0).Word(3);
    // Three atoms without bonds make three fragments.
    data.Atom("N", 0, 0, 0).Atom("O", 30, 0, 0).Atom("S", 60, 0, 0);
    data.Word(0).Word(0).Word(0);
    data.Word(3).Word(2).Word(2).Word(1).Word(1).Word(1).Word(1).Text("$$$$");
    const auto document = ReadF1(data).ToSVX();
    const std::vector<SVXFragment*> fragments = ChildrenOf<SVXFragment>(*ChildrenOf<SVXPage>(*document).at(0));
    ASSERT_EQ(fragments.size(), 3u);
    const std::vector<SVXText*> first = ChildrenOf<SVXText>(*fragments[0]);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->Text.str, "2/1");
    // The nitrogen converts to the origin, so this is the label's offset from it: 15 units left
    // and 15 down, half of the 30 units a bond is scaled to.
    EXPECT_EQ(first[0]->Position(), (SVXPoint{-15 * 65536, 15 * 65536}));
    // The ratio is written once, at the first fragment, and not repeated at the others.
    EXPECT_TRUE(ChildrenOf<SVXText>(*fragments[1]).empty());
    EXPECT_TRUE(ChildrenOf<SVXText>(*fragments[2]).empty());
}

// Query form: a main structure with a pseudo-atom G1 and five G-groups.
F1Bytes FiveGroups()
{
    F1Bytes data;
    // A non-zero first word selects the query form and counts the structures, here the main one
    // and five groups.
    data.Header().Word(6);
    data.Word(0).Word(2);
    // Query words are packed. Hydrogens sit in the high byte, so 3 * 256 is three of them, and a
    // bond word is 4 * code + topology, so 5 is a single bond with topology 1.
    data.Atom("C", 0, 0, 1, 0, 3 * 256).Bond(2, 4 * 1 + 1);
    data.Atom("G1", 10, 0, 1).Bond(1, 4 * 1 + 1);
    // Each group has its own number and atom count. Its atom has an external bond: partner 0 and
    // the negated 256 * connection + 4 * code + topology, here -261 for connection 1.
    for (int32_t k = 1; k <= 5; ++k)
        data.Word(k).Word(1).Atom("O", 20 + k, 0, 1).Bond(0, -(256 * 1 + 4 * 1 + 1));
    data.Word(1).Word(1).Word(3).Word(0).Word(1); // G1's atom 3 bonded to atom 1 of the main structure
    data.Word(0).Word(0);
    // The query form ends with three words where the plain form has its ratios, then the same
    // marker.
    return data.Word(1).Word(1).Word(1).Text("$$$$");
}

TEST_F(DarcF1Reader, GroupsGetTheirNumberedObjects)
{
    const F1File file = ReadF1(FiveGroups());
    ASSERT_EQ(file.groups.size(), 5u);
    // Atom numbers run on through the whole file: the main structure has 1 and 2, the groups 3 to
    // 7.
    EXPECT_EQ(file.groups[4].atoms.at(0).number, 7);
    EXPECT_EQ(file.groups[0].atoms.at(0).bonds.at(0).connectionIndex, 1);
    EXPECT_EQ(file.groups[0].atoms.at(0).bonds.at(0).topology, 1);
    EXPECT_EQ(file.main.atoms.at(0).hydrogenCount, 3);

    const auto document = file.ToSVX();
    const SVXPage* page = ChildrenOf<SVXPage>(*document).at(0);
    const std::vector<SVXNamedAlternativeGroup*> groups = ChildrenOf<SVXNamedAlternativeGroup>(*page);
    ASSERT_EQ(groups.size(), 5u);
    for (size_t k = 0; k < groups.size(); ++k) {
        // G1 to G5 take the IDs 2 to 6, ahead of the main fragment. The pseudo-atom's reference
        // below relies on G1 being object 2.
        EXPECT_EQ(groups[k]->GetObjectID(), k + 2) << "G" << k + 1;
        const std::vector<SVXText*> texts = ChildrenOf<SVXText>(*groups[k]);
        ASSERT_EQ(texts.size(), 1u) << "G" << k + 1;
        EXPECT_EQ(texts[0]->Text.str, "G" + std::to_string(k + 1));
        const SVXFragment* member = ChildrenOf<SVXFragment>(*groups[k]).at(0);
        const std::vector<SVXNode*> nodes = ChildrenOf<SVXNode>(*member);
        // The external bond has no partner atom in the file, so the conversion supplies a node of
        // type 12 as its other end.
        ASSERT_EQ(nodes.size(), 2u) << "atom and its external connection point";
        EXPECT_EQ(nodes[1]->NodeType, 12) << "G" << k + 1;
    }
    const SVXFragment* fragment = ChildrenOf<SVXFragment>(*page).at(0);
    EXPECT_EQ(fragment->GetObjectID(), 8u);
    const std::vector<SVXNode*> nodes = ChildrenOf<SVXNode>(*fragment);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1]->NodeType, 9) << "NamedAlternativeGroup";
    // The text "G1" has become a link by object ID, which has to match the group checked above.
    EXPECT_EQ(nodes[1]->Details().AltGroupID, 2);
    // Topology "chain" on a bond drawn in a chain is the default, left unspecified.
    EXPECT_EQ(ChildrenOf<SVXBond>(*fragment).at(0)->Details().Topology, 0);
}

TEST_F(DarcF1Reader, QueryBondWords)
{
    F1Bytes data;
    data.Header().Word(1).Word(0).Word(3);
    // The inner bond word 34 splits into code 8 and topology 2. The external one, -528, is 2 * 256
    // + 4 * 4 + 0: connection 2, code 4, topology 0.
    data.Atom("C", 0, 0, 2).Bond(2, 4 * 8 + 2).Bond(0, -(256 * 2 + 4 * 4 + 0));
    data.Atom("C", 10, 0, 2).Bond(1, 4 * 8 + 2).Bond(0, -(256 * 1 + 4 * 1 + 3));
    // The low byte of the hydrogen word is the number of free sites: 515 is two hydrogens and
    // three sites.
    data.Atom("C", 5, 8, 0, 0, 2 * 256 + 3);
    data.Word(0).Word(0).Word(0).Word(1).Word(1).Word(1).Text("$$$$");
    const F1File file = ReadF1(data);
    const F1Bond& external = file.main.atoms[0].bonds[1];
    EXPECT_EQ(external.connectionIndex, 2);
    EXPECT_EQ(external.code, 4);
    EXPECT_EQ(external.topology, 0);
    EXPECT_EQ(file.main.atoms[0].bonds[0].code, 8);
    EXPECT_EQ(file.main.atoms[0].bonds[0].topology, 2);
    EXPECT_EQ(file.main.atoms[2].hydrogenCount, 2);
    EXPECT_EQ(file.main.atoms[2].freeSites, 3);

    const auto document = file.ToSVX();
    const SVXFragment* fragment = ChildrenOf<SVXFragment>(*ChildrenOf<SVXPage>(*document).at(0)).at(0);
    const std::vector<SVXNode*> nodes = ChildrenOf<SVXNode>(*fragment);
    // Atoms 1 and 2 are joined; atom 3 starts a fragment of its own.
    ASSERT_EQ(nodes.size(), 4u);
    // Each connection node follows its atom, so nodes 1 and 3 belong to atoms 1 and 2. The order
    // goes by connection number, not by position: atom 2 holds connection 1, so its node comes
    // first.
    EXPECT_EQ(fragment->ConnectionOrder, (std::vector<int32_t>{int32_t(nodes[3]->GetObjectID()),
                                                              int32_t(nodes[1]->GetObjectID())}));
    const std::vector<SVXBond*> bonds = ChildrenOf<SVXBond>(*fragment);
    ASSERT_EQ(bonds.size(), 3u);
    // The bonds come in the same sequence: the external bond of atom 1, the bond between the
    // atoms, then the external bond of atom 2 with its topology 3.
    EXPECT_EQ(bonds[0]->Details().Topology, 3) << "RingOrChain";
    // A ring topology on a bond outside any ring is kept; an unknown one is not.
    EXPECT_EQ(bonds[1]->Details().Topology, 1) << "Ring";
    EXPECT_EQ(bonds[2]->Details().Topology, 0) << "Unspecified";
}

TEST(DarcF1Ring, BondInRing)
{
    F1Structure s;
    // With offset 0, atom number n is found at index n - 1; the atoms numbered by hand below have
    // to agree with that.
    s.atomOffset = 0;
    // A four-membered ring 1-2-3-4 with a tail 4-5.
    const int32_t links[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {4, 5}};
    s.atoms.resize(5);
    for (int32_t i = 0; i < 5; ++i)
        s.atoms[size_t(i)].number = i + 1;
    // Every link is entered at both atoms, as in a file that was read, so the ring can be followed
    // in either direction.
    for (const auto& link : links) {
        s.atoms[size_t(link[0] - 1)].bonds.push_back(F1Bond{link[0], link[1], 1, 0, 0, -1});
        s.atoms[size_t(link[1] - 1)].bonds.push_back(F1Bond{link[1], link[0], 1, 0, 0, -1});
    }
    for (const auto& link : links) {
        const bool ring = link[1] != 5;
        // A result of at least 2 means the bond is in a ring. The test leaves the exact number
        // open and only requires the tail 4-5 to stay below it.
        EXPECT_EQ(s.BondInRing(F1Bond{link[0], link[1], 1, 0, 0, -1}) >= 2, ring) << link[0] << "-" << link[1];
    }
    // Looking up an unknown number gives an atom numbered -1 instead of failing, so callers can
    // recognise it by that number.
    EXPECT_EQ(s.AtomByNumber(9).number, -1) << "scratch atom";
}

TEST_F(DarcF1Reader, TruncatedDataIsRefusedAtEveryLength)
{
    F1Bytes data;
    data.Header().Word(0).Word(0).Word(2);
    data.Atom("C", 0, 0, 1).Bond(2, 4);
    data.Atom("O", 10, 0, 1).Bond(1, 4);
    // Each optional section gets one record, a group attachment here, then a variable attachment,
    // a keyword and a ratio, so that some cut falls inside every kind of record.
    data.Word(1).Word(0).Word(1).Word(0).Word(1);
    data.Word(1).Word(0).Word(1).Word(1).Word(2);
    data.Word(1).Text("AM").Word(0).Word(1).Word(13);
    data.Word(1).Word(1).Word(1).Text("$$$$");
    const std::string bytes = data.Str();
    // Cuts inside the final marker count as well: three of its four characters must give the
    // end-of-file message, not the one for a wrong format.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_EQ(ErrorOf(bytes.substr(0, length)), "Unexpected end of file.") << length << " bytes";
    EXPECT_EQ(ErrorOf(bytes), "no error");
    const std::string query = FiveGroups().Str();
    // The last 10 bytes are the three closing words and the marker, the part in which the query
    // form differs from the plain one tested above.
    for (size_t length = query.size() - 10; length < query.size(); ++length)
        EXPECT_EQ(ErrorOf(query.substr(0, length)), "Unexpected end of file.") << "query form, " << length;
    EXPECT_EQ(ErrorOf(query), "no error");
}

TEST_F(DarcF1Reader, TrailerIsChecked)
{
    // The empty plain form is accepted with six words as well as seven, that is, without or with a
    // ratio count before the marker. In the overrun case the reader takes one ratio entry and then
    // finds the words 1 and 1 where the marker should be.
    F1Bytes emptyPlain, otherEnd, ratiosOverrun;
    emptyPlain.Header().Word(0).Word(0).Word(0).Word(0).Word(0).Word(0).Text("$$$$");
    otherEnd.Header().Word(0).Word(0).Word(1).Atom("C", 0, 0, 0).Word(0).Word(0).Word(0).Word(0).Text("$$%$");
    ratiosOverrun.Header().Word(0).Word(0).Word(1).Atom("C", 0, 0, 0).Word(0).Word(0).Word(0).Word(1);
    ratiosOverrun.Word(1).Word(1).Word(1).Word(1).Text("$$$$"); // two ratio entries where one is counted
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty plain form, as written", emptyPlain.Str(), "no error"},
        {"empty plain form with a ratio count", F1Bytes().Header().Word(0).Word(0).Word(0).PlainTail().Str(),
         "no error"},
        {"wrong last bytes", otherEnd.Str(), "This does not appear to be a DARC-F1 file."},
        {"more ratio entries than counted", ratiosOverrun.Str(), "This does not appear to be a DARC-F1 file."},
        {"query form without its three words", FiveGroups().Str().substr(0, FiveGroups().Str().size() - 10) + "$$$$",
         "Unexpected end of file."},
    };
    // In the last case the four marker characters are consumed as two of the three expected words,
    // so the third hits the end of the data. That is why the message is about the end of file and
    // not the format.
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.bytes, true), c.message) << c.name;
}

TEST_F(DarcF1Reader, BadNumbersAreRefused)
{
    struct Case {
        const char* name;
        F1Bytes data;
        const char* message;
    };
    F1Bytes negativePartner, variableOutside, negativeCounts, laterPartner;
    // Partner 0 is legal in the query form's external bonds, but a negative number cannot name an
    // atom and is refused.
    negativePartner.Header().Word(0).Word(0).Word(1).Atom("C", 0, 0, 1).Bond(-3, 4).PlainTail();
    variableOutside.Header().Word(0).Word(0).Word(1).Atom("C", 0, 0, 0);
    // One variable attachment for atom 1 with a single target, 99, in a file that has one atom.
    variableOutside.Word(0).Word(1).Word(0).Word(1).Word(1).Word(99).Word(0).Word(0).Text("$$$$");
    // Negative counts, for atoms as for the sections after them, are read as empty and not as
    // errors.
    negativeCounts.Header().Word(0).Word(0).Word(-2).Word(-1).Word(-1).Word(-1).Word(-1).Text("$$$$");
    // A partner in a later structure is named before its node exists.
    laterPartner.Header().Word(2).Word(0).Word(1).Atom("C", 0, 0, 1).Bond(2, 4);
    laterPartner.Word(1).Word(1).Atom("C", 0, 0, 0);
    laterPartner.Word(0).Word(0).Word(0).Word(1).Word(1).Word(1).Text("$$$$");
    const Case cases[] = {
        {"negative partner", negativePartner, "Atom number in bond record is out of range."},
        {"variable attachment outside the file", variableOutside,
         "Atom number in variable attachment record is out of range."},
        {"negative counts", negativeCounts, "no error"},
        {"partner in a later structure", laterPartner, "no error"},
    };
    // Conversion is switched on because the partner in a later structure matters only once nodes
    // are made for the bond's two ends.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.data.Str(), true), c.message) << c.name;
}

TEST_F(DarcF1Reader, VariableAttachmentJoinsFragments)
{
    F1Bytes data;
    data.Header().Word(0).Word(0).Word(4);
    data.Atom("C", 0, 0, 1).Bond(2, 4);
    data.Atom("C", 10, 0, 1).Bond(1, 4);
    // Atoms 1-2 and 3-4 are two separate pairs as far as bonds go. Only the attachment record,
    // from atom 3 to the two targets 1 and 2, brings them into one fragment.
    data.Atom("#", 20, 10, 1).Bond(4, 4);
    data.Atom("O", 30, 10, 1).Bond(3, 4);
    data.Word(0).Word(1).Word(0).Word(3).Word(2).Word(1).Word(2);
    data.Word(0).Word(0).Text("$$$$");
    const auto document = ReadF1(data).ToSVX();
    const std::vector<SVXFragment*> fragments = ChildrenOf<SVXFragment>(*ChildrenOf<SVXPage>(*document).at(0));
    ASSERT_EQ(fragments.size(), 1u);
    const std::vector<SVXNode*> nodes = ChildrenOf<SVXNode>(*fragments[0]);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[2]->NodeType, 11) << "VariableAttachment";
    // The targets are stored as object IDs of the nodes, not as the atom numbers of the file.
    EXPECT_EQ(nodes[2]->Details().Attachments,
              (std::vector<int32_t>{int32_t(nodes[0]->GetObjectID()), int32_t(nodes[1]->GetObjectID())}));
}

} // namespace

namespace {

// Query topologies on a three-membered ring with a tail: the value that the
// drawing already shows is left unspecified, a contrary one is kept.
TEST_F(DarcF1Reader, TopologiesAgainstTheDrawnRings)
{
    struct Case {
        int32_t topology;
        int32_t ringBond, tailBond;
    };
    // Topology 1 (chain) contradicts the ring bond, which gets 2, and agrees with the tail, which
    // gets 0; topology 2 is the mirror image. Topology 0 allows both and is written as 3
    // everywhere, and 3 says nothing and gives 0.
    const Case cases[] = {{1, 2, 0}, {2, 0, 1}, {0, 3, 3}, {3, 0, 0}};
    for (const Case& c : cases) {
        const int32_t w = 4 * 1 + c.topology;
        F1Bytes data;
        data.Header().Word(1).Word(0).Word(4);
        data.Atom("C", 0, 0, 2).Bond(2, w).Bond(3, w);
        data.Atom("C", 10, 0, 2).Bond(1, w).Bond(3, w);
        data.Atom("C", 5, 8, 3).Bond(1, w).Bond(2, w).Bond(4, w);
        data.Atom("C", 5, 18, 1).Bond(3, w);
        data.Word(0).Word(0).Word(0).Word(1).Word(1).Word(1).Text("$$$$");
        const auto document = ReadF1(data).ToSVX();
        const SVXFragment* fragment = ChildrenOf<SVXFragment>(*ChildrenOf<SVXPage>(*document).at(0)).at(0);
        const std::vector<SVXBond*> bonds = ChildrenOf<SVXBond>(*fragment);
        ASSERT_EQ(bonds.size(), 4u) << c.topology;
        // Bonds are made at their higher-numbered atom, in the order 2-1, 3-1, 3-2, 4-3, so index
        // 0 is a ring bond and index 3 the tail.
        EXPECT_EQ(bonds[0]->Details().Topology, c.ringBond) << "ring bond, topology " << c.topology;
        EXPECT_EQ(bonds[3]->Details().Topology, c.tailBond) << "tail bond, topology " << c.topology;
    }
}

} // namespace

namespace {

// Pasting what was copied: read, convert, build again and write the query form.
TEST_F(DarcF1Reader, GroupsSurviveReadingAndWritingAgain)
{
    const auto document = ReadF1(FiveGroups()).ToSVX();
    // Building from the tree has to turn object links back into file terms: the node that refers
    // to group 1 gets its text "G1" again, and the attachment record is recovered with the group
    // and main atom it had in the original words.
    const F1File rebuilt(*document);
    ASSERT_EQ(rebuilt.groups.size(), 5u);
    EXPECT_EQ(rebuilt.main.atoms.at(1).symbolText, "G1");
    ASSERT_EQ(rebuilt.groupAttachments.size(), 1u);
    EXPECT_EQ(rebuilt.groupAttachments[0].groupIndex, 1);
    EXPECT_EQ(rebuilt.groupAttachments[0].userAtom, 1);

    // The argument 1 asks for the query form, the one that has room for groups. Reading the result
    // again checks writer and reader against each other.
    std::istringstream in(rebuilt.Serialize(1));
    const F1File again(in);
    ASSERT_EQ(again.groups.size(), 5u);
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(again.groups[k].atoms.at(0).element, 8) << "G" << k + 1;
    // The connection number has passed through the external connection node and back, so this
    // fails if either conversion loses it.
    EXPECT_EQ(again.groups[0].atoms[0].bonds.at(0).connectionIndex, 1);
}

} // namespace
