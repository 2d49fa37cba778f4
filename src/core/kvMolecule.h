// kvMolecule: the core's structure. Owns its atoms and bonds (addressed by
// 16-bit index; a slot may be empty between a removal and Compact) and the
// lazily built connection table that holds the perception result.
#pragma once

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvErr.h"
#include "core/kvFlags.h"
#include "core/kvObject.h"
#include "core/kvPerceptionEngine.h"
#include "core/kvPoint.h"
#include "core/kvSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class kvCTab;
class kvPerception;
class kvQueryAtom;
class kvStereoCandidates;
class kvStereoResult;
class kvCIPLabeler;
class kvQueryBond;
class kvSuperatom;
struct kvExpansionRecord;
struct kvCompareContext;

// Bit numbers and fields of the molecule flag word m_molflags.
namespace kvMolFlag {
constexpr int ContainsQuery = 0;
constexpr int HasZCoords = 1;
constexpr int IsFragment = 2;
constexpr int DontNormalize = 3;
constexpr int MstHasAStereo = 4;
constexpr int MstHasBStereo = 5;
constexpr int IsReaction = 6;
constexpr int AutoAaMap = 7;
constexpr int Chiral = 8;
constexpr int Validated = 9;
constexpr int RcOriginShift = 10; // 2-bit field: 0 RC_Extern, 1 RC_Osw, 2 RC_Synth
constexpr uint32_t RcOriginMask = 0x3;
constexpr int InUseAsQuery = 12;
constexpr int Normalized = 13;
constexpr int Unperceivable = 14;
} // namespace kvMolFlag

class kvMolecule : public kvObject {
public:
    static constexpr int kMaxAtoms = 32767;
    static constexpr int kMaxBonds = 32767;

    kvMolecule();
    kvMolecule(int nAtoms, int nBonds);
    kvMolecule(const kvMolecule& other);
    kvMolecule& operator=(const kvMolecule& other);
    ~kvMolecule() override;

    virtual std::unique_ptr<kvMolecule> Clone() const;
    virtual bool IsReaction() const { return false; }
    virtual int ObjectType() const { return kvObjType_Molecule; }
    // 0 when no compared member differs, else the first difference, reported
    // in ctx (kvCompare.h).
    virtual int Compare(const kvMolecule& other, kvCompareContext& ctx) const;
    // Removes empty slots and renumbers; the maps (optional) receive the new
    // number of every old slot, -1 for a removed one.
    virtual void Compact(std::vector<int16_t>* atomMap = nullptr, std::vector<int16_t>* bondMap = nullptr);
    virtual void DiscardPerception(bool rebuild = false);
    // A new molecule that takes over all atoms and bonds of this one.
    virtual std::unique_ptr<kvMolecule> Extract();
    virtual kvPerception* Perceive(kvErrDisposition err);
    // Checks the molecule (and, with option 8, repairs it and checks again).
    // Final failure goes by err, warnings and "Patched" notes by warn;
    // *changed (when given) is set to 0, then to 1 by every repair.
    virtual bool Validate(uint32_t options, kvErrDisposition err, kvErrDisposition warn,
                          uint8_t* changed = nullptr);
    virtual void Clear();
    // Writes the structure dump to the core log (kvDump.cpp). layout is read
    // only by reactions; explain asks for the legend, hash adds a hash column.
    virtual void Dump(int layout, bool explain, bool hash);

    void TakeOver(kvMolecule& other);

    // Counts and access. No range checks on GetAtom/GetBond.
    int16_t GetNA() const { return static_cast<int16_t>(m_atoms.size()); }
    int16_t GetNB() const { return static_cast<int16_t>(m_bonds.size()); }
    kvAtom* GetAtom(int16_t i) { return m_atoms[i].get(); }
    const kvAtom* GetAtom(int16_t i) const { return m_atoms[i].get(); }
    kvBond* GetBond(int16_t i) { return m_bonds[i].get(); }
    const kvBond* GetBond(int16_t i) const { return m_bonds[i].get(); }
    bool IsValidAtomIndex(int i) const;
    bool IsValidBondIndex(int i) const;
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    kvFlags& Flags() { return m_molflags; }
    const kvFlags& Flags() const { return m_molflags; }
    void SetFlags(uint32_t word) { m_molflags = word; }
    bool IsEmpty() const { return m_atoms.empty(); }
    kvPoint2 AtomPos(int16_t i) const { return m_atoms[i]->Pos(); }
    void SetAtomPos(int16_t i, const kvPoint2& p) { m_atoms[i]->SetPos(p); }
    kvPoint3 AtomPosition3D(int16_t i) const { return m_atoms[i]->GetPosition3D(); }

