// SMD text: header with the creation date, the connection table with
// hydrogens, charges, radicals and isotope differences, coordinates and labels.
#include "formats/SmdWriter.h"

#include "core/kvIsotopes.h"
#include "interchange/SVXMLForm.h"

#include <cmath>
#include <cstdio>

namespace {

// The width is a minimum and not a cap: 7 in width 4 gives three blanks and the digit, while 12345
// in width 4 gives all five digits and pushes later columns to the right.
std::string Right(int64_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%*lld", width, static_cast<long long>(value));
    return text;
}

std::string Two(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Wedges drawn from their wide end are written narrow end first.
bool Exchanged(int32_t display) {
    return display == 4 || display == 7 || display == 10 || display == 12;
}

// An isotope of 0 means none is stated and gives 0. Adding 0.5 before floor rounds to the nearest
// whole number on both sides of zero: with a main mass of 12.0, isotope 13 gives 1 and isotope 11
// gives -1.
int32_t IsotopeDifference(const ffTextAtom& atom) {
    if (atom.isotope == 0) return 0;
    const int number = Elements_FromSymbolString(atom.symbol, nullptr, false);
    return int32_t(std::floor(atom.isotope - Elements_MainIsotopeMass(number) + 0.5));
}

// WritesAsSingle is asked before the order, so display codes matter for those bonds alone. A
// marked single bond fills two columns of width two, the bond type and then the stereo mark.
std::string SmdBondType(const ffTextBond& bond) {
    if (bond.WritesAsSingle()) {
        switch (bond.display) {
        case 5:
        case 6:
        case 7:
        case 9:
        case 10:
            return " 1 1";
        case 8:
        case 11:
        case 12:
            return " 1 4";
        case 1:
        case 2:
        case 3:
        case 4:
        case 13:
        case 14:
            return " 1 6";
        default:
            return " 1";
        }
    }
    switch (bond.order) {
    case 2:
    case 0x80:
        return " 2";
    case 4:
    case 0x100:
        return " 3";
    default:
        return "  1";
    }
}

std::string DateText(const DateRecord& date) {
    return Two(date.day) + "-" + Date_MonthAbbrev(date) + "-" + Two(date.year % 100) + " " + Two(date.hour) +
           ":" + Two(date.minute) + ":" + Two(date.second);
}

} // namespace

std::string ffTextStructure_WriteSMD(const ffTextStructure& table) {
    DateRecord date;
    Date_Now(date);
    return ffTextStructure_WriteSMD(table, date);
}

std::string ffTextStructure_WriteSMD(const ffTextStructure& table, const DateRecord& date) {
    const std::string& eol = SVXNewline;
    const int64_t atoms = int64_t(table.atoms.size()), bonds = int64_t(table.bonds.size());
    std::string text = ">STRT " + table.title + eol;
    text += ">DTCR Skelvane       0 " + DateText(date) + eol;
    // A section header counts the lines that follow it: the line of counts, then one per atom and
    // bond. Three atoms and two bonds give 6.
    text += ">CT               " + Right(atoms + bonds + 1, 4) + eol;
    text += std::to_string(atoms) + " " + std::to_string(bonds) + " (A2,5I2) (2I4,4I2)" + eol;
    for (const ffTextAtom& a : table.atoms) {
        // The symbol field is two characters wide, so a one-letter symbol gets a blank to keep the
        // number columns aligned.
        text += a.symbol + (a.symbol.size() == 1 ? " " : "");
        // The file states every atom's hydrogens: an element atom without a stated count carries
        // those its valence leaves (written as 0, a reader took alanine's carbons for bare ones).
        const int32_t hydrogens = a.hydrogens >= 0 ? a.hydrogens : a.element ? a.impliedHydrogens : 0;
        // The radical column is a yes or no flag; every kind of radical is written as 1.
        text += Right(hydrogens, 2) + Right(0, 2) + Right(a.charge, 2) +
                Right(a.radical != 0 ? 1 : 0, 2) + Right(IsotopeDifference(a), 2) + eol;
    }
    for (const ffTextBond& b : table.bonds) {
        const bool swap = Exchanged(b.display);
        text += Right(swap ? b.atom2 : b.atom1, 4) + Right(swap ? b.atom1 : b.atom2, 4) + SmdBondType(b) + eol;
    }
    text += ">CO   Points" + Right(atoms + 1, 10) + eol;
    text += "4 (2I8)" + eol;
    // Coordinates become whole ten-thousandths, so an x of 1.5 is written as 15000. The sign of y
    // is turned over because the table has y pointing down.
    for (const ffTextAtom& a : table.atoms)
        text += Right(int64_t(a.x * 10000 + 0.5), 8) + Right(int64_t(0.5 - a.y * 10000), 8) +
                Right(int64_t(a.z * 10000 + 0.5), 8) + eol;
    // The labels are counted first because the section header states their number; without labels
    // the whole section is left out.
    int64_t labelled = 0;
    for (const ffTextAtom& a : table.atoms)
        labelled += a.label.empty() ? 0 : 1;
    if (labelled > 0) {
        text += ">LB" + Right(labelled + 1, 19) + eol;
        text += std::to_string(labelled) + " (I3,X,A)" + eol;
        for (const ffTextAtom& a : table.atoms)
            if (!a.label.empty()) text += Right(a.number, 3) + ":" + a.label + eol;
    }
    return text;
}
