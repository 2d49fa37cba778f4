// Reactions: roles, separators and stages, component molecules, compaction
// of the component sets, copying, the reaction dump and validation with repair.
#include "core/kvReaction.h"

#include "core/kvLog.h"
#include "core/kvPeriodicTable.h"
#include "core/kvSuperatom.h"
#include "core/kvValidate.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds small reactions out of carbon chains, one chain per component. Atoms and bonds are
// numbered in the order they are added, and the tests' expected indices rest on that: lengths {2,
// 3} give atoms 0-1 and 2-4, with bond 0 inside the first chain and bonds 1 and 2 inside the
// second.
class kvReactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (kvPeriodicTable::Instance().Count() != 103) kvPeriodicTable::Instance().LoadBuiltIn();
    }
    void TearDown() override { delete m_err; }

    // A molecule of chains, one per length, each chain's atoms bonded in a
    // row; the atom sets of the chains (sized to the atom count) in sets.
    static kvMolecule Chains(std::initializer_list<int> lengths, kvSetArray& sets) {
        kvMolecule mol;
        std::vector<std::vector<int16_t>> members;
        for (int n : lengths) {
            members.emplace_back();
            for (int i = 0; i < n; ++i) {
                // members.size() already counts the new chain, so it serves as a y that starts at
                // 1 and sets each chain on its own row; x is the index of the atom.
                const int16_t a = mol.AddAtom(kvAtom::Create(kvType_Carbon, mol.GetNA(), members.size()));
                if (i > 0) mol.AddBond(kvBond_New(static_cast<int16_t>(a - 1), a, 1));
                members.back().push_back(a);
            }
        }
        // The sets can be made only now, because their width is the final atom count.
        sets = kvSetArray(int(members.size()), mol.GetNA());
        for (size_t c = 0; c < members.size(); ++c)
            for (int16_t a : members[c])
                sets.At(int(c)).Add(a);
        return mol;
    }

    static std::unique_ptr<kvReaction> Reaction(std::initializer_list<int> lengths,
                                                std::vector<uint8_t> roles) {
        kvSetArray sets;
        const kvMolecule mol = Chains(lengths, sets);
        return std::make_unique<kvReaction>(mol, int(roles.size()), roles, sets);
    }

    static kvSet Members(std::initializer_list<int> list) {
        kvSet s;
        for (int m : list)
            s.Add(m);
        return s;
    }

    // Owned by the fixture and freed in TearDown; a test that passes it to Validate twice must
    // delete and clear it in between, or the first error is lost.
    kvErr* m_err = nullptr;
};

TEST_F(kvReactionTest, SeparatorsStagesAndSides) {
    // A + B -> C
    auto rxn = Reaction({2, 2, 3},
                        {kvRxnRole::Reactant, kvRxnRole::Reactant | kvRxnRole::Joined, kvRxnRole::Product});
    const int expected[] = {kvRxnSep_None, kvRxnSep_Plus, kvRxnSep_Arrow, kvRxnSep_None};
    // Index 3 is one past the last component and asks for what follows it.
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(rxn->SeparatorBefore(i), expected[i]) << "before " << i;
    rxn->BuildStages();
    // A stage is a pair of first and last component, both inclusive; Joined keeps component 1 in
    // the stage of component 0.
    EXPECT_EQ(rxn->Stages(), (std::vector<kvReaction::Stage>{{0, 1}, {2, 2}}));
    EXPECT_EQ(rxn->StageOf(1), 0);
    EXPECT_EQ(rxn->StageOf(2), 1);
    EXPECT_EQ(rxn->StageOf(3), -1);
    EXPECT_EQ(rxn->LeadingReactants(), Members({0, 1}));
    EXPECT_EQ(rxn->TrailingProducts(), Members({2}));
    EXPECT_EQ(rxn->NReactants(), 2);
    EXPECT_EQ(rxn->NProducts(), 1);
    EXPECT_EQ(rxn->SideAtoms(0), Members({0, 1, 2, 3}));
    EXPECT_EQ(rxn->SideAtoms(1), Members({4, 5, 6}));
    // Chains of 2, 2 and 3 atoms have bond 0, bond 1 and bonds 2-3, so the product side holds the
    // last two.
    EXPECT_EQ(rxn->SideBonds(1), Members({2, 3}));
    EXPECT_EQ(rxn->ComponentOfAtom(5), 2);
    EXPECT_EQ(rxn->ComponentOfAtom(9), -1);
}

