// libFuzzer target of the naming dictionary reader: any bytes taken as the
// dictionary file either read or are refused with a code. The index is looked
// up, every record of the group section and of two entries is read, and the
// group perception and the ring matcher run with what was read over small
// fixed structures, and whole naming calls read it as the dictionary file of
// a folder: each ends in a name or its error text; every call releases all it
// made.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "naming/EngineState.h"
#include "naming/GroupPerception.h"
#include "naming/NameTables.h"
#include "naming/NamingCall.h"
#include "naming/NamingDictionary.h"
#include "naming/RingPerception.h"

namespace {

using namespace tavlex;

struct Bonded {
    int a, b, code;
};

void SetStructure(const std::vector<int>& elements, const std::vector<Bonded>& bonds,
                  const std::vector<int>& charges) {
    EngineState& s = Engine();
    AllocateBondMatrix();
    s.AtomCount = uint8_t(elements.size());
    for (size_t k = 0; k < elements.size(); ++k) {
        s.AtomElement[k + 1] = uint8_t(elements[k]);
        s.AtomChargeValence[k + 1] = uint8_t(k < charges.size() ? charges[k] : 0);
        s.AtomChargeRead[k + 1] = s.AtomChargeValence[k + 1];
    }
    s.ChargedAtom = charges.empty() ? 0 : 255;
    for (const Bonded& b : bonds)
        SetBond(b.a, b.b, uint8_t(b.code));
}

void Begin() {
    EngineState& s = Engine();
    s.ComponentPass = 0;
    LoadNameTables();
    ResetCallState();
    s.RingAtoms.Clear();
}

// Every record of one section, read in turn; the reader must advance or stop.
void ReadSection(int32_t start, int32_t end) {
    EngineState& s = Engine();
    NamePart name;
    s.DictionaryPosition = start;
    while (s.DictionaryPosition < end) {
        const int32_t before = s.DictionaryPosition;
        if (!ReadPatternRecord(name, s.DictionaryPosition, end)) {
            if (s.ErrorCode != 309 || s.DictionaryPosition != before) std::abort();
            return;
        }
        if (s.DictionaryPosition <= before || s.DictionaryPosition > end) std::abort();
        if (s.Pattern.atomCount < 1 || s.Pattern.atomCount > kMaxPatternAtoms) std::abort();
    }
}

void PerceiveOn(const std::vector<int>& elements, const std::vector<Bonded>& bonds,
                const std::vector<int>& charges) {
    Begin();
    SetStructure(elements, bonds, charges);
    if (PerceiveRingSystems()) {
        const bool ok = PerceiveCharacteristicGroups();
        if (ok != (Engine().ErrorFlag == 0)) std::abort();
        if (!ok && Engine().GroupList) std::abort();
    }
    ReleaseCallState();
}

// A molfile of the atoms (element symbols, charges) and bonds.
std::string Molfile(const std::vector<const char*>& atoms, const std::vector<Bonded>& bonds,
                    const std::vector<int>& charges = {}) {
    char line[96];
    std::string text = "fuzz\n\n\n";
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", int(atoms.size()),
                  int(bonds.size()));
    text += line;
    for (size_t k = 0; k < atoms.size(); ++k) {
        const int c = k < charges.size() ? charges[k] : 0;
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0%3d  0  0  0  0\n", double(k), 0.0, 0.0,
                      atoms[k], c ? 4 - c : 0);
        text += line;
    }
    for (const Bonded& b : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", b.a, b.b, b.code);
        text += line;
    }
    return text + "M  END\n";
}

