// Chains: which atoms form them, their order, and the side of every turn.
#include "layout/ChainOrganizer.h"

#include "layout/tests/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using sdgtest::Layout;

namespace {

// Finds the chains of the molecule's only fragment.
const ChainOrganizer& ChainsOf(Layout& layout) {
    // BeginFragment must come first, since it sets the fragment's atoms and bonds. The returned
    // reference points into the layout, so the layout has to outlive it.
    sdgtest::BeginFragment(*layout, 0);
    layout->FindChains();
    return *layout->m_chains;
}

// Drops the entries of the two end atoms, where the chain makes no turn. The list needs at least
// two entries; with fewer the iterators would cross.
std::vector<int32_t> Interior(const std::vector<int32_t>& turns) {
    return std::vector<int32_t>(turns.begin() + 1, turns.end() - 1);
}

// Relies on opposite turns being negatives of each other: 1, -1, 1 passes, while 1, 1 and anything
// with a 0 fail. An empty list passes, so callers check the chain's atoms or count separately.
bool Alternates(const std::vector<int32_t>& turns) {
    for (size_t k = 0; k < turns.size(); ++k) {
        if (turns[k] == 0 || (k > 0 && turns[k] != -turns[k - 1])) return false;
    }
    return true;
}

} // namespace

TEST(Chains, HexylDrawnFromScratchAlternates) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCCCCc1ccccc1");
    Layout layout(*m, kDeNovo);
    const ChainOrganizer& chains = ChainsOf(layout);
    ASSERT_EQ(chains.Count(), 1);
    const Chain& chain = chains.At(0);
    EXPECT_FALSE(chain.mf_isAbsolute);
    EXPECT_EQ(chain.atoms, (std::vector<int16_t>{0, 1, 2, 3, 4, 5})) << "the benzylic atom is an end";
    // Without a drawing either starting side is acceptable, so only the alternation is checked,
    // not the sign.
    EXPECT_TRUE(Alternates(Interior(chain.turns)));
    EXPECT_EQ(chain.drawnTurns, std::vector<int32_t>(6, 0)) << "no drawing to read";
    EXPECT_EQ(chains.ChainCoreAtoms().ToText(), "1-4");
    EXPECT_EQ(chains.TerminalCoreAtoms().ToText(), "1,4");
    EXPECT_EQ(chains.ChainEndAtoms().ToText(), "0,5");

    ChainPacket packet;
    // Atom 2 lies between atoms 1 and 3. On a left turn the clockwise neighbour is the next atom,
    // 3; on a right turn the two swap. The test accepts both because the starting side is left
    // open.
    ASSERT_TRUE(chains.GetPacket(2, packet));
    EXPECT_EQ(packet.turn, chain.turns[2]);
    EXPECT_EQ(packet.clockwise, packet.turn == Chain::kLeft ? 3 : 1);
    EXPECT_EQ(packet.counterClockwise, packet.turn == Chain::kLeft ? 1 : 3);
    EXPECT_FALSE(chains.GetPacket(6, packet)) << "a ring atom";
}

TEST(Chains, ZigZagsKeepTheDrawnSense) {
    // Both mirror images are tried, because a fixed default side would match one of them by
    // chance.
    for (double sign : {1.0, -1.0}) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCCCCC");
        sdgtest::SetPositions(*m, sdgtest::ZigZag(7, sign));
        Layout layout(*m, kTidy);
        const ChainOrganizer& chains = ChainsOf(layout);
        ASSERT_EQ(chains.Count(), 1) << sign;
        const Chain& chain = chains.At(0);
        EXPECT_TRUE(chain.mf_isAbsolute);
        EXPECT_TRUE(Alternates(Interior(chain.turns))) << sign;
        EXPECT_EQ(chain.turns, chain.drawnTurns) << "turns read from the drawing";
        // Rising first bond: the chain turns right at atom 1.
        EXPECT_EQ(chain.turns[1], sign > 0 ? Chain::kRight : Chain::kLeft) << sign;
    }
}

