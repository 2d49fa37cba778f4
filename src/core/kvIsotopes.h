// The drawing side's element and isotope table, read from the data file
// "Isotopes Table.txt": per element its symbol, average mass, usual valences
// and natural isotopes, plus symbols of their own for labelled isotopes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct IsotopeInfo {
    double mass = 0.0;
    double abundance = 0.0; // as written in the file (percent)
    char label[4] = {};     // symbol of a labelled-isotope entry, or empty
    int32_t massNumber = 0; // mass rounded, halves up
};

// A valence list: count, then that many values.
struct ElementValences {
    static constexpr int kMaxValues = 13;
    int8_t count = 0;
    int8_t values[kMaxValues] = {};
};

struct ElementInfo {
    double mass = 0.0; // average mass; the isotope's mass for a labelled isotope
    std::vector<IsotopeInfo> isotopes;
    int32_t atomicNumber = 0;
    int16_t massNumber = 0; // 0 for an element entry
    char symbol[4] = {};    // at most 3 significant, zero-terminated when shorter
    ElementValences valences;

    std::string Symbol() const;
    bool IsElement() const { return massNumber == 0; }
    // Highest abundance, the first of equal ones; null without isotopes.
    const IsotopeInfo* MainIsotope() const;
    double MainIsotopeMass() const;
    // The entry's own list for charge 0 (or without valences), else the list
    // of the isoelectronic element (number minus charge).
    const ElementValences& Valences(int charge) const;
};

// What the table needs of the program: reading the data file when it changed
// and reporting a bad line to the user. The program installs both at start-up.
struct kvIsotopeTableHost {
    // Reads the whole file into *text when *force is set or the file changed
    // since the last read, then sets *force; 0 also when nothing was read.
    int16_t (*readIfNewer)(bool* force, std::string* text) = nullptr;
    // Tells the user about a bad line (1-based line number, text, length).
    void (*reportLineError)(int32_t line, const char* text, int32_t length) = nullptr;
};

void Elements_SetHost(const kvIsotopeTableHost& host);

// Status of a load stopped at a bad line (already reported to the user), and
// of a load without an installed reader.
constexpr int16_t kElements_BadLine = -128;
constexpr int16_t kElements_NoReader = -108;

// Refreshes the table when the file changed (always while it is empty). A bad
// line leaves the table as it was before the call.
int16_t Elements_Load();
// Empties the table (tests, shut-down).
void Elements_Clear();

const ElementInfo& Elements_GetByNumber(int number);
const ElementInfo& Elements_GetByNumberRaw(int number);
double Elements_AverageMass(int number);
double Elements_MainIsotopeMass(int number);
// The longest symbol no longer than length that begins the text (first of
// equal length in symbol order), or null. May be a labelled-isotope entry.
const ElementInfo* Elements_FindSymbolPrefix(const char* text, unsigned length);
// The atomic number of the symbol beginning the text (0 when none, or when it
// is a labelled isotope and allowIsotopes is false); *symbolLength, when
// given, receives the found symbol's length or 0.
int Elements_LookupSymbol(const char* text, int length, char* symbolLength, bool allowIsotopes);
int Elements_FromSymbolString(const std::string& text, char* symbolLength, bool allowIsotopes);
