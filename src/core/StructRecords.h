// StructRecords: the flat structure records (atoms and bonds by position)
// through which the drawing side hands a structure to the chemistry core, the
// conversions between records and kvMolecule, and the clean-up driver that
// lays a record set out again with the structure layout.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class kvCallbackTimer;
class kvMolecule;
class kvSet;
class sdgException; // the structure layout's failure record

struct AtomRecord {
    std::string symbol;          // element symbol or label text
    int16_t element = 0;         // atomic number; outside 1..103 no element
    double y = 0.0;              // document coordinates, y growing downward
    double x = 0.0;
    std::vector<int32_t> bonds;  // the atom's bond indices, connection-table order
    int16_t isotope = 0;         // mass number, 0 natural
    int16_t hydrogens = 0;       // imported hydrogen count
    int8_t radical = 0;          // 0 none, 1 one, 2 two unpaired electrons
    int8_t charge = 0;
};

// Order classes 1..4; the style byte means by class: single-bond styles 1..17,
// double-bond bits (0x20 either, 0x04/0x40 delocalised, 0x01/0x02/0x08 the
// position of the second line).
struct BondRecord {
    int16_t begin = -1; // a negative index names an atom outside the set
    int16_t end = -1;
    int8_t order = 1;
    int8_t style = 1;
};

struct StructRecords {
    std::vector<AtomRecord> atoms;
    std::vector<BondRecord> bonds;

    // Bond records with a negative first or second atom index.
    int32_t CountOpenBonds() const;
};

// What the driver hands to the structure layout for one run.
struct LayoutRequest {
    int32_t bondOrderStep = 0;      // 0 none; 1 delocalise; 2 Kekule solve
    int32_t chainAngle = 0;         // degrees
    std::vector<int32_t> bondSides; // per bond record: 2, or a double bond's side bits
};

// The structure layout's entry point. The layout library installs it; until
// then the clean-up driver answers false.
using SDG_RunFunction = bool (*)(kvMolecule& molecule, uint32_t mode, const kvSet* atoms, const kvSet* bonds,
                                 double bondLength, LayoutRequest* request, kvCallbackTimer* timer,
                                 sdgException* error);
// Installs the layout; answers the previous function.
SDG_RunFunction StructRecords_SetLayout(SDG_RunFunction run);

// Fills an empty molecule: atom i from atom record i, bond i from bond record
// i (an open bond record gives a single bond between atoms 0 and 1, so that
// the numbering stays aligned). With a request, bondSides gets one entry per
// bond record. Core exceptions pass through.
void StructRecords_ToMolecule(const StructRecords& records, kvMolecule& molecule, LayoutRequest* request);

// Rewrites the records from the molecule. Builds the connection table first
// (throwing kvErr2 before any record changes). With keepExisting the records'
// symbols and elements stay and bond styles stay where they still fit. The
// coordinates are scaled and moved when an origin is given or scale is not 1.
void StructRecords_FromMolecule(kvMolecule& molecule, StructRecords& records, const LayoutRequest* request,
                                bool keepExisting, const double* scale, const double* originXY);

// A set of the indices: sized to their number, growing as needed.
kvSet IndexSet_ToKvSet(const std::set<int16_t>& indices);

// Lays out the chosen atoms and bonds of the records again (none: the layout
// chooses) and writes the new coordinates back. False, with the records
// untouched and the layout's failure in error, when the layout fails.
bool StructRecords_CleanUp(StructRecords& records, uint32_t mode, const std::set<int16_t>* atomSelection,
                           const std::set<int16_t>* bondSelection, int16_t bondLength, int16_t chainAngle,
                           const std::map<int32_t, int32_t>* atomStereo,
                           const std::map<int32_t, int32_t>* bondStereo, sdgException* error);
