// Expand Label: each selected labelled atom is replaced by the atoms and bonds its label stands
// for, grown out of the place where the label was and laid out around it, in one undo step
// "Label Expansion".
#pragma once

#include <cstdint>

#include "analysis/portable/ConnTable.h"
#include "document/SVObject.h"
#include "document/Undo.h"
#include "framework/portable/Status.h"
#include "text/portable/LabelFragment.h"
#include "framework/CommandIds.h"

class SVText;
class SvSelection;

constexpr int32_t kUndoLabelExpansion = 232;

// The connection table of a label's expansion: one atom record per expansion atom, one bond
// record per bond (an outside bond begins at -1).
ConnTable Labels_ConnTableOf(const LabelFragment& fragment);

// What puts a contracted label's objects back in place of its atom (the editing layer's
// SVText::ExpandContracted, which LabelCommands_Install installs). Without it a contracted label
// is left as it is.
using ContractedLabelExpander = int16_t (*)(SVText& text);
ContractedLabelExpander& Labels_ContractedExpander();

// Expands the labelled atoms among the candidates; the status of the last expansion (0 when
// none ran).
OSErr Labels_Expand(const SVObjectSet& candidates);

// The command: the structure check first (Stop there changes nothing), then the expansion.
OSErr Cmd_ExpandLabels(SvSelection* target);
