// Writing the molfile model as text: V2000 connection tables, molfiles,
// R-group files and reaction files, every line ended by the interchange
// library's current line-end text.
#pragma once

#include <cstdint>
#include <string>

#include "formats/MolfileModel.h"

// Output option bits of the connection-table writer.
enum MolfileOption : uint32_t {
    kMolOptSGroups = 2,     // S-group lines
    kMolOptAttachments = 4, // "M  APO", "M  AAL" and "M  RGP"
    kMolOptComponents = 16, // H0 and reaction-component columns
    kMolOptMapping = 32,    // mapping, inversion, exact change, reacting centre
    kMolOptQuery = 64,      // query columns and lines, atom lists
};
constexpr uint32_t kMolfileOptions = 95;    // a molfile of its own
constexpr uint32_t kRxnMemberOptions = 113; // each molfile of a reaction file

// A table of more than 999 atoms or bonds does not fit the layout's columns:
// the writers then raise std::runtime_error and write nothing.
std::string Molfile_ConnTabText(const MDLConnTab& table, uint32_t options);
std::string Molfile_Text(const MDLMolFile& molfile, uint32_t options = kMolfileOptions);
std::string Rxnfile_Text(const MDLRxnFile& rxn);