TEST_F(kvReactionTest, SchemesWithIntermediatesAndLeadingProducts) {
    // -> A ; then A -> I -> B with I an intermediate.
    auto first = Reaction({1, 1}, {kvRxnRole::Product, kvRxnRole::Reactant});
    EXPECT_EQ(first->SeparatorBefore(0), kvRxnSep_Arrow);
    EXPECT_EQ(first->SeparatorBefore(2), kvRxnSep_Arrow) << "the last is a reactant";
    first->BuildStages();
    ASSERT_FALSE(first->Stages().empty());
    // A scheme that opens with a product has an empty first stage, written as a last index below
    // the first.
    EXPECT_EQ(first->Stages().front(), kvReaction::Stage(0, -1));
    EXPECT_TRUE(first->LeadingReactants().IsEmpty());
    EXPECT_TRUE(first->TrailingProducts().IsEmpty());

    auto chain = Reaction(
        {1, 1, 1}, {kvRxnRole::Reactant, kvRxnRole::Reactant | kvRxnRole::Product, kvRxnRole::Product});
    EXPECT_TRUE(chain->IsIntermediate(1));
    EXPECT_EQ(chain->NReactants(), 2) << "intermediates count on both sides";
    // Both bits must be set for a component to count here; matching either would give 3.
    EXPECT_EQ(chain->CountComponents(kvRxnRole::Reactant | kvRxnRole::Product), 1);
    EXPECT_EQ(chain->LeadingReactants(), Members({0}));
    EXPECT_EQ(chain->TrailingProducts(), Members({2}));
}

TEST_F(kvReactionTest, ComponentMoleculeIsExtractedOnceAndMapped) {
    auto rxn = Reaction({2, 3}, {kvRxnRole::Reactant, kvRxnRole::Product});
    rxn->ComponentNames()[1] = "propane";
    // The reaction keeps the molecule and hands out the same pointer again, so the caller must not
    // delete it. The name is set first because it goes into the molecule when that is extracted.
    kvMolecule* product = rxn->GetComponentMolecule(1);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->GetNA(), 3);
    EXPECT_EQ(product->GetNB(), 2);
    EXPECT_FALSE(product->IsReaction());
    EXPECT_EQ(product->GetName(), "propane");
    EXPECT_EQ(rxn->GetComponentMolecule(1), product) << "cached";
    EXPECT_EQ(rxn->CachedComponentCount(), 2) << "grown with a null entry";
    EXPECT_FALSE(rxn->IsComponentCached(0));
    // Component 1 owns atoms 2 to 4: its atom 2 is atom 4 of the reaction, and atom 3 of the
    // reaction is its atom 1.
    EXPECT_EQ(rxn->ComponentAtomToAtom().at({1, 2}), 4);
    EXPECT_EQ(rxn->AtomToComponentAtom().at(3), kvReaction::ComponentAtom(1, 1));
    EXPECT_EQ(rxn->GetComponentMolecule(2), nullptr);

    // The product pointer is not used past this point, as the cache that held it is emptied.
    rxn->DiscardPerception();
    EXPECT_EQ(rxn->CachedComponentCount(), 0);
}

