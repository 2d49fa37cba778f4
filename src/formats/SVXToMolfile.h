// Building the molfile model from an interchange document: nodes to atoms,
// bonds to bonds, superatoms expanded with "SUP" S-groups, bracketed groups
// to S-groups, alternative groups and long element lists to R-groups, and
// coordinates moved and scaled into molfile units.
#pragma once

#include "formats/MolfileModel.h"

class SVXDocument;

MDLMolFile Molfile_FromSVX(const SVXDocument& document);
MDLRxnFile Rxnfile_FromSVX(const SVXDocument& document);

// Turns every single bond between atoms of opposite charge into a double
// bond, moving both charges one step toward zero (root table and members).
void Molfile_NeutraliseChargeSeparation(MDLMolFile& molfile);
// Drops every S-group of the root table and of the R-group members.
void Molfile_RemoveSGroups(MDLMolFile& molfile);
