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
#include <string>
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
    // The fragment mark: the estimation drivers set "*" on the atoms that the
    // contribution methods are to count.
    ShortText<1> Tag;
    std::array<uint8_t, kMaxNeighbours + 1> BondTypes{};
    // Set by the estimation drivers' valence check on an atom it refused.
    uint8_t ValenceMark = 0;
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

    // Ring perception of molecule m: smallest rings, ring systems and, when
    // PerceiveAromaticity is set, the aromatic bond codes. overflow is 1 when
    // the molecule has more rings or atoms than the fixed tables hold; the ring
    // fields are then not to be used.
    void Analyza_najmensich_cyklov(uint8_t m, uint8_t& overflow, uint8_t electronSwitch);
    // Marks the tree parts of molecule m (Mark 1): what is left unmarked are
    // ring atoms, atoms between rings and isolated atoms.
    void Oznacenie_atomov_v_cykloch(uint8_t m);
    // Number of members of the set among 1..upTo.
    static uint8_t CountElements(const ByteSet& set, uint8_t upTo);

    // Aromaticity of the current ring system: every elementary cycle generated
    // from its smallest rings, and the recoding of an aromatic cycle's bonds.
    void GIBS(uint8_t& overflow);
    void Analyza_Cyklu(const ByteSet& cycle, uint8_t electronSwitch);

    // Single-atom predicates.
    bool Atom_is_aromatic(int32_t a) const;
    bool Carbon_is_olefinic(int32_t a) const;
    bool Carbon_is_in_carbonyl(int32_t a) const;
    bool Nitrogen_is_in_nitroso(int32_t a) const;
    bool Carbon_is_in_cyano(int32_t a) const;
    bool Carbon_in_Nitril(int32_t a) const;
    bool Nitrogen_is_in_nitro(int32_t a) const;
    bool Oxygen_is_in_hydroxy(int32_t a) const;
    bool Are_connected(int32_t a, int32_t b) const;
    uint8_t Double_bond_O_is_connected(int32_t a) const;
    bool Pyrrol_Nitrogen(int32_t n) const;

    // Predicates of an atom of molecule m.
    bool Atom_in_cycle(uint8_t m, int32_t a) const;
    bool Atom_is_in_hydroxy_group(uint8_t m, int32_t a) const;
    uint8_t Number_of_connected_Hydrogens(uint8_t m, int32_t a) const;
    bool Atom_is_connected_to_aromatic_cycle(uint8_t m, int32_t a) const;
    bool Atom_is_in_pyridine(uint8_t m, int32_t a) const;
    bool Cycle_is_pyridine(uint8_t m, uint8_t r) const;
    bool Carbon_is_in_Carbonyl_Group(uint8_t m, int32_t a, int32_t& found) const;
    bool Carbon_is_in_Thio_Group(uint8_t m, int32_t a, int32_t& found) const;
    // The environment code: per neighbour its bond order digit and atomic
    // number in two columns, sorted, at most 18 characters.
    void Okolie_atomu(uint8_t m, int32_t a, std::string& code) const;
    void Numbers_of_bonds(uint8_t m, int32_t& bonds, int32_t& singles, int32_t& doubles, int32_t& triples,
                          int32_t& code5, int32_t& code6, int32_t& carbons, int32_t& hydrogens) const;

    // Neighbour groups of atom a: each returns how many it counted and leaves
    // found at the last matching neighbour.
    uint8_t Nitroso_group_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t Carbonyl_group_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t Hydroxy_group_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t NH_group_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t NH2_group_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t N_SP3_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t N_group_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t N_SP2_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t C_SP3_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t O_SP3_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t C_aromatic_N_group_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t C_double_bond_N_group_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t Vinyl_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t COOH_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t NO2_group_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t SO2_group_is_connected(uint8_t m, int32_t a, int32_t& found) const;
    uint8_t CH2_is_connected(uint8_t m, int32_t previous, int32_t a, int32_t& found) const;

    // The short code of an atom that contribution methods use ("CAR", "OH ", ...).
    void Assign_Code_of_Atom(int32_t a, std::string& code) const;
    // Sorts the first n codes (codes[0] is the first) in ascending order.
    static void UsporiadanieRetazca(int16_t n, ShortText<2>* codes);

    // Places the double bonds of the sp2 atoms of molecule m by alternating
    // walks: mode 0 removes theirs first and rebuilds all, mode 1 only
    // completes the missing ones. Aromatic types become C2 and N2; Mark is
    // used as scratch.
    void DoplnenieDvojitychVazieb(uint8_t m, uint8_t mode);

    // Preparation for the canonical code: the hydrogens of molecule m move
    // behind its other atoms and every neighbour list is sorted ascending.
    void Atomy_H_na_Koniec(uint8_t m, bool& error);
    // Rebuilds the double bonds (mode 0), runs ring perception and counts the
    // atoms of charged types; error when ring perception overflows.
    void MolecularAtributes(uint8_t m, std::vector<uint8_t>& buffer, bool& error);
    // The canonical code of molecule m (prepared as above) into code, which is
    // resized to 1500 bytes and zero-filled first; error when no code was made.
    void CanonicalCodeForMolecule(uint8_t m, uint8_t mode, std::vector<uint8_t>& code, bool& error);
    // The hydrogen atoms of molecule m, or its implicit count when it holds none.
    int32_t NrHydrogenAtoms(uint8_t m) const;
    int16_t HeavyAtomCount = 0;
    int16_t CodeHydrogenCount = 0;
    int16_t ChargedTypeCount = 0;

    // Marks the N=O bonds of nitro groups of molecule m with BondTypes 6.
    void MarkNitroBonds(uint8_t m);

    // Group counters of molecule m (each counted atom is marked).
    int32_t C_TOTAL(uint8_t m);
    int32_t H_TOTAL(uint8_t m);
    int32_t F_ALIPHATIC(uint8_t m);
    int32_t Cl_ALIPHATIC(uint8_t m);
    int32_t Br_ALIPHATIC(uint8_t m);
    int32_t I_ALIPHATIC(uint8_t m);
    int32_t F_AROMATIC(uint8_t m);
    int32_t Cl_AROMATIC(uint8_t m);
    int32_t Br_AROMATIC(uint8_t m);
    int32_t I_AROMATIC(uint8_t m);
    int32_t OH_ALCOHOLS(uint8_t m);
    int32_t OH_PHENOLS(uint8_t m);
    int32_t O_NONRING(uint8_t m);
    int32_t O_ATTACHED_TO_BENZENE(uint8_t m);
    int32_t O_RING(uint8_t m);
    int32_t O_RING_FURAN(uint8_t m);
    int32_t CHO_ALIPHATIC(uint8_t m);
    int32_t CHO_AROMATIC(uint8_t m);
    int32_t CO_ALIPHATIC(uint8_t m);
    int32_t CO_AROMATIC(uint8_t m);
    int32_t COO_ALIPHATIC(uint8_t m);
    int32_t COO_AROMATIC(uint8_t m);
    int32_t COOH_ALIPHATIC(uint8_t m);
    int32_t COOH_AROMATIC(uint8_t m);
    int32_t NH2_ALIPHATIC(uint8_t m);
    int32_t NH2_AROMATIC(uint8_t m);
    int32_t NH_ALIPHATIC(uint8_t m);
    int32_t NH_AROMATIC(uint8_t m);
    int32_t NITROGEN_ALIPHATIC(uint8_t m);
    int32_t NITROGEN_AROMATIC(uint8_t m);
    int32_t CN_ALIPHATIC(uint8_t m);
    int32_t CN_AROMATIC(uint8_t m);
    int32_t NO2_ALIPHATIC(uint8_t m);
    int32_t NO2_AROMATIC(uint8_t m);
    int32_t S_NONRING(uint8_t m);
    int32_t S_ATTACHED_TO_BENZENE(uint8_t m);
    int32_t S_RING(uint8_t m);
    int32_t SH_ALIPHATIC(uint8_t m);
    int32_t SH_AROMATIC(uint8_t m);
    // First-order connectivity index of the heavy-atom skeleton.
    Real6 FIRST_ORDER_CONNECTIVITY_TERM(uint8_t m) const;

private:
    void RingSearch(uint8_t electronSwitch, int32_t n);
    void ConvertRingsToAtoms();
    // Calls visit(i, slot, nb, number) for every ring-system bond of the
    // molecule under analysis, numbered from 1 as ring perception numbers them.
    template <typename Visit> void ForEachRingBond(Visit visit);
    void _INC(int32_t& count, int32_t a);
    bool InRing(uint8_t m, int32_t a) const { return Atom_in_cycle(m, a); }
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
