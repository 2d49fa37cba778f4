/*
 * Derives formula text, masses, percentages, isotope peaks and an atom count from a map of element
 * entries to counts. The map's key order does much of the work: entries of one element lie next to
 * each other, which lets the formula find them with one search and gives the output its
 * alphabetical order. Masses are looked up through the key at each call, with a named isotope
 * taking precedence over the element's own values. Counts are doubles and may be fractional, zero
 * or negative, and each function deals with those in its own way.
 */
#include "analysis/portable/ElementCounts.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <sstream>
#include <vector>

#include "core/kvIsotopes.h"

const ElementInfo& ElementKey::Element() const {
    return Elements_GetByNumber(number);
}

std::string ElementKey::Symbol() const {
    // The length is bounded by the field, so a symbol that fills all four bytes without a
    // terminator is still read correctly.
    return std::string(symbol, strnlen(symbol, sizeof symbol));
}

bool ElementKeyLess::operator()(const ElementKey& a, const ElementKey& b) const {
    // Symbols are ignored when the numbers match, so two keys with the same number and mass number
    // are one entry even if their symbols differ.
    if (a.number == b.number) return a.massNumber < b.massNumber;
    for (int i = 0; i < 3; ++i) {
        // Compared as unsigned so that bytes above 127 sort after ASCII whether or not char is
        // signed.
        const auto ca = static_cast<unsigned char>(a.symbol[i]);
        const auto cb = static_cast<unsigned char>(b.symbol[i]);
        if (ca != cb) return ca < cb;
        if (ca == 0) break;
    }
    // Equal symbols (empty entries outside the table): keep distinct numbers apart.
    return a.number < b.number;
}

namespace {

ElementKey KeyOf(int32_t number, int16_t massNumber) {
    ElementKey key;
    key.number = number;
    key.massNumber = massNumber;
    std::memcpy(key.symbol, Elements_GetByNumber(number).symbol, sizeof key.symbol);
    return key;
}

} // namespace

void ElementCounts_Add(ElementCounts& counts, int32_t number, int16_t massNumber, double m) {
    // A missing entry starts at 0. An entry whose count falls back to 0 stays in the map, so
    // readers must cope with zero counts.
    counts[KeyOf(number, massNumber)] += m;
}

namespace {

// Null means either natural composition or a mass number the table does not list; callers then
// fall back to the element's own mass.
const IsotopeInfo* NamedIsotope(const ElementKey& key) {
    if (key.massNumber == 0) return nullptr;
    for (const IsotopeInfo& isotope : key.Element().isotopes)
        if (isotope.massNumber == key.massNumber) return &isotope;
    return nullptr;
}

double ExactAtomMass(const ElementKey& key) {
    if (const IsotopeInfo* named = NamedIsotope(key)) return named->mass;
    const ElementInfo& element = key.Element();
    if (const IsotopeInfo* main = element.MainIsotope()) return main->mass;
    return element.mass;
}

double AverageAtomMass(const ElementKey& key) {
    if (const IsotopeInfo* named = NamedIsotope(key)) return named->mass;
    return key.Element().mass;
}

// Keeps text and faces the same length, one face byte for each text byte; formula output should be
// added only through here.
void Append(std::string& text, std::string& faces, const std::string& part, uint8_t face) {
    text += part;
    faces.append(part.size(), static_cast<char>(face));
}

// For carbon with mass number 13, no label of its own and count 2, the text is "13C2" with faces
// 0x40, 0x40, 0, 0x20.
void WriteEntry(const ElementKey& key, double count, std::string& text, std::string& faces) {
    if (count <= 0) return;
    if (key.massNumber != 0) {
        const IsotopeInfo* named = NamedIsotope(key);
        if (named && named->label[0]) {
            // The isotope's own symbol ("D", "T") stands for the element and mass; its count
            // follows as any element's does (CD3Cl is CD3Cl, not CDCl).
            Append(text, faces, std::string(named->label, strnlen(named->label, sizeof named->label)),
                   FormulaFace::Plain);
            if (count != 1.0) Append(text, faces, ElementCounts_NumberText(count), FormulaFace::Subscript);
            return;
        }
        Append(text, faces, std::to_string(key.massNumber), FormulaFace::Superscript);
    }
    Append(text, faces, key.Symbol(), FormulaFace::Plain);
    if (count != 1.0) Append(text, faces, ElementCounts_NumberText(count), FormulaFace::Subscript);
}

// The first entry of the element, found as the first key not before (element, number, 0).
ElementCounts::const_iterator FirstOf(const ElementCounts& counts, int32_t number) {
    return counts.lower_bound(KeyOf(number, 0));
}

bool HasCarbon(const ElementCounts& counts) {
    // The search stops at the first key not before carbon, which may belong to another element or
    // be the end. With chlorine alone it lands on number 17, hence the second test.
    auto it = FirstOf(counts, 6);
    return it != counts.end() && it->first.number == 6;
}

} // namespace

