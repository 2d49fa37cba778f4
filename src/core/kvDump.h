// The structure dump: helpers of kvMolecule::Dump and kvSuperatom::DumpSection
// (both defined in kvDump.cpp), which write a molecule for people to read
// into the core log.
#pragma once

#include <cstdint>
#include <string>

class kvAtom;
class kvMolecule;
class kvPerception;
class kvStereoResult;

// v written with "%lf", then trailing '0' characters dropped while more than
// two characters remain (100 gives "100.", -0.5 gives "-0.5").
std::string kvFormatDouble(double v);

// True when the drawn (graphical) parity of atom i differs from the assessed
// or externally given stereo; false without a perception result.
bool kvGraphicalStereoDiffers(kvMolecule& molecule, const kvAtom& atom, kvPerception* perception,
                              kvStereoResult* stereo, int16_t i);

// The process-wide mark that some dump has run (so the legend is written at
// most once, by the first dump). Tests set it back to see the legend again.
bool kvDump_LegendDone();
void kvDump_SetLegendDone(bool done);
