#include "framework/DialogHelp.h"

int16_t& Dialog_HelpNumber() {
    static int16_t number = 0;
    return number;
}