std::string ElementCounts_NumberText(double value) {
    std::ostringstream out;
    // Large values switch to exponent form: 1234567 is written as 1.23457e+06.
    out << value;
    return out.str();
}

double ElementCounts_ExactMass(const ElementCounts& counts, double charge) {
    double sum = 0.0;
    for (const auto& [key, count] : counts)
        sum += ExactAtomMass(key) * count;
    // A positive charge means electrons were lost, so their mass comes off; a negative charge adds
    // it.
    return sum - charge * kElectronMass;
}

double ElementCounts_MolecularWeight(const ElementCounts& counts, double charge) {
    double sum = 0.0;
    for (const auto& [key, count] : counts)
        sum += AverageAtomMass(key) * count;
    return sum - charge * kElectronMass;
}

void ElementCounts_Formula(const ElementCounts& counts, double unpaired, double charge, std::string& text,
                           std::string& faces) {
    text.clear();
    faces.clear();
    if (HasCarbon(counts)) {
        // Carbon first, then hydrogen, each with all its isotope entries, natural composition
        // leading. The remaining elements follow in key order; without carbon, hydrogen has no
        // special place and NaCl reads "ClNa".
        for (int32_t number : {6, 1})
            for (auto it = FirstOf(counts, number); it != counts.end() && it->first.number == number; ++it)
                WriteEntry(it->first, it->second, text, faces);
        for (const auto& [key, count] : counts)
            if (key.number != 6 && key.number != 1) WriteEntry(key, count, text, faces);
    } else {
        for (const auto& [key, count] : counts)
            WriteEntry(key, count, text, faces);
    }
    // A fractional number rounds up, so 1.5 gives two bullets. The cap keeps an absurd value from
    // filling the text.
    for (int64_t i = 0; i < unpaired && i < 1000; ++i)
        Append(text, faces, std::string(1, kUnpairedBullet), FormulaFace::Superscript);
    if (charge != 0) {
        const std::string size = ElementCounts_NumberText(std::fabs(charge));
        // Compared as text, so a charge that merely prints as 1 also shows the sign alone.
        if (size != "1") Append(text, faces, size, FormulaFace::Superscript);
        Append(text, faces, charge > 0 ? "+" : "-", FormulaFace::Superscript);
    }
}

std::string ElementCounts_ElementalAnalysis(const ElementCounts& counts, double molecularWeight,
                                            char decimalSeparator) {
    std::string text;
    // Written as a negation so that a NaN weight is refused too.
    if (!(molecularWeight > 0) || counts.empty()) return text;
    // Sum per element (all its isotope entries), in key order of each element's first entry.
    struct Item {
        std::string symbol;
        double mass = 0.0;
    };
    std::map<int32_t, Item> perElement;
    // perElement is sorted by atomic number, so the alphabetical order has to be kept separately.
    std::vector<int32_t> order;
    for (const auto& [key, count] : counts) {
        auto [it, added] = perElement.try_emplace(key.number);
        if (added) {
            it->second.symbol = key.Symbol();
            order.push_back(key.number);
        }
        it->second.mass += AverageAtomMass(key) * count;
    }
    auto write = [&](const Item& item) {
        char buffer[64];
        // Carbon with a mass of 24.022 in a weight of 46.069 gives "C, 52.14; ".
        std::snprintf(buffer, sizeof buffer, "%.3s, %.2f; ", item.symbol.c_str(),
                      item.mass / molecularWeight * 100.0);
        for (char* c = buffer; *c; ++c)
            if (*c == '.') *c = decimalSeparator;
        text += buffer;
    };
    const bool carbon = perElement.count(6) != 0;
    if (carbon) {
        write(perElement[6]);
        auto h = perElement.find(1);
        if (h != perElement.end() && h->second.mass > 0) write(h->second);
    }
    for (int32_t number : order)
        if (!carbon || (number != 6 && number != 1)) write(perElement[number]);
    // Takes off the "; " that follows the last item.
    if (!text.empty()) text.resize(text.size() - 2);
    return text;
}