TEST(Chains, RelativeChainFollowsTheDrawing) {
    for (double sign : {1.0, -1.0}) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCCCCC");
        sdgtest::SetPositions(*m, sdgtest::ZigZag(7, sign));
        // Mode 0 instead of kTidy leaves the chain relative, yet its turns must still end up equal
        // to the drawn ones.
        Layout layout(*m, 0);
        const Chain& chain = ChainsOf(layout).At(0);
        EXPECT_FALSE(chain.mf_isAbsolute);
        EXPECT_EQ(chain.turns, chain.drawnTurns) << "a relative chain flipped to match, sign " << sign;
    }
}

// Each case names one atom that must stay out of the chains, in a molecule with enough other
// carbons to form one.
TEST(Chains, AtomsThatNeverJoinAChain) {
    struct Case {
        const char* name;
        const char* smiles;
        int16_t atom;
    } const cases[] = {
        {"tert-butyl centre", "CC(C)(C)CCCC", 1}, {"trifluoromethyl carbon", "FC(F)(F)CCCC", 1},
        {"allene centre", "CCC=C=CCC", 3},        {"alkyne atom", "CCC#CCCC", 2},
        {"alkyne atom", "CCC#CCCC", 3},           {"ring atom", "C1CCCCC1CCCC", 5},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles(c.smiles);
        Layout layout(*m, kDeNovo);
        const ChainOrganizer& chains = ChainsOf(layout);
        EXPECT_FALSE(chains.IsChainAtom(c.atom)) << c.name;
        // Without this check the case would also pass if no chain had been found at all.
        EXPECT_FALSE(chains.ChainCoreAtoms().IsEmpty()) << c.name << ": the rest still forms a chain";
    }
}

