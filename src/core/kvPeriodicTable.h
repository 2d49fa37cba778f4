// The process-wide periodic table: kvElement records indexed by atomic number,
// filled from built-in data at start-up and optionally read from or written to
// a tab-separated text file.
#pragma once

#include "core/kvElement.h"
#include "core/kvErr.h"
#include "core/kvSet.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class kvPeriodicTable {
public:
    kvPeriodicTable() = default;
    virtual ~kvPeriodicTable() = default;
    kvPeriodicTable(const kvPeriodicTable&) = default;
    kvPeriodicTable& operator=(const kvPeriodicTable&) = default;

    // The one table of the process; empty until LoadBuiltIn (kvCore_Init).
    static kvPeriodicTable& Instance();

    int Count() const { return static_cast<int>(m_elements.size()) - 1; }
    bool InRange(int n) const { return n >= 1 && n <= Count(); }
    bool IsValid(int n) const { return InRange(n) && m_elements[n].IsDefined(); }
    const kvElement& Element(int n) const { return m_elements[n]; }
    kvElement& Element(int n) { return m_elements[n]; }

    std::string SymbolOf(int n) const;
    int NumberOf(const char* symbol) const;
    int NumberOf(const std::string& symbol) const { return NumberOf(symbol.c_str()); }
    kvRealNum MassOf(int n) const { return m_elements[n].Mass(); }
    int ValenceFor(int n, int bondCount) const { return m_elements[n].ValenceFor(bondCount); }
    static int NormalValence(int n);

    void SetElement(int n, const kvElement& record);
    void LoadBuiltIn();

    // The table file; nothing in the library sets the path.
    const std::string& Path() const { return m_path; }
    void SetPath(const std::string& path) { m_path = path; }
    void SetSaveChanges(bool on) { m_saveChanges = on; }
    bool SaveChanges() const { return m_saveChanges; }
    bool LoadedFromFile() const { return m_loadedFromFile; }
    bool ReadFile(kvErrDisposition err);
    bool WriteFile(kvErrDisposition err);

    bool operator==(const kvPeriodicTable& other) const;
    bool operator!=(const kvPeriodicTable& other) const { return !(*this == other); }

    // Element lists (sets of element numbers) to and from text.
    std::string ElementListText(const kvSet& list, bool allowNot, bool brackets) const;
    kvSet ParseElementList(const std::string& text) const;
    static kvSet ComplementOfList(const kvSet& list);

private:
    bool ReadLines(std::FILE* file, kvErrDisposition err, int& highest);

    std::vector<kvElement> m_elements;
    bool m_saveChanges = false;
    bool m_loadedFromFile = false;
    std::string m_path;
};

// True for the metals by atomic number: 3, 4, 11 to 13, 19 to 31, 37 to 50, 55 to 84 and every
// number above 86 (germanium, antimony and the other metalloids are not metals).
bool Element_IsMetal(int number);