    bool ContainsQuery() const { return m_molflags.TestBit(kvMolFlag::ContainsQuery); }
    bool HasZCoords() const { return m_molflags.TestBit(kvMolFlag::HasZCoords); }
    bool IsFragment() const { return m_molflags.TestBit(kvMolFlag::IsFragment); }
    bool DontNormalize() const { return m_molflags.TestBit(kvMolFlag::DontNormalize); }
    bool IsValidated() const { return m_molflags.TestBit(kvMolFlag::Validated); }
    bool IsInUseAsQuery() const { return m_molflags.TestBit(kvMolFlag::InUseAsQuery); }
    bool IsUnperceivable() const { return m_molflags.TestBit(kvMolFlag::Unperceivable); }
    void SetContainsQuery(bool on) { m_molflags.SetBit(kvMolFlag::ContainsQuery, on); }
    void SetHasZCoords(bool on) { m_molflags.SetBit(kvMolFlag::HasZCoords, on); }
    void SetValidated(bool on) { m_molflags.SetBit(kvMolFlag::Validated, on); }
    void SetNormalized(bool on) { m_molflags.SetBit(kvMolFlag::Normalized, on); }
    void SetUnperceivable(bool on) { m_molflags.SetBit(kvMolFlag::Unperceivable, on); }

    // Adding, storing and removing. The molecule takes ownership of what it is
    // given; an object displaced from an occupied slot is deleted. None of these
    // drops the caches. AddAtom and AddBond answer the new index, or -1 (and
    // delete what they were given) when the molecule already holds 32767.
    int16_t AddAtom(std::unique_ptr<kvAtom> atom);
    int16_t AddBond(std::unique_ptr<kvBond> bond);
    void SetAtom(int16_t i, std::unique_ptr<kvAtom> atom);
    void SetBond(int16_t i, std::unique_ptr<kvBond> bond);
    void RemoveAtom(int16_t i);
    void RemoveBond(int16_t i);
    void ReplaceAtom(int16_t i, std::unique_ptr<kvAtom> atom);
    void ReplaceBond(int16_t i, std::unique_ptr<kvBond> bond);
    void SetNumAtoms(int n);
    void SetNumBonds(int n);
    kvQueryAtom* MakeQueryAtom(int16_t i);
    kvQueryBond* MakeQueryBond(int16_t i);
    kvSuperatom* MakeSuperatom(int16_t i);
    int16_t AddDelocAtom(const kvSet& bonds, int charge, kvErrDisposition err);
    bool GetDelocSystem(int16_t i, kvSet& bonds, int& charge) const;
    void Dequery();

    // Appends the atoms and bonds of src (all, or the atoms of subset and the
    // bonds among them), moved out of src or cloned. The maps (optional) get,
    // per source atom or bond, its new number here.
    void AddMolecule(kvMolecule& src, bool move, std::vector<int16_t>* atomMap = nullptr,
                     std::vector<int16_t>* bondMap = nullptr, const kvSet* subset = nullptr,
                     bool discard = true);
    void MergeMolecule(const kvMolecule& src, std::vector<int16_t>* atomMap = nullptr,
                       std::vector<int16_t>* bondMap = nullptr, const kvSet* subset = nullptr,
                       bool discard = true);
    void RemoveAtomsAndBonds(const kvSet& atoms, const kvSet& bonds, bool withTouching, bool compact,
                             std::vector<int16_t>* atomMap = nullptr,
                             std::vector<int16_t>* bondMap = nullptr);

    // Selections, each a new set sized to the atom or bond count.
    kvSet NeighbourAtoms(int16_t i) const;
    kvSet AtomsOfBonds(const kvSet& bonds) const;
    kvSet BondsTouching(const kvSet& atoms) const;
    kvSet BondsWithin(const kvSet& atoms) const;
    kvSet AtomsOfType(int type, bool intoSuperatoms) const;
    kvSet AtomsOfTypes(const kvSet& types, bool intoSuperatoms) const;

    // Perception and caches.
    // The connection table, built when missing. A table that cannot be built
    // gives error 2016 (cause: the table's own error) by err and null; a
    // warning of the build goes by warn and the table stays. option allows
    // repairs while building; *changed is set when something was repaired.
    kvCTab* GetCTab(kvErrDisposition err = kvErr_Throw, kvErrDisposition warn = kvErr_Discard,
                    bool option = false, uint8_t* changed = nullptr);
    kvPerception* PerceiveOrThrow();
    bool HasCTab() const { return m_ctab != nullptr; }
    bool HasPerception() const;
    bool HasStereoResult() const { return m_stereoResult != nullptr; }
    // The stereo caches, built on first request (null when the molecule cannot
    // be perceived). PerceiveStereo refuses re-entry with error 2020 "stereo".
    kvStereoCandidates* GetStereoCandidates(kvErrDisposition err = kvErr_Discard);
    kvStereoResult* PerceiveStereo(kvErrDisposition err = kvErr_Discard);
    // The CIP descriptors of this molecule, made on first request with both
    // options off and dropped with the perception; never null while a
    // perception engine is installed.
    kvCIPLabeler* GetCIPLabeler();
    // Deletes the connection table with the perception and stereo caches made from it; keeps the flags.
    void DropCTab();
    // Deletes only the stereo caches and CIP descriptors, for a caller that moved atoms or changed
    // wedges but not the connections: the next PerceiveStereo reads the new drawing on the kept table.
    void DiscardStereoPerception();
    // Discards the stereo perception as above, handing the caller the candidates and the result
    // made from the drawing as it stood (either may be null), for a caller that may keep them.
    void TakeStereoPerception(std::unique_ptr<kvStereoCandidates, kvStereoCandidatesDeleter>& candidates,
                              std::unique_ptr<kvStereoResult, kvStereoResultDeleter>& result);

