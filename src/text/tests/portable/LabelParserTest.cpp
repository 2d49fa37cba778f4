// The label parser on labels as chemists type them: statuses, special groups, bonds to the
// labelled atom, salts, formulas, classification, reversal and the valence rules of the groups.
#include <chrono>
#include <cstring>
#include <map>

#include "text/portable/LabelTokenizer.h"
#include "text/portable/SpecialGroups.h"
#include "text/tests/portable/LabelTestSource.h"

using namespace labeltest;

namespace {

// bonds holds the order of each outside bond and keys, in parallel, the index of the character it
// is drawn to.
struct StatusCase {
    const char* name;
    std::string text;
    std::string pattern; // empty: the formula face
    std::vector<int32_t> bonds;
    std::vector<int32_t> keys;
    int32_t status;
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// An outside bond carries -1 - n in first, so attachment 0 is stored as -1 and attachment 1 as -2,
// clear of the atom indexes from 0 up. The result is the index of the label's atom at the inner
// end; -1 means that the attachment has no bond.
int32_t OutsideBondTo(const LabelFragment& f, int32_t attachment) {
    for (const LabelBond& b : f.bonds)
        if (b.first == -1 - attachment) return b.second;
    return -1;
}

} // namespace

class LabelParse : public LabelTest {};

TEST_F(LabelParse, StatusOfEachKindOfFault) {
    // A repeat count may reach 999 and no further: (CH2)999 reads with status 0, (CH2)1000 gives
    // 2. Listed and unlisted isotopes are told apart by mass, 13 passing for carbon and 14 giving
    // 6.
    const StatusCase cases[] = {
        {"empty", "", "", {}, {}, 0},
        {"empty pair", "()", "", {}, {}, 3},
        {"unclosed", "(CH3", "", {}, {}, 3},
        {"closer first", ")", "", {}, {}, 3},
        {"mismatched kinds", "(CH3]", "", {}, {}, 3},
        {"repeat 999", "(CH2)999", "..._.___", {1, 1}, {0, 4}, 0},
        {"repeat 1000", "(CH2)1000", "..._.____", {1, 1}, {0, 4}, 2},
        {"nitro with a minus", "NO2-", "", {1}, {0}, 4},
        {"unlisted isotope", "14CH3", "^^.._", {1}, {2}, 6},
        {"listed isotope", "13CH3", "^^.._", {1}, {2}, 0},
        {"nitro", "NO2", "", {1}, {0}, 0},
        {"signs where an item begins", "+", "", {}, {}, 4},
        {"nothing readable", "Qq", "", {}, {}, 2},
        {"methylene with one bond", "CH2", "", {1}, {0}, 1},
        // Limits of this reader: nesting, charge numbers, growth of nested repeat counts.
        {"deep nesting", Repeat("(", 80) + "CH3" + Repeat(")", 80), "", {}, {}, 3},
        {"charge number too long", "N+1234", ".^^^^^", {}, {}, 4},
        {"nested repeats", "(((CH2)999)999)999", "...._.___.___.___", {}, {}, 2},
        {"bond drawn to a multiplier", "WWWWII8Cl2", "", {2, 2, 2}, {0, 3, 6}, 1},
        {"unlisted isotope after hydrogens", "H299N", "._^^.", {1}, {0}, 6},
    };
    for (const StatusCase& c : cases) {
        Source source(c.text, c.pattern);
        if (!c.bonds.empty()) source.Bonds(c.bonds, c.keys);
        LabelParserCore parser(source);
        // Three nested counts of 999 multiply to 997,002,999 groups. The time bound fails a parser
        // that builds them before it refuses the label.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(parser.GetStatus(), c.status) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;
        // Unreadable and unbalanced labels must leave no half-built atoms behind. Other failures
        // may keep some, as "H2O\xB7" further down does with status 1.
        if (c.status == 2 || c.status == 3) {
            EXPECT_TRUE(parser.Fragment().atoms.empty()) << c.name;
        }
        const LabelFragment& f = parser.Fragment();
        // second must be a real atom index, while first may be negative for an outside bond, so
        // only its upper end is checked.
        for (const LabelBond& b : f.bonds)
            EXPECT_TRUE(b.second >= 0 && size_t(b.second) < f.atoms.size() &&
                        b.first < int32_t(f.atoms.size()))
                << c.name;
    }
}

// Labels on atoms of a ring drawn with delocalised bonds: a pyridine-type N or a CH takes one of
// its two aromatic bonds as double; the NH of pyrrole or indole holds that valence with its
// hydrogen, so both are single; a third bond does the same for N.
TEST_F(LabelParse, AromaticBondsOfARingAtomsLabel) {
    const struct {
        const char* text;
        int32_t bonds;
        int32_t status;
    } cases[] = {
        {"N", 2, 0}, {"NH", 2, 0}, {"PH", 2, 0}, {"CH", 2, 0}, {"NH+", 2, 0}, {"N", 3, 0},
    };
    for (const auto& c : cases) {
        Source source(c.text, "");
        source.Bonds(std::vector<int32_t>(size_t(c.bonds), 1), std::vector<int32_t>(size_t(c.bonds), 0));
        // The bonds are made as single bonds to character 0; the flag set here is what turns them
        // into aromatic ones, so it has to be in place before the parser reads the source.
        for (LabelBondInfo& b : source.bonds)
            b.delocalised = true;
        LabelParserCore parser(source);
        EXPECT_EQ(parser.GetStatus(), c.status) << c.text << " with " << c.bonds << " aromatic bonds";
    }
}

TEST_F(LabelParse, BondsMultipliedPastTheLimitAreUnreadable) {
    // The limit is that of repeat counts, 999: 4 passes and 1000 does not. 1e12 does not fit a
    // 32-bit integer, so the range has to be tested while the value is still a double.
    for (const auto& [multiplier, status] : {std::pair<double, int>{4, 0}, {1000, 2}, {1e12, 2}}) {
        Source source("C");
        source.Bonds({1});
        source.bonds[0].multiplier = multiplier;
        LabelParserCore parser(source);
        EXPECT_EQ(parser.GetStatus(), status) << multiplier;
        // Holds for the refused multipliers too: the attachments must not be expanded first and
        // rejected afterwards.
        EXPECT_LE(parser.Attachments().size(), 999u);
    }
}

TEST_F(LabelParse, StatusMessages) {
    EXPECT_STREQ(Label_StatusMessageText(3), "Parentheses don't match.");
    EXPECT_STREQ(Label_StatusMessageText(4), "This label has conflicting or unassignable charges.");
    EXPECT_STREQ(Label_StatusMessageText(6), "This label has an unrecognized isotopic mass.");
    EXPECT_STREQ(Label_StatusMessageText(7),
                 "This isolated bond is probably not intended to have chemical significance.");
    EXPECT_STREQ(Label_StatusMessageText(11),
                 "This stereocenter has conflicting or ambiguous stereobonds specified.");
    EXPECT_STREQ(Label_StatusMessageText(13), "Formula cannot be computed for queries.");
    // Numbers without a message of their own share the text of 5. That includes 0, the status of a
    // label that reads well, and negative or large values, so a lookup cannot index a table
    // unchecked.
    for (int32_t none : {0, 9, 14, 99, -50})
        EXPECT_STREQ(Label_StatusMessageText(none), Label_StatusMessageText(5)) << none;
}

TEST_F(LabelParse, NitroIsChargedNitrogenWithTwoOxygens) {
    Source source("NO2");
    source.Bonds({1});
    LabelParserCore parser(source);
    ASSERT_EQ(parser.GetStatus(), 0);
    const LabelFragment& f = parser.Fragment();
    ASSERT_EQ(f.atoms.size(), 3u);
    EXPECT_EQ(f.atoms[0].symbol, "N");
    EXPECT_EQ(f.atoms[0].charge, 1);
    // Either oxygen may take the minus, so only the sum is fixed: with the plus on nitrogen the
    // group as a whole is neutral.
    EXPECT_EQ(f.atoms[1].charge + f.atoms[2].charge, -1);
    EXPECT_EQ(OutsideBondTo(f, 0), 0);
    int orders = 0;
    // Outside bonds have a negative first and are left out, which leaves one double and one single
    // bond, 2 + 1 = 3.
    for (const LabelBond& b : f.bonds)
        orders += b.first >= 0 ? b.order : 0;
    EXPECT_EQ(orders, 3) << "N=O and N-O";
}

TEST_F(LabelParse, CarbonylFormFollowsItsConnections) {
    // The number of outside bonds picks the form. With none, CO is C- triple-bonded to O; with
    // one, C=O is held by a bond of kind 12; with two, it is a plain C=O between bonds of kind 1.
    struct Case {
        int bonds;
        int charge0;
        int outsideKind; // kind of the first outside bond, -1 none
        int innerOrder;
    } cases[] = {{0, -1, -1, 3}, {1, 0, 12, 2}, {2, 0, 1, 2}};
    for (const Case& c : cases) {
        Source source("CO");
        if (c.bonds) source.Bonds(std::vector<int32_t>(size_t(c.bonds), 1));
        LabelParserCore parser(source);
        ASSERT_EQ(parser.GetStatus(), 0) << c.bonds;
        const LabelFragment& f = parser.Fragment();
        ASSERT_EQ(f.atoms.size(), 2u);
        EXPECT_EQ(f.atoms[0].charge, c.charge0) << c.bonds;
        int inner = 0, kind = -1;
        // Two atoms can share just one inner bond here, so its order is simply stored, while the
        // kind is kept from the first outside bond met.
        for (const LabelBond& b : f.bonds) {
            if (b.first >= 0)
                inner = b.order;
            else if (kind < 0)
                kind = b.kind;
        }
        EXPECT_EQ(inner, c.innerOrder) << c.bonds;
        EXPECT_EQ(kind, c.outsideKind) << c.bonds;
    }
}

TEST_F(LabelParse, CarbonylOnAnAtomLabelOnlyBesideAMetal) {
    // The partners are given by atomic number: 26 is iron, a metal, and 7 is nitrogen. Beside
    // nitrogen the same label must not get the bond of kind 12.
    for (const auto& [partner, special] : {std::pair<int, bool>{26, true}, {7, false}}) {
        Source source("CO");
        source.Bonds({1});
        source.partnerElement = partner;
        LabelParserCore parser(source);
        parser.GetStatus();
        bool acyl = false;
        for (const LabelBond& b : parser.Fragment().bonds)
            acyl = acyl || b.kind == 12;
        EXPECT_EQ(acyl, special) << partner;
    }
}

TEST_F(LabelParse, DiazoniumFromAChargeMarkAndIsotopeOnNitro) {
    Source diazonium("N2");
    diazonium.Bonds({1});
    // The plus is not in the text but set as a mark on character 0. It has to end up on the
    // nitrogen that carries the outside bond and leave the terminal one neutral.
    diazonium.marks = {{0, kLabelChargeTag, 1}};
    LabelParserCore a(diazonium);
    ASSERT_EQ(a.GetStatus(), 0);
    ASSERT_EQ(a.Fragment().atoms.size(), 2u);
    EXPECT_EQ(a.Fragment().atoms[0].charge, 1);
    EXPECT_EQ(a.Fragment().atoms[1].charge, 0);

    Source labelled("15NO2", "^^._");
    // The two raised digits come first, so the bond is drawn to character 2, the N. The mass
    // belongs to that N alone and must not carry over to the oxygen after it.
    labelled.Bonds({1}, {2});
    LabelParserCore b(labelled);
    ASSERT_EQ(b.GetStatus(), 0);
    EXPECT_EQ(b.Fragment().atoms[0].isotope, 15);
    EXPECT_EQ(b.Fragment().atoms[1].isotope, 0);
}

TEST_F(LabelParse, SpecialGroupLookup) {
    // PF6 is listed only with its charge, so the bare text finds nothing. NO2- does find the nitro
    // entry, whose own text has no sign.
    EXPECT_EQ(SpecialGroup_Find("PF6"), nullptr);
    ASSERT_NE(SpecialGroup_Find("PF6-"), nullptr);
    ASSERT_NE(SpecialGroup_Find("NO2-"), nullptr);
    EXPECT_EQ(SpecialGroup_Find("NO2-")->Text(), "NO2");
    EXPECT_EQ(SpecialGroup_Find("NNN")->Text(), "NNN");
    // The whole string has to be used up: NO2 at the front is not enough when CH3 follows.
    EXPECT_EQ(SpecialGroup_Find("NO2CH3"), nullptr);
    Source salt("PF6-");
    LabelParserCore parser(salt);
    EXPECT_EQ(parser.GetStatus(), 0);
    EXPECT_EQ(Composition(parser.Fragment()), "P1 F6");
}

TEST_F(LabelParse, SpecialGroupTakesTheLongestSignRun) {
    // The longest pattern text and the longest run of signs and dots a charge and radical count
    // can take: the group still matches there and no longer one character past it.
    const std::string longest =
        "SeCN" + std::string(size_t(kLabelMaxCharge), '-') + std::string(size_t(kLabelMaxCharge), char(0xB7));
    // A match reports the length of the pattern text alone, 4 for SeCN, however many signs follow.
    // One sign too many gives 0 rather than a shorter match, and so does NO2 running on into
    // letters.
    for (const auto& [text, matched] : {std::pair<std::string, int32_t>{longest, 4},
                                        {longest + "-", 0},
                                        {"NO2" + std::string(200, 'H'), 0}}) {
        const std::string faces(text.size(), char(LabelFace::Plain));
        LabelChars chars;
        // LabelChars holds pointers, so both strings must outlive it, and faces needs one entry
        // per character of text.
        chars.text = &text;
        chars.faces = &faces;
        EXPECT_EQ(SpecialGroup_MatchLength(chars, 0, chars.Size()), matched) << text.size();
    }
}

TEST_F(LabelParse, RepeatedBracketBindsItsEndsToFirstAndLastCopy) {
    Source source("(CH2)3", "..._._");
    source.Bonds({1, 1}, {2, 5}); // drawn to other characters; the brackets take them
    LabelParserCore parser(source);
    ASSERT_EQ(parser.GetStatus(), 0);
    const LabelFragment& f = parser.Fragment();
    // Hydrogens are a count on their carbon and not atoms of their own, so (CH2)3 has three atoms,
    // 0 to 2, while its composition still shows H6. The second attachment therefore lands on atom
    // 2.
    ASSERT_EQ(f.atoms.size(), 3u);
    EXPECT_EQ(Composition(f), "C3 H6");
    EXPECT_EQ(OutsideBondTo(f, 0), 0);
    EXPECT_EQ(OutsideBondTo(f, 1), 2);
}

TEST_F(LabelParse, BondsBindToTheirCharactersPastTheTwoHundredFiftySixth) {
    // CH3(CH2)98CH(-)CH3 written out: the bond is drawn to the methine carbon at character 297,
    // the 100th carbon; character 297 - 256 lies in a full methylene group.
    std::string text = "CH3", pattern = ".._";
    for (int i = 0; i < 98; ++i)
        text += "CH2", pattern += ".._";
    text += "CHCH3", pattern += "...._";
    Source source(text, pattern);
    // Characters 0 to 2 are the methyl and 3 to 296 the 98 methylenes, three characters each, so
    // 297 is the C of the methine. Atoms count from 0: methyl 0, methylenes 1 to 98, methine 99.
    source.Bonds({1}, {297});
    LabelParserCore parser(source);
    ASSERT_EQ(parser.GetStatus(), 0);
    const LabelFragment& f = parser.Fragment();
    ASSERT_EQ(f.atoms.size(), 101u);
    EXPECT_EQ(OutsideBondTo(f, 0), 99);
}

TEST_F(LabelParse, LeadingEqualsMakesTheBondDouble) {
    Source source("=O");
    // The bond is handed over as single; the sign in the text raises it to 2. The sign is no atom,
    // and the label still has just this one bond.
    source.Bonds({1});
    LabelParserCore parser(source);
    ASSERT_EQ(parser.GetStatus(), 0);
    ASSERT_EQ(parser.Fragment().bonds.size(), 1u);
    EXPECT_EQ(parser.Fragment().bonds[0].order, 2);
}

TEST_F(LabelParse, HydratesReadRepeatedWater) {
    // The literal breaks after the escape because the 5 would be read as another hex digit.
    for (const std::string text : {"CuSO4\xB7"
                                   "5H2O",
                                   "CuSO4.5H2O"}) {
        // The 5 stands on the line and multiplies the water behind it, while the lowered 4 counts
        // oxygens: 4 + 5 = 9 O and 5 * 2 = 10 H.
        Source source(text, "...._..._.");
        LabelParserCore parser(source);
        parser.GetStatus();
        EXPECT_EQ(Composition(parser.Fragment()), "Cu1 S1 O9 H10") << text;
    }
}

TEST_F(LabelParse, MultipliedUnitsEndAtPlainStops) {
    // A unit ends before a plain space, full stop, digit or dot, except a dot that ends the
    // range, which stays in the unit.
    struct Case {
        std::string text, pattern;
        int32_t status;
        std::string composition;
    } cases[] = {
        {"CuSO4 5H2O", "...._..._.", 0, "Cu1 S1 O9 H10"},
        {"2H2O", ".._.", 0, "O2 H4"},
        {"CH3\xB7", "", 0, "C1 H3"},
        {"CH2(CH2\xB7)", "", 3, ""},
        {"(CH2\xB7)2", "", 0, "C2 H4"},
        {"NaCl\xB7"
         "2H2O",
         "......._.", 0, "Na1 Cl1 O2 H4"},
        {"NaCl 2H2O\xB7", "......_..", 1, ""},
        {"H2O\xB7", "._..", 1, "O1 H2"},
    };
    for (const Case& c : cases) {
        Source source(c.text, c.pattern);
        LabelParserCore parser(source);
        // Status and composition are checked apart because they do not follow from each other:
        // "H2O\xB7" fails with 1 and keeps O1 H2, while "NaCl 2H2O\xB7" fails with the same status
        // and keeps nothing.
        EXPECT_EQ(parser.GetStatus(), c.status) << c.text;
        EXPECT_EQ(Composition(parser.Fragment()), c.composition) << c.text;
    }
}

TEST_F(LabelParse, AcidsAndSaltsWithoutBondsPutTheCationLast) {
    struct Case {
        const char* text;
        const char* pattern;
        bool bond;
        const char* read;
    } cases[] = {{"H2SO4", "._.._", false, "SO4H2"},
                 {"Na2SO4", ".._.._", false, "SO4Na2"},
                 {"H2SO4", "._.._", true, "H2SO4"},
                 {"H2O", "._.", false, "H2O"}};
    for (const Case& c : cases) {
        Source source(c.text, c.pattern);
        if (c.bond) source.Bonds({1});
        LabelParserCore parser(source);
        // Text gives the label in the order it is read, not as typed. A bond keeps the typed order
        // of H2SO4, and water is left alone even without one.
        EXPECT_EQ(parser.Text(), c.read) << c.text;
        if (!c.bond) {
            // Keys maps each character as read back to its typed index. Once the cation has moved
            // to the end the first character read is the S, typed at 2 in H2SO4 and at 3 in
            // Na2SO4; in H2O nothing moves and the key is 0.
            EXPECT_EQ(parser.Keys().front(), std::string(c.text) == "H2O" ? 0
                                             : c.text[0] == 'H'           ? 2
                                                                          : 3)
                << c.text;
        }
    }
}

TEST_F(LabelParse, DotBetweenTwoDoubleBondsIsCarbon) {
    Source source("\xB7");
    // Two double bonds use all four valences of a carbon, so it needs no hydrogens and the status
    // is 0.
    source.Bonds({2, 2});
    LabelParserCore parser(source);
    EXPECT_EQ(parser.Text(), "C");
    EXPECT_EQ(parser.GetStatus(), 0);
}

TEST_F(LabelParse, FormulasCountBracketsAndFractions) {
    struct Case {
        const char* text;
        const char* pattern;
        char decimal;
        std::map<int, double> counts; // atomic number (hydrogens under 1)
    } cases[] = {
        {"CuSO4\xB7"
         "5H2O",
         "...._..._.",
         '.',
         {{29, 1}, {16, 1}, {8, 9}, {1, 10}}},
        {"C((CH2)2)3", "....._._._", '.', {{6, 7}, {1, 12}}},
        {"C2,5H5", ".___._", ',', {{6, 2.5}, {1, 5}}},
    };
    for (const Case& c : cases) {
        Source source(c.text, c.pattern);
        source.decimal = c.decimal;
        LabelParserCore parser(source);
        std::vector<std::pair<LabelAtom, double>> list;
        ASSERT_TRUE(parser.ParseFormula(list)) << c.text;
        std::map<int, double> counts;
        // An element can turn up in several entries, so they are added up. C((CH2)2)3 has 1 + 2 *
        // 3 = 7 carbons; the hydrogens sit on their atom and are scaled by its count, 2 * 6 = 12.
        for (const auto& [atom, n] : list) {
            counts[atom.atomicNumber] += n;
            if (atom.hydrogens) counts[1] += atom.hydrogens * n;
        }
        EXPECT_EQ(counts, c.counts) << c.text;
    }
    Source bad("CH3)");
    LabelParserCore parser(bad);
    // The list starts with an entry in it to show that a failed parse empties it, rather than
    // leaving what the caller had.
    std::vector<std::pair<LabelAtom, double>> list{{LabelAtom{}, 1.0}};
    EXPECT_FALSE(parser.ParseFormula(list));
    EXPECT_TRUE(list.empty());
}

TEST_F(LabelParse, ClassifiesEachKindOfLabel) {
    Nicknames names;
    names.entries = {Chain("Me", 1), Chain("Et", 2)};
    GenericNicknameList generics;
    generics.ReadText("R\nAr\n");
    struct Case {
        const char* text;
        const char* pattern;
        int bonds;
        int kind;
    } cases[] = {
        {"Cl,Br", "", 1, LabelKind::ElementList},
        {"NOT [N,O]", "", 1, LabelKind::ElementList},
        {"OMe,OEt", "", 1, LabelKind::AnonymousAlternativeGroup},
        {"(CH2)1-5", "..._.___", 2, LabelKind::LinkNode},
        {"(CH2)1-5", "..._.___", 1, LabelKind::Unspecified},
        {"Ar", "", 1, LabelKind::GenericNickname},
        {"Et", "", 1, LabelKind::Nickname},
        {"A1", "", 1, LabelKind::NamedAlternativeGroup},
        {"CH3", "", 1, LabelKind::Element},
        {"CH2CH3", "", 1, LabelKind::Fragment},
        {"CH2", "", 1, LabelKind::Element},
        {"Qq", "", 1, LabelKind::Unspecified},
    };
    for (const Case& c : cases) {
        Source source(c.text, c.pattern);
        source.Bonds(std::vector<int32_t>(size_t(c.bonds), 1));
        // Et, Ar and A1 are recognised only through these three lists, so they have to be set
        // before the parser is used.
        source.nicknames = &names;
        source.generics = &generics;
        source.altGroups = {{"A1", 1}};
        LabelParserCore parser(source);
        EXPECT_EQ(parser.Classify(), c.kind) << c.text << " with " << c.bonds;
    }
    int32_t low = 0, high = 0;
    Source link("(CH2)1-5", "..._.___");
    link.Bonds({1, 1});
    EXPECT_TRUE(LabelParserCore(link).RepeatRange(&low, &high));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 5);
    // A comma with nothing behind it makes the text no list at all, length 0. Both outputs may be
    // null when only the length is wanted.
    EXPECT_EQ(AtomListLength("[N,O,]", nullptr, nullptr), 0);
    bool negated = false;
    std::vector<int32_t> elements;
    // The length takes in the word, the space and the brackets, 3 + 1 + 5 = 9; the elements come
    // out as atomic numbers, 7 for N and 8 for O.
    EXPECT_EQ(AtomListLength("NOT [N,O]", &negated, &elements), 9);
    EXPECT_TRUE(negated);
    EXPECT_EQ(elements, (std::vector<int32_t>{7, 8}));
}