// The folder whose dictionary file the naming calls read: one per process,
// removed at its end.
const std::filesystem::path& Folder() {
    // Never destroyed, so that it is still there when the folder is removed.
    static const std::filesystem::path* folder = [] {
        auto* made =
            new std::filesystem::path(std::filesystem::temp_directory_path() /
                                      ("naming_dictionary_fuzzer." + std::to_string(std::random_device{}())));
        std::filesystem::create_directories(*made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return made;
    }();
    return *folder;
}

// Names the structure with the bytes as the folder's dictionary: a name, or
// its "ERR-" text and an empty message.
void NameWith(const std::string& molfile) {
    char name[601] = {}, second[601] = {}, notes[801] = {}, message[241] = {};
    const int32_t result = NameStructure(molfile.c_str(), "MOLFILE", Folder().string().c_str(), name, second,
                                         notes, message, "");
    if (strnlen(name, sizeof name) > 255 || second[0] || notes[0]) std::abort();
    const bool error = std::strncmp(name, "ERR-", 4) == 0;
    if ((result != 0) != error || (error && message[0])) std::abort();
}

void NameCalls(const uint8_t* data, size_t size) {
    std::ofstream file(Folder() / kDictionaryFileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    file.close();
    if (!file) std::abort();
    // Ethanol, nitrobenzene, pyridin-3-ol, benzoic acid and sodium chloride.
    NameWith(Molfile({"C", "C", "O"}, {{1, 2, 1}, {2, 3, 1}}));
    NameWith(Molfile(
        {"C", "C", "C", "C", "C", "C", "N", "O", "O"},
        {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1}, {7, 8, 2}, {7, 9, 1}},
        {0, 0, 0, 0, 0, 0, 1, 0, -1}));
    NameWith(Molfile({"N", "C", "C", "C", "C", "C", "O"},
                     {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {3, 7, 1}}));
    NameWith(Molfile(
        {"C", "C", "C", "C", "C", "C", "C", "O", "O"},
        {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1}, {7, 8, 2}, {7, 9, 1}}));
    NameWith(Molfile({"Na", "Cl"}, {}, {1, -1}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseDictionaryBytes(std::vector<uint8_t>(data, data + size));
    EngineState& s = Engine();

    Begin();
    int32_t start = 0, end = 0;
    if (ReadGroupSectionBounds(start, end)) {
        if (start < 4 || end < start || size_t(end) > size) std::abort();
        ReadSection(start, end);
    }
    RingSystemKey key;
    key.bytes.fill(9);
    int32_t entryEnd = 0;
    if (LookupDictionaryEntry(key, entryEnd)) ReadSection(s.DictionaryEntryStart, entryEnd);
    ReleaseCallState();

    // Groups of 2-aminoethanol with a nitro group, of a charged nitro group
    // on a ring and of a phospholane oxide.
    PerceiveOn({8, 6, 6, 7, 7, 8, 8}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {3, 5, 1}, {5, 6, 2}, {5, 7, 2}}, {});
    PerceiveOn(
        {6, 6, 6, 6, 6, 6, 7, 8, 8},
        {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1}, {7, 8, 2}, {7, 9, 1}},
        {0, 0, 0, 0, 0, 0, 1, 0, 2});
    PerceiveOn({15, 6, 6, 6, 6, 8}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 1, 1}, {1, 6, 2}}, {});

    // Ring patterns of the benzene entry mapped onto benzene.
    Begin();
    SetStructure({6, 6, 6, 6, 6, 6}, {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}}, {});
    if (PerceiveRingSystems()) {
        key.bytes.fill(0);
        key.bytes[0] = 1, key.bytes[1] = 6, key.bytes[2] = 6;
        if (LookupDictionaryEntry(key, entryEnd)) {
            NamePart name;
            BuildTargetGraph(s.RingAtoms);
            int records = 0;
            while (s.DictionaryPosition < entryEnd && records++ < 64 &&
                   ReadPatternRecord(name, s.DictionaryPosition, entryEnd)) {
                int scan = s.Target.count, mappings = 0;
                const AtomSet none;
                while (MatchRingPattern(scan, 2, none) && ++mappings < 20) {
                }
            }
        }
    }
    ReleaseCallState();
    CloseDictionaryFile();

    NameCalls(data, size);
    return 0;
}
