// A lone substituent name (methyl, tert-butoxy) is refused: its structure
// would have an open valence. The lists compared with the reference
// converter's radical readings of such names convert the radical's name
// instead ("methyl radical"), whose structure is the same group with its
// unpaired electron.
#pragma once

#include <string>

inline bool RefusedAsSubstituent(const std::string& message) {
    return message.find("names a substituent, not a compound") != std::string::npos;
}

inline std::string RadicalName(const std::string& name) {
    return name + " radical";
}