TEST_F(LabelParse, RightLabelThatFailsIsReadReversed) {
    Source source("HO2C", ".._.");
    // The bond is drawn to character 3, the C at the right end. Read from the right it becomes the
    // first character, and CO2H then parses with the bond on its carbon.
    source.Bonds({1}, {3});
    source.atomType = 9;
    LabelParserCore parser(source);
    EXPECT_EQ(parser.Classify(), LabelKind::Unspecified);
    EXPECT_EQ(parser.Text(), "CO2H");
    EXPECT_EQ(parser.GetStatus(), 0);
    EXPECT_EQ(Composition(parser.Fragment()), "C1 O2 H1");
}

TEST_F(LabelParse, NicknameExpandsToItsStructure) {
    Nicknames names;
    names.entries = {Chain("Et", 2)};
    Source source("CO2Et");
    source.Bonds({1});
    source.nicknames = &names;
    LabelParserCore parser(source);
    ASSERT_EQ(parser.GetStatus(), 0);
    // Et brings two carbons and five hydrogens, which makes three carbons with the one typed.
    EXPECT_EQ(Composition(parser.Fragment()), "C3 O2 H5");
    // A second bond to a nickname with one attachment point has nowhere to go.
    LabelBuildContext context;
    // A context starts with the valence rules switched off; Reset turns them on, and the refusal
    // below is tested with them on.
    context.Reset();
    LabelGroupShortCut et(context, names.entries[0], nullptr);
    et.AddConnection(nullptr, 1, -1);
    try {
        et.AddConnection(nullptr, 1, -1);
        ADD_FAILURE() << "second bond accepted";
    } catch (const ParseError& e) {
        EXPECT_EQ(e.code, 1);
    }
}