    // Geometry. A null set means all slots; use3D adds the z difference.
    double MeanBondLength(const kvSet* bonds = nullptr, bool use3D = false) const;
    double MedianBondLength(const kvSet* bonds = nullptr, bool use3D = false) const;
    double MeanNearestDistance(const kvSet* atoms = nullptr, bool use3D = false) const;
    void ScaleAtoms(double factor, const kvSet* atoms = nullptr);
    void BoundingBox(kvPoint3& min, kvPoint3& max, const kvSet* atoms = nullptr) const;
    void BoundingBox2D(kvPoint2& min, kvPoint2& max, const kvSet* atoms = nullptr) const;
    void Extent(double& width, double& height, const kvSet* atoms = nullptr) const;
    bool Has3DCoords() const;
    bool HasExternalStereo() const;
    double BondLength(int16_t bond, bool use3D) const;
    // Superatom expansion. ExpandSuperatom puts the fragment of superatom s
    // in its place (throws std::runtime_error "Error expanding superatom",
    // before anything changes, when a link does not fit the molecule); the
    // maps and sets are optional outputs. ExpandAllSuperatoms expands until
    // none is left and answers whether it expanded any.
    void ExpandSuperatom(int16_t s, std::vector<int16_t>* atomMap = nullptr, std::vector<int16_t>* bondMap = nullptr,
                         std::vector<int16_t>* fragMap = nullptr, kvSet* newAtoms = nullptr, kvSet* newBonds = nullptr,
                         bool layout = false, int32_t reserved = 0, bool nested = false, int32_t layoutOption = 0,
                         kvSet* layoutSet = nullptr);
    bool ExpandAllSuperatoms(std::vector<int16_t>* atomMap = nullptr, std::vector<int16_t>* bondMap = nullptr,
                             kvSet* atomSet = nullptr, kvSet* bondSet = nullptr,
                             std::vector<kvExpansionRecord>* expansions = nullptr, bool layout = false,
                             int32_t layoutOption = 0);
    // A bond joining a and b (the connection table's when it exists, else the
    // lowest numbered one); -1 when none.
    int16_t FindBond(int16_t a, int16_t b) const;
    // The end of bond equal to from (the first atom tested first) becomes to.
    void ReplaceBondEnd(int16_t bond, int16_t from, int16_t to);
    // Hands atoms to the installed layout callback (kvHost_Layout), if any.
    void RequestLayout(const kvSet& atoms, int32_t option);

    // Transforms of atom positions (a null set means all atoms). A delta or
    // angle of exactly 0 leaves the coordinate untouched; z never rotates or flips.
    void TranslateAtoms(double dx, double dy, double dz, const kvSet* atoms = nullptr);
    void RotateAtoms(const kvPoint2& centre, double angle, const kvSet* atoms = nullptr);
    void FlipAtomsVertically(const kvPoint2& centre, const kvSet* atoms = nullptr);   // y' = 2 cy - y
    void FlipAtomsHorizontally(const kvPoint2& centre, const kvSet* atoms = nullptr); // x' = 2 cx - x
    // Rotation when angle is not 0, else a vertical or a horizontal flip.
    void TransformAtoms(const kvPoint2& centre, double angle, bool vertical, const kvSet* atoms = nullptr);

private:
    void AppendFrom(const kvMolecule& src, kvMolecule* movable, std::vector<int16_t>* atomMap,
                    std::vector<int16_t>* bondMap, const kvSet* subset, bool discard);
    template <typename F> void ForEachAtom(const kvSet* atoms, F&& visit) const;
    template <typename F> void ForEachBond(const kvSet* bonds, F&& visit) const;

    std::string m_name;
    kvFlags m_molflags;
    std::unique_ptr<kvCTab> m_ctab;
    std::unique_ptr<kvStereoCandidates, kvStereoCandidatesDeleter> m_stereoCandidates;
    std::unique_ptr<kvStereoResult, kvStereoResultDeleter> m_stereoResult;
    std::unique_ptr<kvCIPLabeler, kvCIPLabelerDeleter> m_cipLabeler;
    bool m_stereoBusy = false;
    // Tables discarded while their own perception was running; freed once it has ended.
    std::vector<std::unique_ptr<kvCTab>> m_retiredCTabs;
    std::vector<std::unique_ptr<kvAtom>> m_atoms;
    std::vector<std::unique_ptr<kvBond>> m_bonds;
};
