// kvReaction: a reaction scheme held as one molecule whose atoms and bonds are
// the union of its reactants, products and intermediates, plus the components
// (an atom set and a role each, in scheme order), the atom-atom mapping record,
// the reaction centre and a cache of stand-alone component molecules.
#pragma once

#include "core/kvMolecule.h"
#include "core/kvSet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class kvCallbackTimer;
class kvCTab;

// Role bits of a component (m_involvedAs). Reactant and product together make
// an intermediate.
namespace kvRxnRole {
constexpr uint8_t Reactant = 1;
constexpr uint8_t Product = 2;
constexpr uint8_t Joined = 4; // joined to the previous component by a plus sign
} // namespace kvRxnRole

// Separators between components (kvReaction::SeparatorBefore).
enum kvRxnSeparator : int {
    kvRxnSep_None = -3,
    kvRxnSep_Plus = -2,
    kvRxnSep_Arrow = -1,
};

// Bond reaction-centre statuses (kvBond::rxnCtrStatus).
enum kvRxnCenterStatus : int {
    kvRxnCtr_None = 0,
    kvRxnCtr_Involved = 1,
    kvRxnCtr_MadeBroken = 2,
    kvRxnCtr_Changed = 3,
    kvRxnCtr_QueryNotInvolved = 4,
    kvRxnCtr_QueryMadeBrokenChanged = 5,
    kvRxnCtr_QueryNotModified = 6,
    kvRxnCtr_Unmapped = 7,
};

// The reaction's atom-atom mapping record, kept up to date with the atoms'
// m_mappedAtom fields while "derived" is set.
struct kvRxnMapData {
    std::vector<int16_t> atomPartners; // per atom, -1 for none
    std::vector<int16_t> bondPartners; // per bond, -1 for none
    kvSet mappedAtoms;
    kvSet mappedBonds;
    kvSet unmappedAtoms;
    kvSet unmappedBonds;
    kvSet reactantAtoms; // atoms of reactant components in no product component
    kvSet reactantBonds;
    kvSet productAtoms; // atoms of product components in no reactant component
    kvSet productBonds;
    uint8_t complete = 0;
    uint8_t derived = 0;
};

class kvReaction : public kvMolecule {
public:
    static constexpr int kMaxComponents = 100;

    // One run of components between arrows: (first, last); empty when
    // first > last.
    using Stage = std::pair<int32_t, int32_t>;
    // (component, atom of that component).
    using ComponentAtom = std::pair<int16_t, int16_t>;

    kvReaction();
    kvReaction(int nAtoms, int nBonds);
    // A copy of molecule (or an empty molecule of the given size) with
    // nComponents components: the roles in order, the atom sets copied, the
    // names empty.
    kvReaction(const kvMolecule& molecule, int nComponents, const std::vector<uint8_t>& roles,
               const kvSetArray& atomSets);
    kvReaction(int nAtoms, int nBonds, int nComponents, const std::vector<uint8_t>& roles,
               const kvSetArray& atomSets);
    // Copies roles, component sets, names, flags, mapping record and reaction
    // centre; the component-molecule cache, maps, stages and layout are not
    // copied.
    kvReaction(const kvReaction& other);
    kvReaction& operator=(const kvReaction& other);
    ~kvReaction() override;

    // --- Overridden molecule operations ---------------------------------------
    std::unique_ptr<kvMolecule> Clone() const override;
    bool IsReaction() const override { return true; }
    int ObjectType() const override { return kvObjType_Reaction; }
    int Compare(const kvMolecule& other, kvCompareContext& ctx) const override;
    // Molecule compaction, then the component sets follow the renumbering;
    // components left empty are removed.
    void Compact(std::vector<int16_t>* atomMap = nullptr, std::vector<int16_t>* bondMap = nullptr) override;
    // Also drops the component-molecule cache, forgets the reaction centre and
    // marks the mapping record not derived.
    void DiscardPerception(bool rebuild = false) override;
    // The molecule's checks, then the reaction's (components disjoint and
    // covering every atom, no component leaking into a neighbour).
    bool Validate(uint32_t options, kvErrDisposition err, kvErrDisposition warn,
                  uint8_t* changed = nullptr) override;
    // A new reaction that takes over the atoms and bonds and copies the rest.
    std::unique_ptr<kvMolecule> Extract() override;
    void Clear() override;

    // Superatom expansion with the arguments in this order; null maps are
    // replaced by local ones, and the eighth argument is not read.
    virtual void ExpandSuperatomAt(int16_t s, std::vector<int16_t>* atomMap, std::vector<int16_t>* fragMap,
                                   std::vector<int16_t>* bondMap, kvSet* newAtoms, kvSet* newBonds,
                                   bool layout, int32_t ignored, bool nested, int32_t layoutOption);

    // Writes the reaction part of the structure dump to the core log; the
    // structure dump of a reaction writes this first, then the molecule's.
    void DumpReaction() const;
    // The reaction's own lines, then the structure dump.
    void Dump(int layout, bool explain, bool hash) override;