TEST_F(LabelParse, BrokenNicknameDefinitionIsABindingError) {
    Nicknames names;
    NicknameDefinition broken = Chain("Xy", 2);
    // The chain has two atoms, so a link to 40 points far outside it. The definition must end in a
    // status and not in a read past its atoms.
    broken.links[0].second = 40;
    names.entries = {broken};
    Source source("Xy");
    source.Bonds({1});
    source.nicknames = &names;
    LabelParserCore parser(source);
    EXPECT_EQ(parser.GetStatus(), 5);
}

struct ReverseCase {
    const char* text;
    const char* pattern;
    const char* reversed;
    const char* reversedPattern;
};

TEST(LabelReversal, UnitsSwapWithTheirStyles) {
    // Reversal swaps whole units and not letters: t-Bu and Cl stay together, and a bracket keeps
    // its repeat count behind it while the units inside are turned, (CH2)2 to (H2C)2. A list such
    // as NOT [N,O] is a single unit and does not change.
    const ReverseCase cases[] = {
        {"CO2H", "ff_f", "HO2C", nullptr},    {"(CH2)2OH", "..._._..", "HO(H2C)2", ".....__._"},
        {"t-BuO", ".....", "Ot-Bu", nullptr}, {"NOT [N,O]", ".........", "NOT [N,O]", nullptr},
        {"Cl", "..", "Cl", nullptr},
    };
    for (const ReverseCase& c : cases) {
        std::string text = c.text;
        std::vector<TextStyleRun> runs = Styled(c.pattern);
        std::vector<int32_t> keys(text.size());
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = int32_t(i);
        ASSERT_TRUE(ReverseLabel(text, int32_t(text.size()), runs, &keys, false, {}));
        EXPECT_EQ(text, c.reversed) << c.text;
        // After the call keys[i] is the old place of the character now at i. For CO2H turned to
        // HO2C the keys are 3, 1, 2, 0.
        for (size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(text[i], c.text[size_t(keys[i])]) << c.text << " key " << i;
        for (size_t i = 0; i < text.size(); ++i) {
            // The old face is looked up through the key, so this holds only if each character took
            // its style along when it moved.
            const uint8_t before = Styled(c.pattern)[Runs_IndexAt(Styled(c.pattern), keys[i])].face;
            EXPECT_EQ(runs[Runs_IndexAt(runs, int32_t(i))].face, before) << c.text << " face " << i;
        }
    }
}

TEST(GenericNicknames, FileLinesAndLongestNames) {
    GenericNicknameList list;
    list.ReadText("# comment\r\n-- also\r\nAr\taryl\nA;r\n\nR\nA\n");
    // Lines starting with # or -- and empty lines are dropped, a name ends at a tab, and a
    // semicolon inside it is left out, so "A;r" gives a second Ar. Duplicates are kept, in file
    // order.
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"Ar", "Ar", "R", "A"}));
    list.ReadText("R\nA\nAr\n");
    EXPECT_EQ(list.Entries().size(), 3u) << "a new read replaces the list";
    const std::string text = "R12";
    const std::string plain(text.size(), '\0');
    LabelChars chars;
    chars.text = &text;
    chars.faces = &plain;
    LabelAtom atom;
    EXPECT_EQ(GenericNickname_Scan(chars, &list, 0, 3, atom), 3);
    EXPECT_EQ(atom.atomicNumber, 110);
    const std::string later = "CR12";
    const std::string laterFaces(later.size(), '\0');
    // Text and faces are changed together, since faces must match the new length. Behind the C
    // only the R itself matches, 1 character, where R12 at the start of the text took its digits
    // as well.
    chars.text = &later;
    chars.faces = &laterFaces;
    EXPECT_EQ(GenericNickname_Scan(chars, &list, 1, 3, atom), 1);
    // A stands before Ar in the list, so taking the first name that fits would give 1; the longest
    // one wins.
    EXPECT_EQ(list.MatchLength("Ar", 2), 2);
}