TEST_F(kvReactionTest, CompactionMovesComponentSetsAndDropsEmptyComponents) {
    auto rxn = Reaction({2, 3, 1, 2}, {kvRxnRole::Reactant, kvRxnRole::Reactant | kvRxnRole::Joined,
                                       kvRxnRole::Product, kvRxnRole::Product | kvRxnRole::Joined});
    rxn->ComponentNames() = {"a", "b", "c", "d"};
    rxn->GetComponentMolecule(0);
    rxn->GetComponentMolecule(1);
    // Component 1 is {2,3,4}, component 2 is {5}.
    rxn->RemoveAtom(3);
    // Atom numbers hold until Compact, so 5 still means the lone atom of component 2 although 3 is
    // already gone.
    rxn->RemoveAtom(5);
    std::vector<int16_t> map;
    // The surviving atoms 0, 1, 2, 4, 6, 7 become 0 to 5, and map has one entry for each of the 8
    // old atoms. Sets, roles and names must shift together, or the last component would end up
    // with the role or name of the dropped one.
    rxn->Compact(&map);
    ASSERT_EQ(rxn->NComponents(), 3);
    EXPECT_EQ(rxn->Frags().At(0), Members({0, 1}));
    EXPECT_EQ(rxn->Frags().At(1), Members({2, 3}));
    EXPECT_EQ(rxn->Frags().At(2), Members({4, 5})) << "the last component moved down by two";
    // Roles are bit sums: 5 is Reactant 1 plus Joined 4, and 6 is Product 2 plus Joined 4, so the
    // last component keeps its own role.
    EXPECT_EQ(rxn->InvolvedAs(), (std::vector<uint8_t>{1, 5, 6}));
    EXPECT_EQ(rxn->ComponentNames(), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(rxn->Frags().SizeOfSets(), rxn->GetNA());
    EXPECT_EQ(map.size(), 8u);
    EXPECT_FALSE(rxn->IsComponentCached(1));
    EXPECT_TRUE(rxn->Validate(0, &m_err, kvErr_Discard));
}

TEST_F(kvReactionTest, CopyKeepsReactionDataButNotTheComponentCache) {
    auto rxn = Reaction({2, 3}, {kvRxnRole::Reactant, kvRxnRole::Product});
    rxn->GetComponentMolecule(0);
    rxn->SetRxnFlags(0xC1);
    rxn->SetLastOptions(27);
    rxn->RcAtoms() = Members({0, 2});
    // The set built by Members knows nothing of the atom count, so it is resized to the 5 atoms of
    // the reaction.
    rxn->RcAtoms().Resize(5);
    rxn->MapData().complete = 1;

    kvReaction copy(*rxn);
    EXPECT_EQ(copy.NComponents(), 2);
    EXPECT_EQ(copy.Frags(), rxn->Frags());
    EXPECT_EQ(copy.InvolvedAs(), rxn->InvolvedAs());
    EXPECT_EQ(copy.RxnFlags(), 0xC1) << "unknown bits travel too";
    EXPECT_EQ(copy.LastOptions(), 27);
    EXPECT_TRUE(copy.HasReactionCenter());
    EXPECT_EQ(copy.MapData().complete, 1);
    EXPECT_EQ(copy.CachedComponentCount(), 0);
    ASSERT_NE(copy.GetComponentMolecule(0), nullptr);
    EXPECT_EQ(copy.GetComponentMolecule(0)->GetNA(), 2);

    std::unique_ptr<kvMolecule> clone = rxn->Clone();
    ASSERT_TRUE(clone->IsReaction());
    EXPECT_EQ(clone->ObjectType(), kvObjType_Reaction);

    // Extract empties rxn, so it has to come after every check that still needs the source.
    std::unique_ptr<kvMolecule> taken = rxn->Extract();
    auto& extracted = static_cast<kvReaction&>(*taken);
    EXPECT_EQ(extracted.GetNA(), 5);
    EXPECT_EQ(extracted.NComponents(), 2);
    EXPECT_EQ(rxn->GetNA(), 0) << "the atoms moved";
}

TEST_F(kvReactionTest, ClearRemovesComponentsMappingAndCentre) {
    auto rxn = Reaction({2, 2}, {kvRxnRole::Reactant, kvRxnRole::Product});
    rxn->GetAtom(0)->SetMappedAtom(3);
    rxn->SetRxnFlags(0x1F);
    rxn->RcAtoms() = Members({0});
    rxn->Clear();
    EXPECT_EQ(rxn->NComponents(), 0);
    EXPECT_EQ(rxn->GetNA(), 0);
    EXPECT_FALSE(rxn->HasReactionCenter());
    // 0x1F loses its low four bits, which leaves 0x10.
    EXPECT_EQ(rxn->RxnFlags(), 0x10) << "only the mapping bits go";
}

TEST_F(kvReactionTest, DumpWritesRolesComponentsAndSeparators) {
    auto rxn = Reaction({2, 3}, {kvRxnRole::Reactant, kvRxnRole::Product});
    std::ostringstream out;
    {
        kvLogRedirect redirect(kvLog);
        redirect.Start(out.rdbuf());
        rxn->DumpReaction();
    }
    EXPECT_EQ(out.str(), "---------------------------------\n"
                         "$Start_Reaction_Dump (version 1)\n"
                         "Rxn Structure: 2 comps, (1 react, 1 prod) [12]\n"
                         "Comp  0 (R):   0   1\n"
                         "->\n"
                         "Comp  1 (P):   2   3   4\n"
                         "m_centerIsSuitableForScreening = T; flags = 0\n"
                         " - - - - - - - -\n");
}

TEST_F(kvReactionTest, ValidationCoversUncoveredAtomsOnlyWithRepair) {
    // Atom 7 is a lone atom in no component.
    kvSetArray sets;
    kvMolecule mol = Chains({3, 4, 1}, sets);
    sets.Erase(2);
    kvReaction rxn(mol, 2, {kvRxnRole::Reactant, kvRxnRole::Product}, sets);
    // Copied before any validation, as the repairing call changes rxn itself.
    kvReaction unrepaired(rxn);

    EXPECT_FALSE(unrepaired.Validate(0, &m_err, kvErr_Discard));
    ASSERT_NE(m_err, nullptr);
    EXPECT_EQ(m_err->Text(), "Reaction corrupt");

    kvErr* warn = nullptr;
    uint8_t changed = 0;
    EXPECT_TRUE(rxn.Validate(kvValidate::Repair, kvErr_Discard, &warn, &changed));
    // The repair puts the stray atom into the first component; the problem it found comes back as
    // the cause of the Patched warning, and not as an error.
    EXPECT_TRUE(rxn.Frags().At(0).Contains(7));
    EXPECT_EQ(changed, 1);
    ASSERT_NE(warn, nullptr);
    EXPECT_EQ(warn->Text(), "Patched");
    EXPECT_EQ(warn->GetCause()->Text(), "Reaction corrupt");
    delete warn;
}

TEST_F(kvReactionTest, LeakingComponentIsWidenedThenFailsOnTheOverlap) {
    kvSetArray sets;
    kvMolecule mol = Chains({4}, sets);
    kvSetArray halves(2, 4);
    // The cut goes through the bond between atoms 1 and 2, so each component has a bond leading
    // out of it.
    halves.At(0).AddRange(0, 1);
    halves.At(1).AddRange(2, 3);
    kvReaction repaired(mol, 2, {kvRxnRole::Reactant, kvRxnRole::Product}, halves);
    kvReaction plain(repaired);

    EXPECT_FALSE(plain.Validate(0, &m_err, kvErr_Discard));
    EXPECT_EQ(m_err ? m_err->Text() : "", "Reaction is leaking atoms");
    delete m_err;
    m_err = nullptr;

    // Repair pulls atom 2 into component 0 to close the bond, but component 1 is {2, 3} and holds
    // it too; that overlap is not repaired, so the call fails and leaves the set widened.
    EXPECT_FALSE(repaired.Validate(kvValidate::Repair, &m_err, kvErr_Discard));
    ASSERT_NE(m_err, nullptr);
    EXPECT_EQ(m_err->Code(), 2069);
    EXPECT_EQ(repaired.Frags().At(0), Members({0, 1, 2})) << "widened before the overlap was found";
}

TEST_F(kvReactionTest, ValidationStructuralChecks) {
    struct Case {
        const char* name;
        void (*spoil)(kvReaction&);
        int code;         // expected code of the final error, 0: valid after repair
        const char* note; // the repaired problem, or empty
    } const cases[] = {
        {"roles shorter than the components", [](kvReaction& r) { r.InvolvedAs().pop_back(); }, 2069, ""},
        {"names longer than the components", [](kvReaction& r) { r.ComponentNames().push_back("x"); }, 2069,
         ""},
        {"atoms without components", [](kvReaction& r) { r.ClearComponents(); }, 2069, ""},
        {"wide component sets", [](kvReaction& r) { r.Frags().Resize(2, 8); }, 0,
         "Reaction frags were 8 atoms wide, but there are 5 atoms"},
        {"empty component",
         [](kvReaction& r) {
             // Set, role and name are added together so that the lists keep equal lengths and the
             // empty set is the only problem.
             r.Frags().Resize(3);
             r.InvolvedAs().push_back(kvRxnRole::Product);
             r.ComponentNames().push_back("");
         },
         0, "Reaction contained empty component"},
        {"centre bond without its atoms",
         [](kvReaction& r) {
             // Bond 2 joins atoms 3 and 4, neither of them among the centre atoms, so the repair
             // has to add both.
             r.RcAtoms() = kvSet(5);
             r.RcAtoms().Add(0);
             r.RcBonds() = kvSet(3);
             r.RcBonds().Add(2);
         },
         0, "Atoms adjacent to reaction center (RC) bonds added to RC atoms"},
    };
    for (const Case& c : cases) {
        auto rxn = Reaction({2, 3}, {kvRxnRole::Reactant, kvRxnRole::Product});
        c.spoil(*rxn);
        kvErr* err = nullptr;
        kvErr* warn = nullptr;
        const bool valid = rxn->Validate(kvValidate::Repair, &err, &warn);
        EXPECT_EQ(valid, c.code == 0) << c.name;
        EXPECT_EQ(err ? err->Code() : 0, c.code) << c.name;
        EXPECT_EQ(warn && warn->GetCause() ? warn->GetCause()->Text() : "", c.note) << c.name;
        delete err;
        delete warn;
        if (valid) {
            // Without Repair nothing gets patched, so this passes only if the first call left the
            // reaction valid.
            EXPECT_TRUE(rxn->Validate(0, kvErr_Discard, kvErr_Discard)) << c.name << ": repaired for good";
        }
    }
}

TEST_F(kvReactionTest, ExpandSuperatomAtAcceptsMissingMaps) {
    auto rxn = Reaction({2, 1}, {kvRxnRole::Reactant, kvRxnRole::Product});
    kvSuperatom* super = rxn->MakeSuperatom(1); // bonded to atom 0
    kvMolecule& fragment = super->GetFragment();
    fragment.AddAtom(kvAtom::Create(kvType_Carbon, 0, 0));
    fragment.AddAtom(kvAtom::Create(kvType_Nitrogen, 1, 0));
    fragment.AddBond(kvBond_New(0, 1, 1));
    super->AddLink(kvSuperatomLink{-1, -1, 0});

    std::vector<int16_t> bondMap;
    kvSet newAtoms;
    // The superatom goes and the lone atom 2 moves down to 1, so the two fragment atoms become 2
    // and 3: 3 - 1 + 2 = 4 atoms.
    rxn->ExpandSuperatomAt(1, nullptr, nullptr, &bondMap, &newAtoms, nullptr, false, 0, false, 0);
    EXPECT_EQ(rxn->GetNA(), 4);
    EXPECT_EQ(newAtoms, Members({2, 3}));
    ASSERT_EQ(bondMap.size(), 1u);
    // Summing the ends leaves their order in the bond open; atom 2 is the fragment's first atom.
    EXPECT_EQ(rxn->GetBond(bondMap[0])->GetAtom1() + rxn->GetBond(bondMap[0])->GetAtom2(), 0 + 2)
        << "the outer bond now reaches the anchor";
}

} // namespace