    // --- Components -------------------------------------------------------------
    int NComponents() const { return m_frags.Count(); }
    bool IsReactant(int i) const { return (m_involvedAs[size_t(i)] & kvRxnRole::Reactant) != 0; }
    bool IsProduct(int i) const { return (m_involvedAs[size_t(i)] & kvRxnRole::Product) != 0; }
    bool IsJoinedToPrevious(int i) const { return (m_involvedAs[size_t(i)] & kvRxnRole::Joined) != 0; }
    bool IsIntermediate(int i) const { return IsReactant(i) && IsProduct(i); }
    // Components whose role holds every bit of mask.
    int CountComponents(uint8_t mask) const;
    int NReactants() const { return CountComponents(kvRxnRole::Reactant); }
    int NProducts() const { return CountComponents(kvRxnRole::Product); }
    // kvRxnSep_None, kvRxnSep_Plus or kvRxnSep_Arrow before component i
    // (i == NComponents(): after the last).
    int SeparatorBefore(int i) const;
    // The first component holding atom, -1 when none.
    int ComponentOfAtom(int16_t atom) const;
    // Atoms of the reactant components (side 0) or product components (side 1).
    kvSet SideAtoms(int side) const;
    kvSet SideBonds(int side) const;
    // Component indices from the first on while neither intermediate nor
    // product; from the last back while neither intermediate nor reactant.
    kvSet LeadingReactants() const;
    kvSet TrailingProducts() const;
    // The cached stand-alone molecule of component i, extracted when missing.
    kvMolecule* GetComponentMolecule(int i);
    void RemoveComponent(int i);
    void ClearComponents();
    void BuildStages();
    // The first stage that holds component, -1 when none.
    int StageOf(int component) const;
    const std::vector<Stage>& Stages() const { return m_stages; }

    // Raw component data (for streaming and assembly).
    kvSetArray& Frags() { return m_frags; }
    const kvSetArray& Frags() const { return m_frags; }
    std::vector<uint8_t>& InvolvedAs() { return m_involvedAs; }
    const std::vector<uint8_t>& InvolvedAs() const { return m_involvedAs; }
    std::vector<std::string>& ComponentNames() { return m_componentNames; }
    const std::vector<std::string>& ComponentNames() const { return m_componentNames; }
    std::map<ComponentAtom, int16_t>& ComponentAtomToAtom() { return m_componentAtomToAtom; }
    const std::map<ComponentAtom, int16_t>& ComponentAtomToAtom() const { return m_componentAtomToAtom; }
    std::map<int16_t, ComponentAtom>& AtomToComponentAtom() { return m_atomToComponentAtom; }
    const std::map<int16_t, ComponentAtom>& AtomToComponentAtom() const { return m_atomToComponentAtom; }
    // Number of entries of the component-molecule cache (null entries count).
    int CachedComponentCount() const { return int(m_componentMolecules.size()); }
    bool IsComponentCached(int i) const;

    // --- Mapping record and reaction centre ------------------------------------
    kvRxnMapData& MapData() { return m_mapData; }
    const kvRxnMapData& MapData() const { return m_mapData; }
    bool IsMapDataDerived() const { return m_mapData.derived != 0; }
    // Every partner -1, the sets emptied, not derived, not complete.
    void ResetMapData();
    // Every atom unmapped, bits 0-3 of the reaction flags cleared, record reset.
    void ClearAtomMapping();
    // Every bond status 0, the centre forgotten.
    void ClearReactionCenter();
    void ForgetReactionCenter() { m_rcAtoms.Resize(0); }
    bool HasReactionCenter() const { return m_rcAtoms.GetSize() != 0; }
    kvSet& RcAtoms() { return m_rcAtoms; }
    const kvSet& RcAtoms() const { return m_rcAtoms; }
    kvSet& RcBonds() { return m_rcBonds; }
    const kvSet& RcBonds() const { return m_rcBonds; }
    // Some bond has a status other than 0.
    bool HasBondStatuses() const;
    // The molecule flag field bits 10-11: 0 external, 1 computed here, 2 refined.
    int RCOrigin() const;
    void SetRCOrigin(int origin);
    // Statuses 1, 2, 3 and 5 count as reaction centre.
    static bool IsRCStatus(int status);