TEST_F(LabelParse, AlternativeGroupReferenceIsOnePseudoAtom) {
    Source source("A1");
    source.Bonds({1});
    source.altGroups = {{"A1", 7}};
    LabelParserCore parser(source);
    ASSERT_EQ(parser.GetStatus(), 0);
    ASSERT_EQ(parser.Fragment().atoms.size(), 1u);
    EXPECT_EQ(parser.Fragment().atoms[0].atomicNumber, 111);
    EXPECT_EQ(parser.Fragment().atoms[0].symbol, "A1");
    LabelBuildContext context;
    LabelGroupAltGroup group(context, nullptr, std::string(300, 'x'));
    // Both values start at -1 to show that the call sets them. The range 0 to 99 leaves the number
    // of bonds to the group open.
    int32_t l = -1, h = -1;
    group.FreeValence(l, h);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(h, 99);
    EXPECT_EQ(group.Name().size(), 300u) << "long names are kept whole";
}

// --- Valence rules of the groups ------------------------------------------------------------------

namespace {
std::unique_ptr<LabelGroupElement> Element(LabelBuildContext& context, int z, int hydrogens = 0,
                                           int pairs = 0) {
    LabelGroupElement::Values v;
    v.atomicNumber = z;
    v.hydrogens = hydrogens;
    v.pairMarks = pairs;
    return std::make_unique<LabelGroupElement>(context, v);
}
} // namespace

