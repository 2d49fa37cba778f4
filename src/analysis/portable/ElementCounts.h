// The element counts of a chemical analysis and what a chemist reads off them: the formula as
// styled text (Hill order), the exact and average masses, the elemental analysis, the binned
// isotope pattern and the number of atoms. Pure arithmetic over the element and isotope table.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct ElementInfo;

// One entry of the counts: an element by its atomic number, with the symbol it had in the table
// when it was counted (which orders the entries), and an isotope mass number (0 = natural
// isotopic composition). Masses and isotopes are looked up in the table as it is when they are
// asked for, so counts that are kept stay sound when the table is read again.
struct ElementKey {
    int32_t number = 0;
    int16_t massNumber = 0;
    char symbol[4] = {};
    const ElementInfo& Element() const;
    std::string Symbol() const;
};

// Same atomic number: by mass number, 0 first. Otherwise by the symbols compared as unsigned
// bytes, at most three characters ("Br" < "C" < "Ca" < "Cl" < "H" < "N" < "Na" < "O").
struct ElementKeyLess {
    bool operator()(const ElementKey& a, const ElementKey& b) const;
};

using ElementCounts = std::map<ElementKey, double, ElementKeyLess>;

// Face bytes of formula characters (one per character).
namespace FormulaFace {
constexpr uint8_t Plain = 0;
constexpr uint8_t Subscript = 0x20;
constexpr uint8_t Superscript = 0x40;
} // namespace FormulaFace

constexpr double kElectronMass = 0.00054858;
// The bullet that marks an unpaired electron (Windows-1252).
constexpr char kUnpairedBullet = static_cast<char>(0x95);
// The isotope pattern is given up (empty) beyond this many atoms: each atom is one convolution.
constexpr int64_t kIsotopePatternAtomLimit = 20000;
// Narrower bins than this give no pattern (bin numbers must stay far inside 64 bits).
constexpr double kIsotopePatternMinWidth = 1e-9;

// Adds m to the entry of the element (from the loaded table) and mass number.
void ElementCounts_Add(ElementCounts& counts, int32_t number, int16_t massNumber, double m);

// Sum of mass x count minus charge electron masses. Exact: the named isotope, else the most
// abundant one, else the average mass. Average: the named isotope, else the average mass.
double ElementCounts_ExactMass(const ElementCounts& counts, double charge);
double ElementCounts_MolecularWeight(const ElementCounts& counts, double charge);

// The formula text and its faces: Hill order, counts other than 1 as subscripts, one superscript
// bullet per unpaired electron, then the charge in superscript ("2+", "+", "0.5-").
void ElementCounts_Formula(const ElementCounts& counts, double unpaired, double charge, std::string& text,
                           std::string& faces);

// "C, 52.14; H, 13.13; O, 34.73" with the given decimal separator. Empty when the molecular
// weight is not above 0 (nothing to divide by).
std::string ElementCounts_ElementalAnalysis(const ElementCounts& counts, double molecularWeight,
                                            char decimalSeparator);

// Mass -> relative abundance of the isotope peaks, binned to width w (peaks at
// floor(M / w + 0.5) x w; peaks are binned as they are convolved, each bin at the mean mass of
// what it merged). The charge is not applied; counts not above 0 add nothing. Empty for w below
// kIsotopePatternMinWidth, for a fractional count and beyond kIsotopePatternAtomLimit atoms.
std::map<double, double> ElementCounts_IsotopeDistribution(const ElementCounts& counts, double width);

// The m/e of the isotope peaks of an ion: each peak's mass less the electrons the charge takes
// away (or adds), divided by the number of charges, binned to width w in m/e. A charge that is not
// a whole number of at least 1 in size (none, or a fractional repeat count) divides by 1.
std::map<double, double> ElementCounts_MassToChargePeaks(const ElementCounts& counts, double charge,
                                                         double width);

// Running total of the counts, truncated toward zero after each addition.
int32_t ElementCounts_AtomCount(const ElementCounts& counts);

// The count as the default stream number format writes it (six significant digits: 2, 12, 1.5).
std::string ElementCounts_NumberText(double value);