    // --- Assembly and mapping (perception/kvReactionMapping.cpp, beside the ----
    // atom mapper it runs; a program that maps links the perception library) --
    // Appends a copy of molecule as a component; refuses a reaction or an
    // empty molecule with a logged message (false, nothing changes).
    bool AddComponent(const kvMolecule& molecule, bool reactant, bool product, bool joined);
    // Flag bits of MapAtoms, AutoMapAtoms and ComputeReactionCenter.
    enum MapFlag : uint32_t {
        RemapAuto = 1,       // remap when the mapping was made by the mapper
        RemapUser = 2,       // remap when the mapping was made by the user
        MapAgain = 4,        // map again, keeping the existing pairs
        RecenterOwn = 8,     // recompute the centre when its origin is 1
        RecenterOther = 16,  // recompute the centre when its origin is not 1
        RecenterRefined = 32, // recompute the centre when its origin is 2
        NoRefinement = 64,
    };
    // The mapping entry: keeps or remakes the atom mapping, then the centre.
    int16_t MapAtoms(uint32_t flags, uint16_t options, kvCallbackTimer* timer);
    // False only when the mapping was kept and the record already derived.
    bool AutoMapAtoms(uint32_t flags, uint16_t options, kvCallbackTimer* timer);
    // Keeps or remakes the bond statuses and the centre sets; true when remade.
    bool ComputeReactionCenter(uint32_t flags, uint16_t options, kvCallbackTimer* timer);
    // 22 below 23, 23 up to 32, 33 from 33 on.
    static uint16_t QuantizeOptions(uint16_t options);
    // The centre's atoms or bonds on side 0 (reactants) or 1 (products), the
    // whole set for any other side; computed first when missing.
    kvSet ReactionCenterAtoms(int side);
    kvSet ReactionCenterBonds(int side);
    void SetReactionCenter(const kvSet& atoms, const kvSet& bonds);
    // Some bond has status 4, 5 or 6.
    bool HasQueryStatuses() const;
    bool IsAutoAaMap() const { return Flags().TestBit(kvMolFlag::AutoAaMap); }
    void SetAutoAaMap(bool on) { Flags().SetBit(kvMolFlag::AutoAaMap, on); }
    // Some atom has a partner.
    bool HasAtomMapping() const;
    int16_t MappedAtomOf(int16_t atom) const;
    void SetMappedAtomOf(int16_t atom, int16_t value);
    // The first atom of the side whose m_mappedAtom is number, -1 when none.
    int16_t AtomWithMapNumber(int16_t number, int side) const;
    // Between the partner form (index + 1 of the partner on both atoms) and
    // the number form (the reactant's index + 1 on both atoms).
    void ConvertMapping(bool toPartners);
    // Appends the connected pieces of the side's reaction centre.
    void ReactionCenterPieces(int side, std::vector<kvSet>& atomPieces, std::vector<kvSet>& bondPieces);
    // Bonds outside the atoms take the statuses a fresh mapping gives them.
    void RestoreStatusesOutside(const kvSet& atoms);
    // Fills the mapping record from the atoms' partners.
    void DeriveMapData();

    uint16_t LastOptions() const { return m_lastOptions; }
    void SetLastOptions(uint16_t options) { m_lastOptions = options; }
    uint8_t RxnFlags() const { return m_rxnFlags; }
    void SetRxnFlags(uint8_t flags) { m_rxnFlags = flags; }
    bool IsCenterSuitableForScreening() const { return m_centerIsSuitableForScreening != 0; }
    void SetCenterSuitableForScreening(bool on) { m_centerIsSuitableForScreening = on ? 1 : 0; }

private:
    void InitEmpty();
    void InitComponents(int nComponents, const std::vector<uint8_t>& roles, const kvSetArray& atomSets);
    void CopyReactionData(const kvReaction& other);
    void DropCachedComponent(int i);
    bool ValidateComponents(bool repair, kvErrDisposition err, kvErrDisposition warn, uint8_t* changed);
    bool CheckCoverage(bool repair, kvErrDisposition err, kvErrDisposition warn, uint8_t* changed);
    kvSet SideOfReactionCenter(const kvSet& centre, int side, bool bonds) const;
    // Mapping helpers (kvReactionMapping.cpp).
    bool IsSideMissing() const;
    void FillSideSets(const kvCTab& table);
    void FinishMapRecord();
    void AccountHydrogens(const kvSet& hydrogens, kvSet& atoms, kvSet& bonds);
    bool SameBondOrder(int16_t x, int16_t y);
    void ExtendReactionCenter(kvSet& outAtoms, kvSet& outBonds, kvSet& centreAtoms, kvSet& centreBonds);
    void ReactionCenterFromStatuses();
    void RefineReactionCenter(uint16_t options, kvCallbackTimer* timer);
    void RecomputeReactionCenter(uint16_t options);

    kvRxnMapData m_mapData;
    kvSet m_rcAtoms{0}; // size 0: the reaction centre is not computed
    kvSet m_rcBonds;
    std::vector<Stage> m_stages;
    uint16_t m_lastOptions = 0;
    std::vector<uint8_t> m_involvedAs;
    kvSetArray m_frags;
    std::vector<std::string> m_componentNames;
    std::map<ComponentAtom, int16_t> m_componentAtomToAtom;
    std::map<int16_t, ComponentAtom> m_atomToComponentAtom;
    std::vector<std::unique_ptr<kvMolecule>> m_componentMolecules;
    uint8_t m_centerIsSuitableForScreening = 1;
    uint8_t m_rxnFlags = 0;
};