TEST_F(LabelParse, FreeValencesOfElementsAndSuperGroups) {
    LabelBuildContext off;
    int32_t l = 0, h = 0;
    Element(off, 6, 3)->FreeValence(l, h);
    // With the rules off the range is wide open whatever the atom holds. With them on, the same
    // carbon with three hydrogens has exactly 4 - 3 = 1 left.
    EXPECT_EQ(l, 0);
    EXPECT_EQ(h, 99) << "valence switch off";
    LabelBuildContext on;
    on.Reset();
    Element(on, 6, 3)->FreeValence(l, h);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(h, 1);
    struct Sum {
        std::vector<std::pair<int, int>> children; // element, hydrogens
        // In these rows the free valences of the children are added and the sum decides by parity:
        // N has 3 and leaves 1, C has 4 and leaves 2, CH4 has 0 and leaves 0, and N, O and CH3
        // have 3 + 2 + 1 = 6 and leave 2. Both ends of the range are the same.
        int expected;
    } sums[] = {{{{7, 0}}, 1}, {{{6, 0}}, 2}, {{{6, 4}}, 0}, {{{7, 0}, {8, 0}, {6, 3}}, 2}};
    for (const Sum& s : sums) {
        LabelGroupSuperGroup group(on);
        for (const auto& [z, hc] : s.children)
            group.Append(Element(on, z, hc));
        group.FreeValence(l, h);
        EXPECT_EQ(l, s.expected);
        EXPECT_EQ(h, s.expected);
    }
}

