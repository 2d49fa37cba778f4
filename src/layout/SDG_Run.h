// The structure layout's entry point: new 2-D coordinates for a core
// molecule, written into it in place, within a time budget.
#pragma once

#include <cstdint>

class kvCallbackTimer;
class kvMolecule;
class kvSet;
class sdgException;
struct LayoutOptions;

// Lays out the molecule (mode bits in SDGModes.h; the sets choose the atoms
// and bonds to place, none: see the layout state). True when the layout ran
// to its end; false for a molecule without atoms (error left untouched) or
// on a failure, whose layout error goes to the error out when given. On a
// failure the molecule gets its starting coordinates back.
bool SDG_Run(kvMolecule* molecule, uint32_t mode, const kvSet* atoms, const kvSet* bonds, double stdBndLen,
             LayoutOptions* options, kvCallbackTimer* timer, sdgException* error);

// The run sequence behind SDG_Run; failures leave as exceptions, except that a bailout (a ring
// design it cannot make) goes to the bailout out when given, and the run returns false.
bool SDG_Generate(kvMolecule* molecule, uint32_t mode, const kvSet* atoms, const kvSet* bonds,
                  double stdBndLen, LayoutOptions* options, kvCallbackTimer* timer,
                  sdgException* bailout = nullptr);

// Makes the layout the one the core's structure-record clean-up runs (StructRecords_CleanUp):
// the program's start-up calls it once.
void SDG_InstallForStructRecords();
