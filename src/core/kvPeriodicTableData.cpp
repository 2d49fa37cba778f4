// Built-in periodic table data.
//
// Masses: standard atomic weights of the IUPAC Commission on Atomic Weights
// and Isotopic Abundances, "Atomic Weights of the Elements 1995" (Pure Appl.
// Chem. 68, 2339-2359, 1996), written without their uncertainties; elements
// without a stable isotope carry the mass number of their longest-lived (or
// best-known) isotope, as that table gives it in brackets.
// Valences: the core's own valence model (up to three valences, ascending; 0
// none), used by ValenceFor when a connection table checks its atoms.
#include "core/kvPeriodicTableData.h"

// clang-format off
#define KV_ELEMENT(n, sym, mass, v1, v2, v3) {n, sym, mass, #mass, v1, v2, v3}

namespace {
// KV_ELEMENT keeps each mass twice, as a double and as its source spelling, so 24.3050 for
// magnesium is stored as 24.305 and as the text 24.3050. LoadBuiltIn takes the precision from that
// text, here 0.0001, so trailing zeros matter and an edit to the digits can change more than the
// value. A mass has to stay a plain number without a suffix, since ParseReal accepts the text only
// when all of it is a number. Masses such as 98 have no decimal point and therefore get no
// precision from ParseReal.
const kvBuiltInElement kElements[] = {
    KV_ELEMENT(1, "H", 1.00794, 1, 0, 0),
    KV_ELEMENT(2, "He", 4.002602, 0, 0, 0),
    KV_ELEMENT(3, "Li", 6.941, 1, 0, 0),
    KV_ELEMENT(4, "Be", 9.012182, 2, 0, 0),
    KV_ELEMENT(5, "B", 10.811, 3, 0, 0),
    KV_ELEMENT(6, "C", 12.0107, 4, 0, 0),
    KV_ELEMENT(7, "N", 14.00674, 3, 5, 0),
    KV_ELEMENT(8, "O", 15.9994, 2, 0, 0),
    KV_ELEMENT(9, "F", 18.9984032, 1, 0, 0),
    KV_ELEMENT(10, "Ne", 20.1797, 0, 0, 0),
    KV_ELEMENT(11, "Na", 22.98977, 1, 0, 0),
    KV_ELEMENT(12, "Mg", 24.3050, 2, 0, 0),
    KV_ELEMENT(13, "Al", 26.981538, 3, 0, 0),
    KV_ELEMENT(14, "Si", 28.0855, 4, 0, 0),
    KV_ELEMENT(15, "P", 30.973761, 3, 5, 0),
    KV_ELEMENT(16, "S", 32.066, 2, 4, 6),
    KV_ELEMENT(17, "Cl", 35.4527, 1, 3, 5),
    KV_ELEMENT(18, "Ar", 39.948, 0, 0, 0),
    KV_ELEMENT(19, "K", 39.0983, 1, 0, 0),
    KV_ELEMENT(20, "Ca", 40.078, 2, 0, 0),
    KV_ELEMENT(21, "Sc", 44.955910, 0, 0, 0),
    KV_ELEMENT(22, "Ti", 47.867, 0, 0, 0),
    KV_ELEMENT(23, "V", 50.9415, 0, 0, 0),
    KV_ELEMENT(24, "Cr", 51.9961, 0, 0, 0),
    KV_ELEMENT(25, "Mn", 54.938049, 0, 0, 0),
    KV_ELEMENT(26, "Fe", 55.845, 0, 0, 0),
    KV_ELEMENT(27, "Co", 58.933200, 0, 0, 0),
    KV_ELEMENT(28, "Ni", 58.6934, 0, 0, 0),
    KV_ELEMENT(29, "Cu", 63.546, 0, 0, 0),
    KV_ELEMENT(30, "Zn", 65.39, 0, 0, 0),
    KV_ELEMENT(31, "Ga", 69.723, 2, 3, 0),
    KV_ELEMENT(32, "Ge", 72.61, 4, 0, 0),
    KV_ELEMENT(33, "As", 74.92160, 3, 5, 0),
    KV_ELEMENT(34, "Se", 78.96, 2, 4, 6),
    KV_ELEMENT(35, "Br", 79.904, 1, 3, 5),
    KV_ELEMENT(36, "Kr", 83.80, 0, 0, 0),
    KV_ELEMENT(37, "Rb", 85.4678, 1, 0, 0),
    KV_ELEMENT(38, "Sr", 87.62, 2, 0, 0),
    KV_ELEMENT(39, "Y", 88.90585, 0, 0, 0),
    KV_ELEMENT(40, "Zr", 91.224, 0, 0, 0),
    KV_ELEMENT(41, "Nb", 92.90638, 0, 0, 0),
    KV_ELEMENT(42, "Mo", 95.94, 0, 0, 0),
    KV_ELEMENT(43, "Tc", 98, 0, 0, 0),
    KV_ELEMENT(44, "Ru", 101.07, 0, 0, 0),
    KV_ELEMENT(45, "Rh", 102.90550, 0, 0, 0),
    KV_ELEMENT(46, "Pd", 106.42, 0, 0, 0),
    KV_ELEMENT(47, "Ag", 107.8682, 0, 0, 0),
    KV_ELEMENT(48, "Cd", 112.411, 0, 0, 0),
    KV_ELEMENT(49, "In", 114.818, 1, 2, 3),
    KV_ELEMENT(50, "Sn", 118.710, 4, 0, 0),
    KV_ELEMENT(51, "Sb", 121.760, 3, 5, 0),
    KV_ELEMENT(52, "Te", 127.60, 2, 4, 6),
    KV_ELEMENT(53, "I", 126.90447, 1, 3, 5),
    KV_ELEMENT(54, "Xe", 131.29, 0, 0, 0),
    KV_ELEMENT(55, "Cs", 132.90545, 1, 0, 0),
    KV_ELEMENT(56, "Ba", 137.327, 2, 0, 0),
    KV_ELEMENT(57, "La", 138.9055, 0, 0, 0),
    KV_ELEMENT(58, "Ce", 140.116, 0, 0, 0),
    KV_ELEMENT(59, "Pr", 140.90765, 0, 0, 0),
    KV_ELEMENT(60, "Nd", 144.24, 0, 0, 0),
    KV_ELEMENT(61, "Pm", 145, 0, 0, 0),
    KV_ELEMENT(62, "Sm", 150.36, 0, 0, 0),
    KV_ELEMENT(63, "Eu", 151.964, 0, 0, 0),
    KV_ELEMENT(64, "Gd", 157.25, 0, 0, 0),
    KV_ELEMENT(65, "Tb", 158.92534, 0, 0, 0),
    KV_ELEMENT(66, "Dy", 162.50, 0, 0, 0),
    KV_ELEMENT(67, "Ho", 164.93032, 0, 0, 0),
    KV_ELEMENT(68, "Er", 167.26, 0, 0, 0),
    KV_ELEMENT(69, "Tm", 168.93421, 0, 0, 0),
    KV_ELEMENT(70, "Yb", 173.04, 0, 0, 0),
    KV_ELEMENT(71, "Lu", 174.967, 0, 0, 0),
    KV_ELEMENT(72, "Hf", 178.49, 0, 0, 0),
    KV_ELEMENT(73, "Ta", 180.9479, 0, 0, 0),
    KV_ELEMENT(74, "W", 183.84, 0, 0, 0),
    KV_ELEMENT(75, "Re", 186.207, 0, 0, 0),
    KV_ELEMENT(76, "Os", 190.23, 0, 0, 0),
    KV_ELEMENT(77, "Ir", 192.217, 0, 0, 0),
    KV_ELEMENT(78, "Pt", 195.078, 0, 0, 0),
    KV_ELEMENT(79, "Au", 196.96655, 0, 0, 0),
    KV_ELEMENT(80, "Hg", 200.59, 0, 0, 0),
    KV_ELEMENT(81, "Tl", 204.3833, 1, 3, 0),
    KV_ELEMENT(82, "Pb", 207.2, 4, 0, 0),
    KV_ELEMENT(83, "Bi", 208.98038, 3, 5, 0),
    KV_ELEMENT(84, "Po", 209, 2, 3, 4),
    KV_ELEMENT(85, "At", 210, 1, 3, 5),
    KV_ELEMENT(86, "Rn", 222, 0, 0, 0),
    KV_ELEMENT(87, "Fr", 223, 1, 0, 0),
    KV_ELEMENT(88, "Ra", 226, 2, 0, 0),
    KV_ELEMENT(89, "Ac", 227, 0, 0, 0),
    KV_ELEMENT(90, "Th", 232.0381, 0, 0, 0),
    KV_ELEMENT(91, "Pa", 231.03588, 0, 0, 0),
    KV_ELEMENT(92, "U", 238.0289, 0, 0, 0),
    KV_ELEMENT(93, "Np", 237, 0, 0, 0),
    KV_ELEMENT(94, "Pu", 244, 0, 0, 0),
    KV_ELEMENT(95, "Am", 243, 0, 0, 0),
    KV_ELEMENT(96, "Cm", 247, 0, 0, 0),
    KV_ELEMENT(97, "Bk", 247, 0, 0, 0),
    KV_ELEMENT(98, "Cf", 251, 0, 0, 0),
    KV_ELEMENT(99, "Es", 252, 0, 0, 0),
    KV_ELEMENT(100, "Fm", 257, 0, 0, 0),
    KV_ELEMENT(101, "Md", 258, 0, 0, 0),
    KV_ELEMENT(102, "No", 259, 0, 0, 0),
    KV_ELEMENT(103, "Lr", 262, 0, 0, 0),
};
// clang-format on

} // namespace

// LoadBuiltIn stores each row under its own number, not under its position, which is one lower:
// row 0 is hydrogen and row 102 is lawrencium. The valences go into the records as they stand
// here; only lines of a table file pass through SortValences, so a row must already be in
// ascending order with its zeros last, as 3, 5, 0 for nitrogen. A row with three zeros has no
// valence.
const kvBuiltInElement* kvBuiltInElements(size_t& count) {
    // The count comes from the array itself, 103 with the present rows, so a row added to the
    // table is loaded without a change here. NormalValence has its own table ending at 103 and
    // would still give 0 for an element beyond that.
    count = sizeof kElements / sizeof kElements[0];
    // The array has static storage, so this pointer and the string pointers in the rows stay valid
    // for the whole run, and the caller frees nothing.
    return kElements;
}