TEST_F(LabelParse, DoubleBondRules) {
    LabelBuildContext on;
    on.Reset();
    auto c = Element(on, 6);
    // The temporary lives until the end of the full expression, so the raw pointer stays valid for
    // the call and must not be kept beyond it.
    EXPECT_TRUE(LabelBond_DoubleAllowed(c.get(), Element(on, 16).get()));
    EXPECT_FALSE(LabelBond_DoubleAllowed(c.get(), Element(on, 16, 1).get())) << "S lowest 1";
    // P and S are refused against Cl, Br, I, Si, Sn and Ge whatever valences are free, and in
    // either order of the arguments.
    for (int p : {15, 16})
        for (int x : {17, 35, 53, 14, 50, 32}) {
            auto a = Element(on, p), b = Element(on, x);
            EXPECT_FALSE(LabelBond_DoubleAllowed(a.get(), b.get())) << p << "=" << x;
            EXPECT_FALSE(LabelBond_DoubleAllowed(b.get(), a.get())) << x << "=" << p;
        }
    EXPECT_TRUE(LabelBond_TripleAllowed(c.get(), Element(on, 7).get()));
    EXPECT_FALSE(LabelBond_TripleAllowed(Element(on, 7).get(), Element(on, 7).get()));
}

TEST_F(LabelParse, ElectronPairMarkFillsTwoValences) {
    LabelBuildContext on;
    on.Reset();
    // Two hydrogens leave carbon two open valences, just what one pair mark needs. CheckValence
    // turns the mark into two radical electrons and uses it up, so the count of marks drops to 0.
    auto carbene = Element(on, 6, 2, 1);
    carbene->CheckValence();
    EXPECT_EQ(carbene->Radical(), 2);
    EXPECT_EQ(carbene->PairMarks(), 0);
    // With three hydrogens a single valence is open and the pair does not fit, so the check has to
    // throw.
    auto methyl = Element(on, 6, 3, 1);
    try {
        methyl->CheckValence();
        ADD_FAILURE() << "one unfilled valence accepted";
    } catch (const ParseError& e) {
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.count, 4);
    }
}

