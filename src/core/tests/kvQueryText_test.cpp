/*
 * Checks the text that codes, flags, query atoms and query bonds are turned into, comparing whole
 * strings so that spacing and punctuation count too. Most tests walk a table of cases and print
 * the failing one; the atom and bond tables hold a long and a short wording, picked by the bool
 * argument of kvQueryAtomText and kvQueryBondText. Element symbols need a filled periodic table,
 * which is why the atom test runs on a fixture that loads it when empty. The last test goes the
 * other way, from text back to a reaction centre mark.
 */
#include "core/kvFlagTexts.h"
#include "core/kvPeriodicTable.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"
#include "core/kvQueryText.h"
#include "core/kvReaction.h"

#include <gtest/gtest.h>

namespace {

TEST(kvQueryText, CharacterForms) {
    struct Case {
        const char* name;
        char got;
        char want;
    };
    // Reversal turns order 5 from > to < but leaves order 2 as =. Codes outside the known range
    // give ?, except that kvRadicalChar is expected to give 3 for -1 and 7 as well.
    const Case cases[] = {
        {"order 5 reversed", kvBondOrderChar(5, true), '<'},
        {"order 5", kvBondOrderChar(5, false), '>'},
        {"order 2 reversed", kvBondOrderChar(2, true), '='},
        {"order 0", kvBondOrderChar(0), 'W'},
        {"order 7", kvBondOrderChar(7), 'F'},
        {"order 8", kvBondOrderChar(8), '?'},
        {"order -1", kvBondOrderChar(-1), '?'},
        {"radical 3", kvRadicalChar(3), '3'},
        {"radical 7", kvRadicalChar(7), '3'},
        {"radical -1", kvRadicalChar(-1), '3'},
        {"radical 1", kvRadicalChar(1), '*'},
        {"mstster 4", kvMstSterChar(4), 'X'},
        {"mstster 7", kvMstSterChar(7), '?'},
        {"extster 3", kvExtSterChar(3), '~'},
        {"extster 4", kvExtSterChar(4), '?'},
        {"gstereo 1 reversed", kvGStereoChar(1, true), 'u'},
        {"gstereo 2 reversed", kvGStereoChar(2, true), 'd'},
        {"gstereo 6 reversed", kvGStereoChar(6, true), 'w'},
        {"gstereo 3 reversed", kvGStereoChar(3, true), '~'},
        {"gstereo 4 reversed", kvGStereoChar(4, true), 'H'},
        {"gstereo 0", kvGStereoChar(0), ' '},
        {"gstereo 9", kvGStereoChar(9), '/'},
        {"gstereo 10", kvGStereoChar(10), '?'},
        {"gstereo -1", kvGStereoChar(-1), '?'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(kvQueryText, WordForms) {
    struct Case {
        const char* name;
        std::string got;
        const char* want;
    };
    // A charge of -1 is a bare sign, a positive 2 carries no plus, and 4094 and 4095 are codes
    // shown as letters, not numbers. An unknown mark keeps its number in the text, so 8 can still
    // be told apart.
    const Case cases[] = {
        {"dative", kvBondOrderName(5, false), "Dative>"},
        {"dative reversed", kvBondOrderName(5, true), "Dative<"},
        {"any", kvBondOrderName(0), "Any"},
        {"order 9", kvBondOrderName(9), "?"},
        {"charge 0", kvChargeText(0), " "},
        {"charge -1", kvChargeText(-1), "-"},
        {"charge 2", kvChargeText(2), "2"},
        {"charge -2", kvChargeText(-2), "-2"},
        {"charge 4094", kvChargeText(4094), "F"},
        {"charge 4095", kvChargeText(4095), "W"},
        {"subst 2", kvSubstModeName(2), "Free Sites"},
        {"subst 4", kvSubstModeName(4), "?"},
        {"mark 5", kvRxnCenterMarkName(5), "made/br/chgd (query)"},
        {"mark 8", kvRxnCenterMarkName(8), "<RxnCenterTypes 8>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(kvQueryText, CentreOriginFollowsMoleculeFlags) {
    kvReaction rxn;
    const char* const want[] = {"Externally supplied", "Osw-generated", "Synthesized", "???"};
    // Runs one past the last origin that has a wording, so 3 has to reach the fallback text.
    for (int origin = 0; origin < 4; ++origin) {
        rxn.SetRCOrigin(origin);
        EXPECT_EQ(kvRxnCenterOriginText(rxn), want[origin]) << "origin " << origin;
    }
}

class kvQueryAtomTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    }
};

TEST_F(kvQueryAtomTextTest, EachPieceInBothForms) {
    struct Case {
        const char* name;
        void (*setUp)(kvQueryAtom&);
        const char* longForm;
        const char* shortForm;
    };
    const Case cases[] = {
        {"element list",
         [](kvQueryAtom& a) {
             a.SetType(kvType_ElementList);
             a.GetTypes().Add(6);
             a.GetTypes().Add(7);
         },
         "<Elms = [C,N]>", "<E [C,N]>"},
        {"ring bonds 2-2",
         [](kvQueryAtom& a) {
             a.SetRingBondRange({2, 2});
         },
         "<Ring bond count = 2-2(simple ring)>", "<R2-2>"},
        {"ring bonds 3-3",
         [](kvQueryAtom& a) {
             a.SetRingBondRange({3, 3});
         },
         "<Ring bond count = 3-3(fusion)>", "<R3-3>"},
        {"ring bonds 1-3",
         [](kvQueryAtom& a) {
             a.SetRingBondRange({1, 3});
         },
         "<Ring bond count = 1-3>", "<R1-3>"},
        {"ring bonds 5-5",
         [](kvQueryAtom& a) {
             a.SetRingBondRange({5, 5});
         },
         "<Ring bond count = 5-5>", "<R5-5>"},
        {"aromatic", [](kvQueryAtom& a) { a.SetUnsaturation(4); }, "<Unsat = Arom>", "<Unsat Arom>"},
        {"bad unsaturation", [](kvQueryAtom& a) { a.SetUnsaturation(9); }, "<Unsat = ??\?>", "<Unsat ??\?>"},
        {"hydrogens",
         [](kvQueryAtom& a) {
             a.SetHCountRange({0, 1});
         },
         "<Impl_H range = 0-1>", "<Impl_H 0-1>"},
        {"substituents exact",
         [](kvQueryAtom& a) {
             a.SetSubCountRange({1, 3});
             a.SetSubCountMode(1);
         },
         "<Substit count = 1-3/Exact>", "<#Sub= 1-3/Exact>"},
        {"substituents no mode",
         [](kvQueryAtom& a) {
             a.SetSubCountRange({1, 3});
         },
         "<Substit count = 1-3>", "<#Sub= 1-3>"},
        {"nothing set", [](kvQueryAtom& a) { a.SetType(6); }, "", ""},
        {"pieces in order",
         [](kvQueryAtom& a) {
             // Set in the reverse of the output order, to show that the text follows its own fixed
             // order and not that of the calls.
             a.SetSubCountRange({0, 2});
             a.SetHCountRange({1, 1});
             a.SetUnsaturation(1);
             a.SetRingBondRange({0, 0});
         },
         "<Ring bond count = 0-0(any ring)><Unsat = sat><Impl_H range = 1-1><Substit count = 0-2>",
         "<R0-0><Unsat sat><Impl_H 1-1><#Sub= 0-2>"},
    };
    for (const Case& c : cases) {
        // A new atom for each case keeps settings from leaking into the next; its plain type 6
        // adds no text of its own.
        kvQueryAtom atom(6, 0, 0);
        c.setUp(atom);
        EXPECT_EQ(kvQueryAtomText(atom, false), c.longForm) << c.name;
        EXPECT_EQ(kvQueryAtomText(atom, true), c.shortForm) << c.name;
    }
}

TEST(kvQueryBondText, OrdersAndTopology) {
    struct Case {
        const char* name;
        int order;
        std::vector<int> orders;
        int topology;
        const char* longForm;
        const char* shortForm;
    };
    // Orders 1 and 2 add no text, so a double bond in a ring shows just its topology; order 0 and
    // the list of order 7 go in braces. The list {6, 1, 2} comes out as 1, 2, 6, by value and not
    // in the order added.
    const Case cases[] = {
        {"flex list in ring", 7, {6, 1, 2}, 1, "{-=Deloc} <topology = Ring>", "{-=~} <Ring>"},
        {"any in chain", 0, {}, 2, "{Any} <topology = Chain>", "{W} <Chain>"},
        {"double in ring", 2, {}, 1, "<topology = Ring>", "<Ring>"},
        {"bad topology", 0, {}, 5, "{Any} <topology = ?\?>", "{W} <?\?>"},
        {"plain single", 1, {}, 0, "", ""},
        {"empty flex list", 7, {}, 0, "{}", "{}"},
    };
    for (const Case& c : cases) {
        kvQueryBond bond(0, 1, c.order);
        for (int o : c.orders)
            bond.GetOrders().Add(o);
        bond.SetTopology(c.topology);
        EXPECT_EQ(kvQueryBondText(bond, false), c.longForm) << c.name;
        EXPECT_EQ(kvQueryBondText(bond, true), c.shortForm) << c.name;
    }
}

TEST(kvFlagTexts, FlagWords) {
    struct Case {
        const char* name;
        std::string got;
        const char* want;
    };
    // The MstSter code is a small number shifted into place inside the flag word. Code 4 prints
    // nothing, so cases use it to keep MstSter out of the expected text.
    const uint32_t mst1 = 1u << kvAtomFlag::MstSterShift;
    const uint32_t mst4 = 4u << kvAtomFlag::MstSterShift;
    // The origin of the reaction centre is printed even when no bit is set, as RC_Extern for 0, so
    // it is a coded value and not a plain flag. An unknown bit is shown in decimal: 0x10000 as
    // 65536.
    const Case cases[] = {
        {"mol 0x0405", kvMolFlagsText(0x0405), "ContainsQuery,IsFragment,RC_Osw"},
        {"mol 0", kvMolFlagsText(0), "RC_Extern"},
        {"mol synth", kvMolFlagsText(0x0840), "IsReaction,RC_Synth"},
        {"mol unknown bit", kvMolFlagsText(0x10000), "<mol flags 65536>,RC_Extern"},
        {"atom P1", kvAtomFlagsText(0x1 | mst1), "MstRing,MstSter=P1"},
        {"atom unperceived", kvAtomFlagsText(0x1 | mst4), "MstRing"},
        {"atom ext only", kvAtomFlagsText(mst4 | (2u << kvAtomFlag::ExtSterShift)), "ExtSter=P2"},
        {"atom both",
         kvAtomFlagsText(0x400 | (3u << kvAtomFlag::MstSterShift) | (1u << kvAtomFlag::ExtSterShift)),
         "EWG,MstSter=<unspecified>,ExtSter=P1"},
        {"bond aliph", kvBondFlagsText(0x800 | (4u << kvBondFlag::MstSterShift)), "Aliph_21"},
        {"bond ext",
         kvBondFlagsText(0x80 | (4u << kvBondFlag::MstSterShift) | (3u << kvBondFlag::ExtSterShift)),
         "Colored,ExtSter=<unspecified>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(kvFlagTexts, CentreMarkFromText) {
    struct Case {
        const char* text;
        int want;
    };
    // Matching is case-sensitive and accepts a shortened wording such as unm or not m, but m alone
    // gives 0. The text made/br stays at 2, while the full wording of mark 5, as
    // kvRxnCenterMarkName writes it, gives 5.
    const Case cases[] = {
        {"made", 2}, {"m", 0},       {"made/br", 2}, {"made/br/chgd (query)", 5}, {"unm", 7}, {"Made", 0},
        {"", 0},     {"nothing", 0}, {"not m", 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvRxnCenterMarkFromText(c.text), c.want) << '"' << c.text << '"';
}

} // namespace
