// The font name table of Mac and Windows family names.
#include "framework/portable/FontNameTable.h"

#include <utility>
#include <vector>

#include "framework/portable/ExitProcs.h"

namespace {

// Keeps one ordered list of Windows and Mac family pairs and searches it from the front in both
// directions, so an earlier pair hides later ones with the same name. Names are compared exactly,
// case included. The list starts with the standard pairs and grows through added pairs and failed
// Mac lookups; a reset starts it over.
struct NamePair {
    std::string windowsName;
    std::string macName;
};

constexpr const char* kStandardPairs[][2] = {
    {"Times New Roman", "Times"}, {"MS Sans Serif", "Geneva"}, {"Arial", "Helvetica"},
    {"Symbol", "Symbol"},         {"Wingdings", "Zapf Dingbats"}, {"Courier New", "Courier"},
};

std::vector<NamePair>& Table() {
    static std::vector<NamePair> table = [] {
        std::vector<NamePair> pairs;
        for (const auto& pair : kStandardPairs)
            pairs.push_back({pair[0], pair[1]});
        return pairs;
    }();
    return table;
}

void ReleaseTable() {
    // Swapping with an empty vector frees the storage, which clear() could keep. The initializer
    // in Table() runs only once, so the table then stays empty until pairs are added.
    std::vector<NamePair>().swap(Table());
}

} // namespace

std::string& Font_NameMapToWindows(std::string& out, const std::string& macName) {
    for (const NamePair& pair : Table()) {
        if (pair.macName == macName) {
            out = pair.windowsName;
            return out;
        }
    }
    // Stored before out is written, so that out and macName may be the same string.
    Font_NameMapAdd("Arial", macName);
    out = "Arial";
    return out;
}

std::string& Font_NameMapToMac(std::string& out, const std::string& windowsName) {
    for (const NamePair& pair : Table()) {
        if (pair.windowsName == windowsName) {
            out = pair.macName;
            return out;
        }
    }
    out = windowsName;
    return out;
}

void Font_NameMapAdd(const std::string& windowsName, const std::string& macName) {
    Table().push_back({windowsName, macName});
}

void Font_NameMapInit() {
    for (const auto& pair : kStandardPairs)
        Font_NameMapAdd(pair[0], pair[1]);
}

void Font_NameMapReset() {
    Table().clear();
    App_AddExitProc(ReleaseTable);
    Font_NameMapInit();
}

size_t Font_NameMapSize() {
    return Table().size();
}