TEST_F(LabelParse, DeepCopyKeepsInnerBondsAndOuterPartners) {
    LabelBuildContext on;
    on.Reset();
    // The oxygen is owned by the test and is no child of the group, so cloning the group must not
    // copy it.
    auto outside = Element(on, 8);
    LabelGroupSuperGroup group(on);
    group.Append(Element(on, 6, 2));
    group.Append(Element(on, 6, 2));
    // Bonds child 0 to child 1. It comes before the outside bond, which makes the inner bond
    // connection 0 and the outer one connection 1; the copy keeps that order.
    group.Connect(0);
    LabelGroupReal* a = group.Children()[0]->AsReal();
    a->AddConnection(outside.get(), 1, -1);
    std::unique_ptr<LabelGroup> copy = group.Clone();
    auto& copied = static_cast<LabelGroupSuperGroup&>(*copy);
    LabelGroupReal* ca = copied.Children()[0]->AsReal();
    LabelGroupReal* cb = copied.Children()[1]->AsReal();
    ASSERT_EQ(ca->Connections().size(), 2u);
    // The inner partner must be the copy's own second child, since a pointer to the original would
    // dangle once that group is gone. The outside partner still points to the same oxygen.
    EXPECT_EQ(ca->Connections()[0].partner, cb);
    EXPECT_EQ(ca->Connections()[1].partner, outside.get());
    EXPECT_NE(ca->FirstAtom(), a->FirstAtom());
}

TEST(LabelValences, MethylWithTwoAndFourValences) {
    kvIsotopeTableHost host;
    // Tin gets the two valences 2 and 4 and carbon the single one 4. Setting force reports that
    // text was supplied.
    host.readIfNewer = [](bool* force, std::string* text) -> int16_t {
        *text = "H\t1\t1.008\t1\t0\t0\n1.007825\t99.98\nC\t6\t12.011\t4\t0\t0\n12\t98.9\n"
                "Sn\t50\t118.71\t( 2 4 )\t0\t0\n119.9\t32.6\n";
        *force = true;
        return 0;
    };
    Elements_SetHost(host);
    Elements_Clear();
    ASSERT_EQ(Elements_Load(), 0);
    LabelBuildContext on;
    on.Reset();
    for (int z : {6, 50}) {
        int32_t l = 0, h = 0;
        // Three hydrogens are more than tin's lower valence of 2 can hold, so 4 applies and 4 - 3
        // = 1 is left, the same as for carbon.
        Element(on, z, 3)->FreeValence(l, h);
        EXPECT_EQ(l, 1) << z;
        EXPECT_EQ(h, 1) << z;
    }
    // The element table and its host are global, so both are put back for the tests that follow.
    Elements_Clear();
    Elements_SetHost(kvIsotopeTableHost{});
}

TEST(GenericNicknames, FileIsReadWhenItChanged) {
    // Static variables can be used in the lambda without a capture, so the test steers the reader
    // by changing them between loads.
    static std::string file;
    static bool changed = true;
    static int16_t failure = 0;
    Labels_SetGenericNicknameReader([](bool* force, std::string* text) -> int16_t {
        if (failure) return failure;
        // force works both ways: set on entry it demands a read, and set on return it says that
        // text was filled in. When nothing changed it is left alone and the caller keeps its list.
        if (*force || changed) *text = file, *force = true, changed = false;
        return 0;
    });
    file = "R\nX\n";
    ASSERT_EQ(Labels_LoadDefinitions(), 0);
    EXPECT_EQ(Labels_GenericNicknames().Entries().size(), 2u);
    file = "Ar\n";
    ASSERT_EQ(Labels_LoadDefinitions(), 0);
    EXPECT_EQ(Labels_GenericNicknames().Entries().size(), 2u) << "unchanged file: not read";
    changed = true;
    ASSERT_EQ(Labels_LoadDefinitions(), 0);
    EXPECT_EQ(Labels_GenericNicknames().Entries(), std::vector<std::string>{"Ar"})
        << "replaced, not appended";
    // A failing read passes its code on and leaves the list from the last good read in place.
    failure = -43;
    changed = true;
    EXPECT_EQ(Labels_LoadDefinitions(), -43);
    EXPECT_EQ(Labels_GenericNicknames().Entries(), std::vector<std::string>{"Ar"});
    // Reader and list are shared by the whole process and have to be cleared for later tests.
    Labels_SetGenericNicknameReader(nullptr);
    Labels_GenericNicknames().Clear();
}

TEST(LabelReversal, SuperscriptLettersAfterASymbolEndTheUnit) {
    std::string text = "R0\xAE\xAE\xAE";
    std::vector<TextStyleRun> runs = Styled(".^^^^");
    // The raised characters after the R belong to it, so the unit takes in all 5 and there is
    // nothing to swap. The reversal still succeeds, here with a null pointer for the keys.
    EXPECT_EQ(NextUnitLength(text, 0, 5, runs, false, {}), 5);
    EXPECT_TRUE(ReverseLabel(text, 5, runs, nullptr, false, {}));
}

namespace {

std::vector<TextStyleRun> FormulaRun() {
    TextStyleRun run;
    run.face = TextFace::Formula;
    return {run};
}

} // namespace

