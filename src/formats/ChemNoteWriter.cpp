// ChemNote molecule files: fixed header, one line per atom and per bond,
// fixed trailer.
#include "formats/ChemNoteWriter.h"

#include "interchange/SVXMLForm.h"

namespace {

// One entry for each line, in file order and without line ends, which AppendLines adds. The last
// entry names the columns of the atom lines that follow it.
const char* const kHeader[] = {
    "! Polygen 133",
    "ChemNote molecule file created by VH Skelvane\xAE",
    "* File format version number",
    "90.0928",
    "* File update version number",
    "92.0319",
    "*",
    "* molecule name",
    "Undefined Name",
    "* empirical formula",
    "Undefined Empirical Formula",
    "* need 3D conversion?",
    "1",
    "* 3D displacement vector",
    "   0.000    0.000    0.000",
    "* 3D rotation matrix",
    " 1.000  0.000  0.000  0.000  1.000  0.000  0.000  0.000  1.000",
    "* 3D scale factor",
    "0.000000",
    "* 2D scale factor",
    "1.000000",
    "* 2D attributes",
    "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
    "* 3D attributes",
    "0 0 0 0 0 0 0 0 0 0 0",
    "* Global display attributes",
    "1 0 1 12 256",
    "* Atom List",
    "* Atom# Lbl Type x y x y z bits chrg ichrg frag istp lp chrl ring frad name seg grp FLAGS sat dfoxid "
    "useroxid Sh_type Sh_nr Qstring",
};

const char* const kBondHeader[] = {
    "* Bond List",
    "* Bond# bond_type atom1 atom2 cis/trans length locked ring Sh_type Sh_nr Qorder Qtopol Qstereo",
};

const char* const kTrailer[] = {
    "* Fragment List",   "* Fgmt#  Label  Atoms",
    "* Bond Angles",     "* bond1 bond2 angle locked",
    "* Dihedral Angles", "* at1-cons at1 at2 at2-cons angle locked",
    "* Planarity data",  "* User data area",
    "* End of File",
};

// Taking the array by reference lets the compiler supply its length, so lines can be added to a
// table without changing a count.
template <size_t N> void AppendLines(std::string& text, const char* const (&lines)[N]) {
    for (const char* line : lines)
        text += std::string(line) + SVXNewline;
}

// Several displays share one code, for example 2, 3 and 4. What tells the two directions apart is
// the order of the atoms, which the caller swaps. The leading space separates the code from the
// bond number.
std::string BondType(const ffTextBond& bond) {
    if (bond.WritesAsSingle()) {
        switch (bond.display) {
        case 1:
            return " 13";
        case 2:
        case 3:
        case 4:
            return " 5";
        case 5:
            return " 19";
        case 8:
        case 11:
        case 12:
            return " 18";
        case 13:
        case 14:
            return " 14";
        case 6:
        case 7:
        case 9:
        case 10:
            return " 4";
        default:
            return " 1";
        }
    }
    // Aromatic order 0x80 arrives here only for bonds that were given no Kekule form when the
    // table was filled.
    switch (bond.order) {
    case 2:
        return " 2";
    case 4:
    case 0x100:
        return " 3";
    case 0x80:
        return " 7";
    default:
        return "  1";
    }
}

} // namespace

// Writes the table as it stands: implied hydrogens do not become atoms, and y is not turned over
// as in the connection table. An atom appears by its symbol, and its label is not used.
std::string ffTextStructure_WriteChemNote(const ffTextStructure& table) {
    const std::string& eol = SVXNewline;
    std::string text;
    AppendLines(text, kHeader);
    for (const ffTextAtom& a : table.atoms) {
        // Coordinates are written as whole hundredths, so 1.5 becomes 150.
        text += std::to_string(a.number) + " " + a.symbol + " 255 " +
                std::to_string(int64_t(a.x * 100 + 0.5)) + " " + std::to_string(int64_t(a.y * 100 + 0.5)) +
                " 0 0 0 1 0.0 " + std::to_string(a.charge) + " 0 " + std::to_string(a.isotope);
        // A radical goes in the "frad" column, after the lone-pair, chirality and ring columns.
        if (a.radical >= 1 && a.radical <= 3) text += " 0 0 0 " + std::to_string(a.radical);
        text += eol;
    }
    AppendLines(text, kBondHeader);
    for (const ffTextBond& b : table.bonds) {
        // These displays have their narrow or special end at the second atom, and the format's
        // code does not say so. Displays 6 and 7 both give " 4", but 7 lists atom2 first.
        const bool swap = b.display == 4 || b.display == 7 || b.display == 10 || b.display == 12;
        text += std::to_string(b.number) + BondType(b) + " " + std::to_string(swap ? b.atom2 : b.atom1) +
                " " + std::to_string(swap ? b.atom1 : b.atom2) + eol;
    }
    // The remaining sections are written as headings without content, followed by the end line.
    AppendLines(text, kTrailer);
    return text;
}
