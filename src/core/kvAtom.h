// kvAtom: a node of the core molecule (kvMolecule). Holds only its own data:
// element or pseudo-element type, coordinates, charge, isotope, flags, label.
#pragma once

#include "core/kvBlockCache.h"
#include "core/kvFlags.h"
#include "core/kvObject.h"
#include "core/kvPoint.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct kvValidationContext;
struct kvCompareContext;

// Object type numbers: one numbering for all model classes.
enum kvObjectType : int {
    kvObjType_Atom = 1,
    kvObjType_QueryAtom = 2,
    kvObjType_Superatom = 3,
    kvObjType_DelocAtom = 4,
    kvObjType_Bond = 5,
    kvObjType_QueryBond = 6,
    kvObjType_Molecule = 7,
    kvObjType_Reaction = 8,
    kvObjType_VarAttachAtom = 11,
};

// Atom type codes that are not elements. Every code above 218 is no element.
enum kvAtomTypeCode : int {
    kvType_Hydrogen = 1,
    kvType_Boron = 5,
    kvType_Carbon = 6,
    kvType_Nitrogen = 7,
    kvType_LastElementCode = 218,
    kvType_QueryAny = 220,    // query pseudo-element
    kvType_ElementList = 221, // query atom whose element list is in m_qTypes
    kvType_Halogen = 222,     // generic: any halogen
    kvType_QueryOther = 223,  // query pseudo-element
    kvType_Metal = 224,       // generic: any metal
    kvType_Deuterium = 225,
    kvType_Tritium = 226,
    kvType_Superatom = 228,
    kvType_Attachment = 229, // attachment point made by superatom expansion
    kvType_DelocDummy = 230, // dummy atom of a delocalised system
    kvType_VarAttach = 233,  // variable-attachment atom
};

// The query pseudo-elements 220, 221, 223: an atom of such a type is a query atom.
bool kvIsQueryType(int type);
// The codes the core itself gives meaning to although they are not elements:
// query types, generic types (222, 224, 229) and the special atom classes
// (superatom 228, delocalised dummy 230, variable attachment 233).
bool kvIsCorePseudoType(int type);

// Bit numbers and fields of an atom's flag word m_atomflags.
namespace kvAtomFlag {
constexpr int MstRing = 0;
constexpr int Highlighted = 1;
constexpr int MstSterShift = 2; // 4-bit field
constexpr uint32_t MstSterMask = 0xF;
constexpr int MstDeloc = 6;
constexpr int Isotope = 7;
constexpr int Colored = 8;
constexpr int EDG = 9;
constexpr int EWG = 10;
constexpr int ExtSterShift = 11; // 3-bit field
constexpr uint32_t ExtSterMask = 0x7;
} // namespace kvAtomFlag

// Perceived stereo codes (MstSter) and externally supplied ones (ExtSter).
enum kvStereoCode : int {
    kvStereo_Incapable = 0, // ExtSter: no value
    kvStereo_P1 = 1,
    kvStereo_P2 = 2,
    kvStereo_Unspecified = 3,
    kvStereo_NotPerceived = 4,
};

const char* kvMstSterName(int code);
const char* kvExtSterName(int code);

class kvAtom : public kvObject {
public:
    // Atoms and bonds come and go by the thousand; their memory is kept for the next ones.
    KV_BLOCK_CACHED_CLASS

    kvAtom();
    kvAtom(int type, double x, double y);
    kvAtom(const kvAtom& other);
    kvAtom& operator=(const kvAtom&) = delete; // copy through Assign
    ~kvAtom() override = default;

    // A query atom for the query pseudo-elements, else a plain atom. Null when
    // memory runs out.
    static std::unique_ptr<kvAtom> Create(int type, double x, double y);

    void Reset();
    void Assign(const kvAtom& other);

    virtual std::unique_ptr<kvAtom> Clone() const;
    virtual bool IsQuery() const { return false; }
    virtual bool IsSuperatom() const { return false; }
    virtual bool IsDeloc() const { return false; }
    virtual int ObjectType() const { return kvObjType_Atom; }
    // 0 when no compared member differs, else the first difference, reported
    // in ctx (kvCompare.h).
    virtual int Compare(const kvAtom& other, kvCompareContext& ctx) const;
    // Renumber references into the outer molecule (superatom, variable
    // attachment): by an ordered old -> new map that need not cover every atom,
    // or by a vector indexed by old number (-1 for removed atoms).
    virtual void RemapAtomRefs(const std::map<int16_t, int16_t>& map) { (void)map; }
    virtual void RenumberAtomRefs(const std::vector<int16_t>& newNumbers) { (void)newNumbers; }
    // Validation (index: the atom's number, -1 alone). Checks shared by all
    // atom kinds, then the kind's own; see kvValidationContext for the answer.
    virtual bool CheckCommon(kvValidationContext& ctx, int16_t index);
    virtual bool Validate(kvValidationContext& ctx, int16_t index);

    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    double GetZ() const { return m_z; }
    void SetX(double x) { m_x = x; }
    void SetY(double y) { m_y = y; }
    void SetZ(double z) { m_z = z; }
    kvPoint2 Pos() const { return {m_x, m_y}; }
    void SetPos(const kvPoint2& p) {
        m_x = p.x;
        m_y = p.y;
    }
    kvPoint3 GetPosition3D() const { return {m_x, m_y, m_z}; }
    void SetPosition3D(const kvPoint3& p) {
        m_x = p.x;
        m_y = p.y;
        m_z = p.z;
    }
    int GetCharge() const { return m_charge; }
    void SetCharge(int charge) { m_charge = charge; }
    int GetRadical() const { return m_radical; }
    void SetRadical(int radical) { m_radical = radical; }
    int GetMass() const { return m_mass; }
    void SetMass(int mass) { m_mass = mass; }
    int GetValence() const { return m_valence; } // valence + 1; 0 none
    void SetValence(int valence) { m_valence = valence; }
    int GetNumImportedHs() const { return m_nImportedHs; }
    void SetNumImportedHs(int count) { m_nImportedHs = count; } // -1 none
    int16_t GetMappedAtom() const { return m_mappedAtom; }      // index + 1; 0 none
    void SetMappedAtom(int16_t mapped) { m_mappedAtom = mapped; }
    kvFlags& GetFlags() { return m_atomflags; }
    const kvFlags& GetFlags() const { return m_atomflags; }
    int GetMstSter() const;
    void SetMstSter(int code);
    int GetExtSter() const;
    void SetExtSter(int code);
    bool IsHighlighted() const { return m_atomflags.TestBit(kvAtomFlag::Highlighted); }
    void SetHighlighted(bool on) { m_atomflags.SetBit(kvAtomFlag::Highlighted, on); }
    bool IsColored() const { return m_atomflags.TestBit(kvAtomFlag::Colored); }
    void SetColored(bool on) { m_atomflags.SetBit(kvAtomFlag::Colored, on); }
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& label) { m_label = label; }

    // The label, else the element symbol ("?" for an unknown code) unless the
    // atom is carbon and showCarbon is false.
    std::string LabelText(bool showCarbon) const;

    // The fields, in declared order. The charge 4095 means any charge and 4094
    // is a second query code; both occur only on query atoms.
    int32_t m_type = 0;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    int32_t m_charge = 0;
    int32_t m_radical = 0;
    int32_t m_mass = 0;
    int32_t m_valence = 0;
    int32_t m_nImportedHs = -1;
    int16_t m_mappedAtom = 0;
    kvFlags m_atomflags{kvStereo_NotPerceived << kvAtomFlag::MstSterShift};
    std::string m_label;
};
