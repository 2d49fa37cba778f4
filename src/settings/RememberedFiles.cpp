#include "settings/RememberedFiles.h"

#include <list>

#include "framework/FileSpec.h"
#include "framework/portable/ExitProcs.h"

namespace {

// A remembered file with its last-write time when it was remembered: reading the time of the
// copy again would read the file as it is now, and a file written since would still look known.
struct Remembered {
    VwFileSpec spec;
    uint64_t writeTime = 0;
};

std::list<Remembered>& Files() {
    static std::list<Remembered> files;
    return files;
}

void ForgetAll() { Files().clear(); }

uint64_t WriteTimeOf(const VwFileSpec& spec) {
    VwFileSpec current(spec);
    uint64_t time = 0;
    current.GetModificationTime(time);
    return time;
}

// The entry that names the file and is not older than it; an entry older than the file goes.
std::list<Remembered>::iterator Find(const VwFileSpec& spec) {
    App_AddExitProc(ForgetAll);
    std::list<Remembered>& files = Files();
    for (auto entry = files.begin(); entry != files.end(); ++entry) {
        if (!entry->spec.Equals(spec)) continue;
        if (WriteTimeOf(spec) <= entry->writeTime) return entry;
        files.erase(entry);
        return files.end();
    }
    return files.end();
}

} // namespace

void RememberedFiles_Add(const VwFileSpec& spec) {
    if (Find(spec) != Files().end()) return;
    Files().emplace_back();
    Files().back().spec.Assign(spec);
    Files().back().writeTime = WriteTimeOf(spec);
}

bool RememberedFiles_Contains(const VwFileSpec& spec) { return Find(spec) != Files().end(); }

size_t RememberedFiles_Count() { return Files().size(); }