std::map<double, double> ElementCounts_MassToChargePeaks(const ElementCounts& counts, double charge,
                                                         double width) {
    const double z = std::fabs(charge);
    // The finiteness test is needed because infinity equals its own floor.
    const double divisor = z >= 1 && z == std::floor(z) && std::isfinite(z) ? z : 1.0;
    std::map<double, double> peaks;
    // Bins are widened by the divisor so that they have the requested width after the division.
    // Charge 2 and width 0.5 use mass bins of 1.0, and a peak at 100 lands at (100 - 0.00109716) /
    // 2 = 49.99945.
    for (const auto& [mass, abundance] : ElementCounts_IsotopeDistribution(counts, width * divisor))
        peaks[(mass - charge * kElectronMass) / divisor] += abundance;
    return peaks;
}

std::map<double, double> ElementCounts_IsotopeDistribution(const ElementCounts& counts, double width) {
    std::map<double, double> result;
    if (!(width >= kIsotopePatternMinWidth) || !std::isfinite(width)) return result;
    int64_t atoms = 0;
    for (const auto& entry : counts) {
        const double count = entry.second;
        if (!(count > 0)) continue;
        // A fractional count (a repeat count such as 2.5) has no isotope pattern.
        if (count != std::floor(count) || count > static_cast<double>(kIsotopePatternAtomLimit))
            return result;
        atoms += static_cast<int64_t>(count);
        if (atoms > kIsotopePatternAtomLimit) return result;
    }
    // The peaks are binned while they are convolved: each bin keeps its abundance and its
    // abundance-weighted mass, so the pattern never holds more peaks than its bins and a bin's
    // mass stays the mean of the peaks it merged.
    struct Bin {
        double abundance = 0.0;
        double weightedMass = 0.0;
    };
    // Rounds to the nearest multiple of the width: mass 12.3 at width 0.5 gives floor(24.6 + 0.5)
    // = 25, the bin centred on 12.5.
    const auto binOf = [width](double mass) { return static_cast<int64_t>(std::floor(mass / width + 0.5)); };
    std::map<int64_t, Bin> distribution;
    for (const auto& [key, count] : counts) {
        struct Qualifying {
            double mass;
            double weight;
        };
        std::vector<Qualifying> isotopes;
        const ElementInfo& element = key.Element();
        for (const IsotopeInfo& isotope : element.isotopes) {
            double f;
            if (key.massNumber != 0) {
                // A key with a mass number takes the isotopes whose mass lies within 0.5 of it, at
                // full weight: 13 accepts 13.003 and passes over 12.
                if (std::fabs(isotope.mass - key.massNumber) > 0.5) continue;
                f = 1.0;
            } else {
                f = isotope.abundance * 0.01;
                if (f <= 1e-10) continue;
            }
            isotopes.push_back({isotope.mass, f});
        }
        const int64_t repeats = count > 0 ? static_cast<int64_t>(count) : 0;
        for (int64_t i = 0; i < repeats; ++i) {
            if (element.isotopes.empty()) {
                distribution.clear();
                continue;
            }
            // The first atom seeds the pattern, as there is nothing yet to combine it with.
            // Isotopes that share a wide bin are added together.
            if (distribution.empty()) {
                for (const Qualifying& p : isotopes) {
                    Bin& bin = distribution[binOf(p.mass)];
                    bin.abundance += p.weight;
                    bin.weightedMass += p.weight * p.mass;
                }
                continue;
            }
            // Adding one atom multiplies abundances and adds masses. For two atoms with weights
            // 0.75 at 35 and 0.25 at 37, width 1 gives 0.5625 at 70, 0.375 at 72 from two equal
            // products, and 0.0625 at 74. A second map is needed because the old pattern is read
            // throughout.
            std::map<int64_t, Bin> next;
            for (const Qualifying& p : isotopes)
                for (const auto& [index, peak] : distribution) {
                    const double a = p.weight * peak.abundance;
                    // Dropping negligible products keeps the pattern small; the abundances may
                    // therefore sum to slightly less than 1.
                    if (!(a > 1e-10)) continue;
                    const double mass = peak.weightedMass / peak.abundance + p.mass;
                    Bin& bin = next[binOf(mass)];
                    bin.abundance += a;
                    bin.weightedMass += a * mass;
                }
            distribution.swap(next);
        }
    }
    for (const auto& [index, peak] : distribution)
        result[std::floor(peak.weightedMass / peak.abundance / width + 0.5) * width] += peak.abundance;
    return result;
}

int32_t ElementCounts_AtomCount(const ElementCounts& counts) {
    double total = 0.0;
    for (const auto& entry : counts) {
        // Truncating at each step makes the result depend on the entries: 1.5 and 1.5 give 1, then
        // trunc(2.5) = 2, not 3. The limits keep the final cast within 32 bits.
        total = std::trunc(total + entry.second);
        if (total > 2147483647.0) total = 2147483647.0;
        if (total < -2147483647.0) total = -2147483647.0;
    }
    return static_cast<int32_t>(total);
}
