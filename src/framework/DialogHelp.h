// The help topic of the system dialog now shown: set before such a dialog opens, read when the
// dialog asks for help (its Help button, or F1 while it is up).
#pragma once

#include <cstdint>

int16_t& Dialog_HelpNumber();
