// The 1H-NMR and 13C-NMR Shifts commands: the selected structure goes to the NMR prediction as
// molfile text, and the annotated drawing it returns opens as a new untitled document.
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

class SvSelection;


// The prediction's data folder: "Ravlen" beside the items folder the preferences name, else
// beside the program; with a trailing backslash.
std::string Nmr_DataFolder();

// Runs the prediction for the target (carbon-13 for command 369); a returned document opens in
// front, a message alone is shown as a stop alert, an empty target does nothing. Always 0.
OSErr Cmd_PredictNMRShifts(SvSelection* target, uint16_t command);

// The prediction the commands call; tests put a stand-in in its place.
using NmrPredictFunction = std::string (*)(const std::string& molfile, const std::string& folder, int carbon13,
                                           std::string& document);
NmrPredictFunction& Nmr_Predictor();
