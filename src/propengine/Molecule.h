// The molecule model of the property engine: one table of atom records shared
// by every molecule held, molecule k being the atoms MoleculeEnds[k-1]+1 to
// MoleculeEnds[k]. Five classes in a chain: CMolecule (data), CBaseUnit (atom
// records), CBaseFunc (perception and predicates), CMolUnit (molfile, typing,
// splitting, hydrogens, weight) and CDrawAction, the class of the working molecule.
#pragma once

#include "propengine/ByteSet.h"
#include "propengine/Real6.h"
#include "propengine/ShortText.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace propengine {

constexpr int kMaxAtoms = 2000;
constexpr int kMaxMolecules = 500;
constexpr int kMaxNeighbours = 8;

// The record of one atom. Neighbour arrays are numbered 1 to 8 (entry 0 unused).
struct AtomRecord {
    Real6 X, Y, Z;
    Real6 SavedX, SavedY, SavedZ;
    uint8_t NeighbourCount = 0;
    uint8_t AtomType = 0;
    uint8_t AtomicNumber = 0;
    uint8_t StereoCode = 0;
    int32_t MassDifference = 0;
    uint8_t HydrogenCount = 0;
    int32_t Colour = 0;
    int32_t Charge = 0;
    uint8_t Mark = 0;
    std::array<int16_t, kMaxNeighbours + 1> Neighbours{};
    std::array<uint8_t, kMaxNeighbours + 1> BondOrders{};
    int16_t BondWork = 0;
    ShortText<8> Symbol;
    ShortText<1> Tag;
    std::array<uint8_t, kMaxNeighbours + 1> BondTypes{};
};

class CMolecule {
public:
    CMolecule();
    CMolecule(const CMolecule&) = delete;
    CMolecule& operator=(const CMolecule&) = delete;

    // Entry i holds the record of atom i (1 to 2000) or nothing; entry 0 is unused.
    std::vector<std::unique_ptr<AtomRecord>> Atoms;
    std::array<int32_t, kMaxMolecules + 1> MoleculeEnds{};
    int32_t MoleculeCount = 0;

    // Work and result sets of ring perception, numbered from 1 (entry 0 unused).
    std::unique_ptr<ByteSet[]> AtomRingBonds;     // 100
    std::unique_ptr<ByteSet[]> FundamentalCycles; // 40
    std::unique_ptr<ByteSet[]> SystemRings;       // 20
    std::unique_ptr<ByteSet[]> Rings;             // 40
    std::unique_ptr<ByteSet[]> RingSystems;       // 40
    std::unique_ptr<ByteSet[]> Cycles;            // 255
    uint8_t BondCounter = 0;
    ByteSet RingAtoms;
    ByteSet RingBonds;
    std::array<uint8_t, 41> RingSizes{};
    uint8_t SystemRingCount = 0;
    uint8_t RingCount = 0;
    ByteSet ValidCycles;

    // The record of atom i; raises std::out_of_range when there is none.
    AtomRecord& Atom(int32_t i);
    const AtomRecord& Atom(int32_t i) const;
    // First and last atom of molecule m.
    int32_t FirstAtom(int32_t m) const { return MoleculeEnds[m - 1] + 1; }
    int32_t LastAtom(int32_t m) const { return MoleculeEnds[m]; }
};

class CBaseUnit : public CMolecule {
public:
    CBaseUnit();
    virtual ~CBaseUnit();

    int32_t AllocatedAtoms = 0;

    bool CreatePhysChem();
    void DestroyPhysChem();
    // Appends n cleared atom records after the allocated ones; false, with
    // nothing changed, when that would pass 2000 atoms.
    bool NewAtom(int32_t n);
    // Frees the records of the last n allocated atoms.
    void DelAtom(int32_t n);
    // Empties the model.
    void DelAllAtoms();
};

class CBaseFunc : public CBaseUnit {
public:
    CBaseFunc() = default;
    ~CBaseFunc() override = default;

    int32_t BondCount = 0;
    uint8_t RingSystemCount = 0;

    // Marks every atom reachable from start (breadth first) and counts them.
    void Prechod_cez_graf(int32_t start, int32_t& count);
    // Number of bonds of molecule m, each counted once.
    int32_t Pocet_vazieb_v_molekule(uint8_t m) const;

    bool Are_connected(int32_t a, int32_t b) const;
    uint8_t Double_bond_O_is_connected(int32_t a) const;
    uint8_t Carbonyl_group_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    bool Pyrrol_Nitrogen(int32_t n) const;
};

class CMolUnit : public CBaseFunc {
public:
    // Reads a V2000 molfile text as one new molecule and types its atoms. True
    // when a molecule of at least one atom was read; false, with the model
    // unchanged, for 0 atoms and for a text that breaks the model's limits
    // (LastErrorCode says which). A field that must hold a number and does not
    // raises EConvertError, also with the model unchanged.
    bool READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(const char* text);
    bool READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(std::string_view text);

    // Typing of the last molecule: untyped atoms by element and bonds, then
    // amine nitrogens into amide or planar nitrogens.
    void URCENIE_TYPOV_PRE_ATOMY();
    void CORRECTIONS_OF_TYPES();

    // Splits everything held into connected molecules.
    void Rozklad();
    // Completes the typed atoms of molecule m with atoms of type h and marks
    // missing multiple bonds; the number of atoms added, -1 when refused.
    int32_t AddHydrogens_or_Valencies_2D(uint8_t m, uint8_t h);
    int32_t AddHydrogens_2D(uint8_t m);
    // Makes room for n atoms at the end of molecule m by moving later molecules up.
    void Posun_indexov_pred_pridanim_atomov(uint8_t m, int32_t n);
    // Molecular weight of molecule m.
    Real6 MOL_WEIGTH(uint8_t m) const;

private:
    void ExchangeAtoms(int32_t j, int32_t a);
    void AppendBondedAtom(uint8_t m, int32_t p, uint8_t type, uint8_t order);
    bool ScanForMissingBonds(uint8_t m, bool apply);
    void ConvertFreeEnd(int32_t p, int slot, uint8_t order);
};

class CDrawAction : public CMolUnit {};

} // namespace propengine