// A label typed on the left of its atom reads towards the atom: it is kept with its units in
// reading order from the atom, which the layout turns round again. One that cannot be read so,
// or is already stored as it reads, stays as typed.
TEST_F(LabelParse, LabelTypedOnTheLeftIsKeptReadingFromItsAtom) {
    Nicknames nicknames;
    // Me and Et have to be known as names to be moved as units; MeO is then turned to OMe.
    nicknames.entries = {Chain("Me", 1), Chain("Et", 2)};
    const LabelUnitNames names{&nicknames, nullptr, nullptr};
    const struct {
        const char* typed;
        const char* stored; // "" stays as typed
    } cases[] = {
        {"HO2C", "CO2H"}, {"MeO", "OMe"}, {"EtO", "OEt"}, {"Me2N", "NMe2"}, {"F3C", "CF3"}, {"NC", "CN"},
        {"CO2H", ""},     {"OMe", ""},    {"NMe2", ""},   {"NH2", ""},      {"HO", ""},    {"H2N", ""},
        {"OH", ""},       {"Cl", ""},     {"CF3", ""},    {"CO2Me", ""},    {"CN", ""},
    };
    for (const auto& c : cases) {
        std::string stored;
        std::vector<TextStyleRun> runs;
        const bool changed = Label_StoredFromLeftHand(c.typed, FormulaRun(), {1}, names, stored, runs);
        EXPECT_EQ(changed ? stored : std::string(), c.stored) << c.typed;
        // A label kept as typed has no stored form to parse, so only the turned ones go on to the
        // parser.
        if (!changed) continue;
        Source source(stored);
        source.runs = runs;
        // The stored form begins with the character next to the atom, so the bond goes to 0: HO2C
        // is kept as CO2H with its C in front. The runs are taken from the same call, as the
        // styles moved too.
        source.Bonds({1}, {0});
        source.nicknames = &nicknames;
        LabelParserCore parser(source);
        EXPECT_EQ(parser.GetStatus(), 0) << c.typed;
    }
}

// A chain label is read as a chain however long it is: each group bonds to the one before it,
// the halogen at an end included, and nothing bonds twice.
TEST_F(LabelParse, LongChainLabelsBondEachGroupToTheNext) {
    struct Case {
        std::string head, unit, tail;
    } cases[] = {{"Cl", "CH2", "CH3"}, {"CH3", "CH2", "Br"}, {"HO", "CH2", "OH"}, {"CH3", "CH2", "CH3"}};
    for (const Case& c : cases)
        for (int n : {1, 12, 400}) {
            const std::string text = c.head + Repeat(c.unit, n) + c.tail;
            Source source(text);
            LabelParserCore parser(source);
            ASSERT_EQ(parser.GetStatus(), 0) << text;
            const LabelFragment& f = parser.Fragment();
            // Head, n units and tail make n + 2 atoms and n + 1 bonds, 402 and 401 for the longest
            // label, which is what an unbranched chain without rings has.
            ASSERT_EQ(f.atoms.size(), size_t(n + 2)) << text;
            ASSERT_EQ(f.bonds.size(), size_t(n + 1)) << text;
            for (size_t i = 0; i < f.bonds.size(); ++i) {
                const LabelBond& b = f.bonds[i];
                // Bond i must join atoms i and i + 1. Either end may be stored first, hence the
                // smaller and the larger are compared.
                EXPECT_EQ(std::min(b.first, b.second), int(i)) << text << " bond " << i;
                EXPECT_EQ(std::max(b.first, b.second), int(i) + 1) << text << " bond " << i;
                EXPECT_EQ(b.order, 1) << text << " bond " << i;
            }
        }
}

// The hydrogens the label of a bonded atom is rewritten to when its bonds change. An atom of the
// second row cannot go past its octet, so nitrogen's valence of five is never reached by adding
// hydrogens: four bonds leave "N" bare (and in error), three leave "NH" as "N"; a valence of five
// reached by bonds alone (N(=O)=O as drawn) is accepted, and phosphorus still gets its hydrogen.
TEST_F(LabelParse, HydrogensOfARelabelledAtomStayWithinTheOctet) {
    struct Case {
        const char* text;
        std::vector<int32_t> bonds;
        int32_t status, hydrogens;
    } const cases[] = {
        {"N", {1, 1, 1, 1}, 1, 0},   {"H2N", {1, 1, 1, 1}, 1, 0}, {"NH2", {1, 1, 1, 1}, 1, 0},
        {"NH", {1, 1, 1}, 1, 0},     {"N", {1, 1, 2}, 1, 0},      {"N", {1, 1}, 1, 1},
        {"NH2", {1, 1}, 1, 1},       {"O", {1, 1, 1}, 1, 0},      {"P", {1, 1, 1, 1}, 1, 1},
        {"N", {2, 2, 1}, 0, 0},      {"NH", {1, 1, 1, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        // A dot for each character sets the styles by hand, in place of the formula face that an
        // empty pattern stands for.
        Source source(c.text, std::string(std::strlen(c.text), '.'));
        source.Bonds(c.bonds);
        LabelParserCore parser(source);
        EXPECT_EQ(parser.GetStatus(), c.status) << c.text << " with " << c.bonds.size() << " bonds";
        // A label whose valences already work out needs no new hydrogen count, so only status 1
        // goes on: NH with four bonds reaches 4 + 1 = 5 and stops here.
        if (c.status != 1) continue;
        LabelAtom token;
        // Starts at -1, which no case expects, so a call that sets nothing fails. N with two
        // single bonds gets 3 - 2 = 1, whether it was typed as N or as NH2.
        int32_t hydrogens = -1;
        parser.HydrogenFixPosition(token, hydrogens);
        EXPECT_EQ(hydrogens, c.hydrogens) << c.text << " with " << c.bonds.size() << " bonds";
    }
}