TEST(Chains, TheLongestBranchContinuesTheChain) {
    // CCCC(CCCC)CC drawn with 120 degrees everywhere: atom 3 branches into
    // 4-5-6-7 (long) and 8-9 (short).
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCC(CCCC)CC");
    // The zig-zag places atoms 0 to 7. Atom 3 is an upper one at y = 0.5, with its neighbours
    // below it on both sides, so atom 8 goes straight up and atom 9 one unit further at 120
    // degrees.
    std::vector<kvPoint2> xy = sdgtest::ZigZag(8);
    xy.push_back({xy[3].x, xy[3].y + 1.0});
    xy.push_back({xy[3].x + std::sqrt(3.0) / 2, xy[3].y + 1.5});
    sdgtest::SetPositions(*m, xy);
    Layout layout(*m, kPreserveChainStyle);
    const ChainOrganizer& chains = ChainsOf(layout);
    ASSERT_EQ(chains.Count(), 2);
    EXPECT_EQ(chains.At(0).atoms, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Atom 3 is inside the first chain and also the end of the second: chains may share an atom as
    // long as it is interior to only one of them.
    EXPECT_EQ(chains.At(1).atoms, (std::vector<int16_t>{3, 8, 9})) << "the short branch on its own";
    EXPECT_EQ(chains.ChainOf(8), 1);
}

TEST(Chains, EveryCoreAtomOfAHeavilyBranchedCombLiesInOneChain) {
    // A zig-zag backbone of 200 atoms whose upper atoms each carry a two-atom
    // tooth at 120 degrees: far more nested branches than the chain search follows.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C");
    // Atom 0 comes from the one-atom molecule, so the loop below starts at 1 and bonds each new
    // atom to the one before it.
    m->SetAtomPos(0, {0, 0});
    const std::vector<kvPoint2> spine = sdgtest::ZigZag(200);
    for (size_t i = 1; i < spine.size(); ++i) {
        const int16_t a = m->AddAtom(kvAtom::Create(6, spine[i].x, spine[i].y));
        m->AddBond(kvBond_New(int16_t(a - 1), a, 1));
    }
    // Odd atoms are the upper ones. The bound leaves out atom 199, the end of the spine, so the
    // teeth sit on atoms 1, 3, up to 197, which makes 99 of them.
    for (int16_t i = 1; i + 1 < 200; i += 2) {
        const kvPoint2 p = m->AtomPos(i);
        const int16_t t1 = m->AddAtom(kvAtom::Create(6, p.x, p.y + 1.0));
        const int16_t t2 = m->AddAtom(kvAtom::Create(6, p.x + std::sqrt(3.0) / 2, p.y + 1.5));
        m->AddBond(kvBond_New(i, t1, 1));
        m->AddBond(kvBond_New(t1, t2, 1));
    }
    Layout layout(*m, kPreserveChainStyle);
    const ChainOrganizer& chains = ChainsOf(layout);
    kvSet seen(m->GetNA());
    int members = 0;
    for (int c = 0; c < chains.Count(); ++c) {
        const std::vector<int16_t>& atoms = chains.At(c).atoms;
        // End atoms are skipped because another chain may hold them too. Writing k + 1 < size()
        // also keeps an empty chain from wrapping the unsigned size below zero.
        for (size_t k = 1; k + 1 < atoms.size(); ++k) {
            EXPECT_FALSE(seen.Contains(atoms[k])) << "atom " << atoms[k] << " in two chains";
            seen.Add(atoms[k]);
            ++members;
        }
    }
    // The equal sets show that no core atom is missed, and the equal counts that none is taken
    // twice.
    EXPECT_EQ(seen, chains.ChainCoreAtoms());
    EXPECT_EQ(members, chains.ChainCoreAtoms().Count());
    // Guards against a search that gives up early: 198 inner spine atoms and 99 inner tooth atoms,
    // 297 in all, have more than one bond.
    EXPECT_GT(members, 250);
}

TEST(Chains, ChainEndsPreferRingAtoms) {
    // Atom 3 starts the chain 3-5-6-7 and has a ring atom (2) and a methyl
    // (4) beside it, all at 120 degrees.
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CC1C(C)CCCC");
    sdgtest::SetPositions(*m, {{-1.5, 1.2},
                               {-0.6, 1.45},
                               {-0.866, 0.5},
                               {0, 0},
                               {0, -1},
                               {0.866, 0.5},
                               {1.732, 0},
                               {2.598, 0.5},
                               {3.464, 0}});
    Layout layout(*m, kPreserveChainStyle);
    const ChainOrganizer& chains = ChainsOf(layout);
    ASSERT_EQ(chains.Count(), 1);
    // Atoms 2 and 4 could both stand before atom 3 as the chain's end; the ring atom is taken and
    // the methyl left out.
    EXPECT_EQ(chains.At(0).atoms, (std::vector<int16_t>{2, 3, 5, 6, 7, 8}));
}

TEST(Chains, MirroringNegatesTurnsAndIgnoredChainsAreNotBuilt) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCCCCC");
    sdgtest::SetPositions(*m, sdgtest::ZigZag(7));
    Layout layout(*m, kTidy);
    ChainsOf(layout);
    // A copy, not a reference, because Reflect changes the turns in place and the old values are
    // compared afterwards.
    const std::vector<int32_t> before = layout->m_chains->At(0).turns;
    // Must follow ChainsOf, whose BeginFragment empties this set. Here the whole chain counts as
    // placed before part of it is mirrored.
    layout->m_asAlreadyPlaced_F = kvSet("0-6");
    layout->Reflect(kvSet("4-6"), layout->MirrorLineOfBond(3), true, true, true, false);
    const std::vector<int32_t>& after = layout->m_chains->At(0).turns;
    // Only atoms 4-6 are passed to Reflect, yet the turns at all inner atoms, 1 to 5, are expected
    // to change sign.
    for (size_t k = 1; k + 1 < after.size(); ++k)
        EXPECT_EQ(after[k], -before[k]) << "entry " << k << ": every atom reached through placed atoms";

    Layout ignored(*m, kIgnoreChains);
    // ChainsOf dereferences m_chains, so FindChains has to leave an organizer there even when
    // chains are ignored; it just holds none.
    EXPECT_EQ(ChainsOf(ignored).Count(), 0);
}
