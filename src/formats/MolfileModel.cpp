/*
 * Looks up atoms and bonds of a connection table by one-based number, translates S-group codes to
 * and from their three-letter texts, and formats numbers and property lines for molfile output.
 * Reading an unknown S-group text throws, as does writing a number too wide for its field, so
 * callers must be ready for std::runtime_error.
 */
#include "formats/MolfileModel.h"

#include <cstdio>
#include <stdexcept>

namespace {

struct CodeText {
    int32_t code;
    const char* text;
};

const CodeText kSGroupTypes[] = {
    {kSgSUP, "SUP"}, {kSgMUL, "MUL"}, {kSgSRU, "SRU"}, {kSgMON, "MON"}, {kSgMER, "MER"},
    {kSgCOP, "COP"}, {kSgCRO, "CRO"}, {kSgMOD, "MOD"}, {kSgGRA, "GRA"}, {kSgCOM, "COM"},
    {kSgMIX, "MIX"}, {kSgFOR, "FOR"}, {kSgDAT, "DAT"}, {kSgANY, "ANY"}, {kSgGEN, "GEN"},
};

const CodeText kSGroupSubtypes[] = {
    {kSstCOP, "COP"},
    {kSstALT, "ALT"},
    {kSstRAN, "RAN"},
    {kSstBLO, "BLO"},
};

// The match is exact, including case and blanks, so a text must arrive trimmed.
template <size_t N> int32_t CodeOf(const CodeText (&table)[N], const std::string& text)
{
    for (const CodeText& row : table)
        if (text == row.text) return row.code;
    throw std::runtime_error("unexpected code");
}

} // namespace

const MDLAtom& MDLConnTab::Atom(int32_t number) const
{
    // One shared default atom stands in for a number out of range, so the returned reference stays
    // valid and callers can read it without a check.
    static const MDLAtom blank;
    return ValidAtom(number) ? atoms[size_t(number - 1)] : blank;
}

const MDLBond& MDLConnTab::Bond(int32_t number) const
{
    static const MDLBond blank;
    return ValidBond(number) ? bonds[size_t(number - 1)] : blank;
}

MDLAtom* MDLConnTab::AtomPtr(int32_t number)
{
    // Gives null rather than the blank atom, because the caller may write through the pointer.
    return ValidAtom(number) ? &atoms[size_t(number - 1)] : nullptr;
}

int32_t MDL_SGroupTypeCode(const std::string& text)
{
    return CodeOf(kSGroupTypes, text);
}

int32_t MDL_SGroupSubtypeCode(const std::string& text)
{
    return CodeOf(kSGroupSubtypes, text);
}

const char* MDL_SGroupTypeText(int32_t code)
{
    for (const CodeText& row : kSGroupTypes)
        if (row.code == code) return row.text;
    // An unlisted code is written as "GEN", whereas reading an unlisted text throws.
    return "GEN";
}

void MDLPropertyLine::Add(int32_t atom, int32_t value)
{
    // Atom and value lie side by side, so entry i is found at 2 * i and 2 * i + 1.
    m_values.push_back(atom);
    m_values.push_back(value);
}

std::string MDLPropertyLine::Text(const std::string& eol) const
{
    std::string text;
    const size_t entries = m_values.size() / 2;
    // Each output line repeats the tag and carries its own entry count. Without entries the loop
    // never runs and the text is empty.
    for (size_t first = 0; first < entries; first += kEntriesPerLine) {
        const size_t count = std::min(kEntriesPerLine, entries - first);
        text += "M  " + m_tag + MDL_Field(int32_t(count));
        for (size_t i = first; i < first + count; ++i)
            text += " " + MDL_Field(m_values[2 * i]) + " " + MDL_Field(m_values[2 * i + 1]);
        text += eol;
    }
    return text;
}

std::string MDL_Field(int32_t value, int width)
{
    std::string digits = std::to_string(value);
    // A minus sign takes a column too: -100 needs a width of 4. Throwing keeps a long number from
    // shifting the columns after it.
    if (int(digits.size()) > width)
        throw std::runtime_error("The structure holds the number " + digits + ", too wide for the columns of a molfile.");
    if (int(digits.size()) < width) digits.insert(0, size_t(width) - digits.size(), ' ');
    return digits;
}

std::string MDL_Real(double value)
{
    char buffer[64];
    // Right-aligned with four decimals: 1.5 becomes four blanks and "1.5000".
    std::snprintf(buffer, sizeof buffer, "%10.4f", value);
    return buffer;
}
