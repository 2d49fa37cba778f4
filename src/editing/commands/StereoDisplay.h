// Stereochemistry display: the command that shows or hides the stereo descriptors of atoms
// (R, S, r, s) and double bonds (E, Z), the texts of the descriptor codes, and the assignment of
// the codes from the perceived stereochemistry of the structure.
#pragma once

#include <cstdint>
#include <string>

#include "document/SVObject.h"
#include "framework/CommandIds.h"

class Document;


std::string Stereo_AtomDescriptorText(int32_t code);
std::string Stereo_BondDescriptorText(int32_t code);
// Computes and stores the descriptor codes of the atoms and bonds of the set.
void Stereo_AssignDescriptors(const SVObjectSet& objects);
// Command 228: toggles the display for the selection, or for the document when nothing (or
// everything) is selected.
void Cmd_ShowStereochemistry(Document* document);
