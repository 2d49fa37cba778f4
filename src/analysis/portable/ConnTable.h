// ConnTable: the compact connection table (atom and bond records by position) in which the
// drawing side and the label parser hand structures to the chemistry commands, its conversion
// to and from a core molecule, and the driver that lays a table out with the structure layout.
//
// The records and the conversions of one record are the chemistry core's (StructRecords); this
// layer adds what the commands need on top: a bond record that names no atom of the table (a
// negative index or one past the atoms) is open and gets no core bond, and every conversion
// keeps the pairing of bond records with core bonds explicit, so that writing a molecule back
// never gives one record another record's bond.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "core/StructRecords.h"
#include "core/kvSet.h"

class kvMolecule;

using ConnTable = StructRecords;

// One entry per bond record: a double bond's drawn side bits (style & 0x0B), 2 for every other
// bond.
using BondSides = std::vector<int32_t>;

struct ConnTableOrigin {
    double y = 0.0;
    double x = 0.0;
};

// The bond record names two atoms of the table.
bool ConnTable_IsClosedBond(const ConnTable& table, size_t bondRecord);
// Core bond index of every bond record (-1 for an open record), in the order the conversion
// creates core bonds.
std::vector<int32_t> ConnTable_CoreBondIndices(const ConnTable& table);

// Fills an empty molecule: core atom i from atom record i, one core bond per closed bond record
// in record order. With sides, they get one entry per bond record. Core exceptions pass through.
void ConnTable_ToMolecule(const ConnTable& table, kvMolecule& molecule, BondSides* sides);

// Rewrites the table from the molecule. With keep, symbols and elements stay, styles stay where
// they still fit, and when the molecule has one bond per closed record the core bonds go back to
// those records while open records stay as they are. The coordinates are scaled and moved when
// an origin is given or scale is not exactly 1: record y = origin y - core y x scale, record x =
// core x x scale + origin x. Builds the connection table first, so a failure changes nothing.
void ConnTable_FromMolecule(kvMolecule& molecule, ConnTable& table, const BondSides* sides, bool keep,
                            double scale, const ConnTableOrigin* origin);

kvSet kvSet_FromIndexSet(const std::set<int16_t>& indices);

// Lays out the table with the structure layout and writes the new coordinates back; true on
// success, records untouched on failure. Atom hints and bond hints (index -> 3-bit value) are
// handed to the layout in the core objects' flag words; bond indices name bond records.
bool ConnTable_Layout(ConnTable& table, uint32_t mode, const std::set<int16_t>* atoms,
                      const std::set<int16_t>* bonds, double bondLength, int16_t optionValue,
                      const std::map<int32_t, int32_t>* atomHints,
                      const std::map<int32_t, int32_t>* bondHints);

// 1 while a layout of ConnTable_Layout runs, else 0.
int32_t ConnTable_LayoutRunning();
