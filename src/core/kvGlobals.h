// kvGlobals: the process-wide constants of the core: element-number sets, the
// quiet level that silences message boxes during batch work, and switches.
#pragma once

#include <cstdint>
#include <string>

#include "core/kvSet.h"

// Display defaults kept with the globals: copied, compared word by word and
// written or read as 52 raw bytes.
struct kvDisplayDefaults {
    uint8_t bytes[7] = {0, 0, 0, 1, 0, 0, 0};
    uint8_t pad0 = 0;
    int32_t value0 = 0;
    uint32_t colours[5] = {0xC0C0C0u, 0x00FF00u, 0x7F007Fu, 0x0000FFu, 0xFFFFFFu};
    int32_t value1 = 0;
    int32_t value2 = 12;
    uint8_t bytes2[2] = {0, 0};
    uint8_t pad1[2] = {0, 0};
    int32_t value3 = 100;
    uint8_t byte3 = 0;
    uint8_t pad2[3] = {0, 0, 0};

    static constexpr size_t RawSize = 52;
    void WriteRaw(uint8_t* out) const; // RawSize bytes
    void ReadRaw(const uint8_t* in);   // RawSize bytes
    bool operator==(const kvDisplayDefaults& other) const;
};

class kvGlobals {
public:
    kvGlobals();
    virtual ~kvGlobals();
    kvGlobals(const kvGlobals&) = delete;
    kvGlobals& operator=(const kvGlobals&) = delete;

    // The one process-wide instance (made on first use).
    static kvGlobals& Instance();

    // While not zero, kvErr::Report shows no message box.
    int32_t QuietLevel = 0;

    kvSet CommonElements;
    kvSet Halogens;
    kvSet Metals;
    kvSet AlkaliAndAlkalineEarth;
    kvSet QueryTypes;
    kvSet GenericTypes;
    kvSet TransitionLikeMetals;
    kvSet UncommonElements;
    kvSet Heteroatoms;
    kvSet PseudoElements;

    // Switches; all false at start and nothing in the program sets them.
    bool SwitchesA[2] = {};
    kvDisplayDefaults Display;
    bool SwitchesB[5] = {};
    std::string Text;
    bool SwitchesC[12] = {};

    // The seventeenth switch: molecule validation skips its checks.
    bool SkipValidation() const { return SwitchesC[9]; }
    void SetSkipValidation(bool skip) { SwitchesC[9] = skip; }
};

// Raises the quiet level for the length of a scope and restores it after.
class kvQuietScope {
public:
    explicit kvQuietScope(int32_t level = 1) : m_saved(kvGlobals::Instance().QuietLevel) {
        kvGlobals::Instance().QuietLevel = level;
    }
    ~kvQuietScope() { kvGlobals::Instance().QuietLevel = m_saved; }
    kvQuietScope(const kvQuietScope&) = delete;
    kvQuietScope& operator=(const kvQuietScope&) = delete;

private:
    int32_t m_saved;
};
