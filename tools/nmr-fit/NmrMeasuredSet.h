// The measured-shift set of the NMR tables (an SD file of molfiles with
// atom-assigned carbon-13 and proton shifts), the stored split into the part
// the tables are fitted on and the part held out, and one prediction of a
// molecule with its estimates per measured atom. Shared by the fitting
// program and the test that reports the accuracy on the held-out part.
#pragma once

#include "nmr/NmrAtomCodes.h"
#include "nmr/NmrDataFiles.h"
#include "nmr/NmrPrediction.h"
#include "nmr/NmrStatus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace nmrfit {

struct MeasuredShift {
    int atom = 0; // 0-based molfile atom
    double ppm = 0;
};

struct MeasuredMolecule {
    std::string molfile, smiles;
    std::vector<MeasuredShift> c13, h1;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// "1:142.80,2:137.90" with 1-based atoms.
inline std::vector<MeasuredShift> ParseShifts(const std::string& text) {
    std::vector<MeasuredShift> shifts;
    std::istringstream in(text);
    for (std::string pair; std::getline(in, pair, ',');) {
        const size_t colon = pair.find(':');
        if (colon == std::string::npos) continue;
        char* end = nullptr;
        const long atom = std::strtol(pair.c_str(), &end, 10);
        const double ppm = std::strtod(pair.c_str() + colon + 1, &end);
        if (atom >= 1 && end != pair.c_str() + colon + 1) shifts.push_back({int(atom - 1), ppm});
    }
    return shifts;
}

// The records of the SD file text, each with its molfile, SMILES and shifts.
inline std::vector<MeasuredMolecule> ParseMeasuredSet(const std::string& text) {
    std::vector<MeasuredMolecule> set;
    std::istringstream in(text);
    MeasuredMolecule current;
    bool inMolfile = true;
    std::string field;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "$$$$") {
            set.push_back(std::move(current));
            current = MeasuredMolecule{};
            inMolfile = true;
            field.clear();
            continue;
        }
        if (inMolfile) {
            current.molfile += line + "\n";
            if (line.rfind("M  END", 0) == 0) inMolfile = false;
            continue;
        }
        if (line.rfind(">", 0) == 0) {
            const size_t open = line.find('<'), close = line.find('>', open);
            field = open != std::string::npos && close != std::string::npos
                        ? line.substr(open + 1, close - open - 1)
                        : "";
            continue;
        }
        if (line.empty()) {
            field.clear();
            continue;
        }
        if (field == "SMILES") current.smiles = line;
        if (field == "C13") current.c13 = ParseShifts(line);
        if (field == "H1") current.h1 = ParseShifts(line);
    }
    return set;
}

inline std::vector<MeasuredMolecule> ReadMeasuredSet(const std::string& path) {
    return ParseMeasuredSet(ReadWholeFile(path));
}

// The SMILES of the held-out molecules (comment lines start with "#").
inline std::unordered_set<std::string> ReadHeldOut(const std::string& path) {
    std::unordered_set<std::string> held;
    std::istringstream in(ReadWholeFile(path));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') held.insert(line);
    return held;
}

// --- Anchors: the literature molecules the tables were first set from ------

// Whether a molecule of the training list is such an anchor.
inline bool IsAnchor(const MeasuredMolecule& m) {
    return m.smiles.rfind("anchor ", 0) == 0;
}

inline std::string AnchorMolfile(const std::vector<std::string>& labels,
                                 const std::vector<std::pair<double, double>>& at,
                                 const std::vector<std::array<int, 3>>& bonds) {
    char line[128];
    std::string text = "anchor\n  nmr fit\n\n";
    std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", labels.size(),
                  bonds.size());
    text += line;
    for (size_t i = 0; i < labels.size(); ++i) {
        std::string label = labels[i];
        int charge = 0;
        if (label.size() > 1 && (label.back() == '+' || label.back() == '-')) {
            charge = label.back() == '+' ? 3 : 5;
            label.pop_back();
        }
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0%3d  0  0  0  0  0  0  0  0  0  0\n",
                      at[i].first, at[i].second, 0.0, label.c_str(), charge);
        text += line;
    }
    for (const auto& b : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d%3d  0  0  0  0\n", b[0], b[1], b[2]);
        text += line;
    }
    return text + "M  END\n";
}

inline std::vector<MeasuredShift> FixtureShifts(const std::string& text) {
    std::vector<MeasuredShift> shifts;
    std::istringstream in(text);
    for (std::string pair; in >> pair;) {
        const size_t colon = pair.find(':');
        if (colon == std::string::npos) continue;
        double sum = 0;
        int n = 0;
        std::istringstream values(pair.substr(colon + 1));
        for (std::string v; std::getline(values, v, '/'); ++n)
            sum += std::strtod(v.c_str(), nullptr);
        if (n > 0) shifts.push_back({std::atoi(pair.c_str()) - 1, sum / n});
    }
    return shifts;
}

inline std::string Trim(const std::string& t) {
    const size_t a = t.find_first_not_of(" \t");
    return a == std::string::npos ? "" : t.substr(a, t.find_last_not_of(" \t") - a + 1);
}

// The calibration molecules of the literature fixtures (source marked "*";
// the others are held out there) and the alkanes of the carbon-13 fixtures.
inline std::vector<MeasuredMolecule> Anchors(const std::string& folder) {
    std::vector<MeasuredMolecule> anchors;
    std::istringstream literature(ReadWholeFile(folder + "/shifts_literature.txt"));
    for (std::string line; std::getline(literature, line);) {
        if (Trim(line).empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string f; std::getline(split, f, '|');)
            fields.push_back(Trim(f));
        if (fields.size() != 6 || fields[5].empty() || fields[5].back() != '*') continue;
        std::vector<std::string> labels;
        std::istringstream in(fields[1]);
        for (std::string l; in >> l;)
            labels.push_back(l);
        const double pi = 3.14159265358979323846;
        const double radius = labels.size() < 3 ? 0.75 : 0.75 / std::sin(pi / double(labels.size()));
        std::vector<std::pair<double, double>> at;
        for (size_t i = 0; i < labels.size(); ++i) {
            const double angle = 2 * pi * double(i) / double(labels.size());
            at.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        }
        std::vector<std::array<int, 3>> bonds;
        std::istringstream bondText(fields[2]);
        for (std::string b; bondText >> b;) {
            const size_t sign = b.find_first_of("-=#");
            if (sign == std::string::npos) continue;
            bonds.push_back({std::atoi(b.c_str()), std::atoi(b.c_str() + sign + 1),
                             b[sign] == '-'   ? 1
                             : b[sign] == '=' ? 2
                                              : 3});
        }
        MeasuredMolecule m;
        m.molfile = AnchorMolfile(labels, at, bonds);
        m.smiles = "anchor " + fields[0];
        m.h1 = FixtureShifts(fields[3]);
        m.c13 = FixtureShifts(fields[4]);
        anchors.push_back(std::move(m));
    }
    std::istringstream alkanes(ReadWholeFile(folder + "/c13_alkanes_literature.txt"));
    for (std::string line; std::getline(alkanes, line);) {
        if (Trim(line).empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, parents;
        fields >> name >> parents;
        std::vector<std::string> labels;
        std::vector<std::pair<double, double>> at;
        std::vector<std::array<int, 3>> bonds;
        std::istringstream list(parents);
        for (std::string parent; std::getline(list, parent, ',');) {
            const int n = int(labels.size());
            labels.push_back("C");
            at.push_back({1.3 * n, (n % 2) * 0.75 + 0.3 * (n / 3)});
            if (std::atoi(parent.c_str()) > 0) bonds.push_back({std::atoi(parent.c_str()), n + 1, 1});
        }
        std::string rest;
        std::getline(fields, rest);
        MeasuredMolecule m;
        m.molfile = AnchorMolfile(labels, at, bonds);
        m.smiles = "anchor " + name;
        m.c13 = FixtureShifts(rest);
        anchors.push_back(std::move(m));
    }
    return anchors;
}

// The inner validation fold: a fifth of the training molecules, by the
// FNV-1a hash of their SMILES (unlike the held-out choice, so that the two
// do not coincide). Choices of the table generators are judged on it, never
// on the held-out part.
inline bool InFold(const MeasuredMolecule& m) {
    uint32_t h = 2166136261u;
    for (unsigned char c : m.smiles)
        h = (h ^ c) * 16777619u;
    return !IsAnchor(m) && h % 5 == 0;
}

// The shift classes the figures are given by.
enum class ShiftClass { Aliphatic, Aromatic, Carbonyl, Heteroaromatic, Unsaturated, Other };

inline const char* ShiftClassName(ShiftClass c) {
    switch (c) {
    case ShiftClass::Aliphatic:
        return "aliphatic";
    case ShiftClass::Aromatic:
        return "aromatic";
    case ShiftClass::Carbonyl:
        return "carbonyl";
    case ShiftClass::Heteroaromatic:
        return "heteroaromatic";
    case ShiftClass::Unsaturated:
        return "sp/sp2 other";
    default:
        return "other";
    }
}

// The class of a carbon (carbon-13) or of the heavy atom that carries the
// protons (1H).
inline ShiftClass ClassOf(const NmrGraph& graph, int16_t node) {
    const NmrGraphAtom& a = graph.atoms[size_t(node)];
    if (a.code < 7 || a.code > 9) return ShiftClass::Other;
    if (a.conjugation == 100) return ShiftClass::Aliphatic;
    if (a.conjugation == 213) return ShiftClass::Carbonyl;
    if (a.conjugation == 400) {
        for (const NmrRing& ring : graph.rings) {
            bool holds = false, hetero = false;
            for (int16_t r : ring.atoms) {
                holds = holds || r == node;
                hetero = hetero || graph.atoms[size_t(r)].code < 7 || graph.atoms[size_t(r)].code > 9;
            }
            bool aromatic = true;
            for (int16_t r : ring.atoms)
                aromatic = aromatic && graph.atoms[size_t(r)].conjugation == 400;
            if (holds && hetero && aromatic) return ShiftClass::Heteroaromatic;
        }
        return ShiftClass::Aromatic;
    }
    return ShiftClass::Unsaturated;
}

// The classes the proton figures are given by, from the atom that carries
// the protons: NH, OH and SH protons (exchangeable, their shifts follow the
// solvent and the concentration), those of aromatic rings, of aldehydes and
// formyl groups, of the other unsaturated carbons (alkenes, alkynes,
// imines), of sp3 carbons bonded to a heteroatom, and of the other sp3
// carbons.
enum class ProtonClass { Alkyl, AlphaHeteroatom, Aromatic, Aldehyde, Vinylic, Exchangeable };

inline const char* ProtonClassName(ProtonClass c) {
    switch (c) {
    case ProtonClass::Alkyl:
        return "alkyl";
    case ProtonClass::AlphaHeteroatom:
        return "alpha heteroatom";
    case ProtonClass::Aromatic:
        return "aromatic (all)";
    case ProtonClass::Aldehyde:
        return "aldehyde";
    case ProtonClass::Vinylic:
        return "vinylic, other";
    default:
        return "NH/OH exchange";
    }
}

inline ProtonClass ProtonClassOf(const NmrGraph& graph, int16_t node) {
    const NmrGraphAtom& a = graph.atoms[size_t(node)];
    if (a.code < 7 || a.code > 9) return ProtonClass::Exchangeable;
    if (a.conjugation == 400) return ProtonClass::Aromatic;
    if (a.conjugation == 213) return ProtonClass::Aldehyde;
    if (a.conjugation != 100) return ProtonClass::Vinylic;
    for (int j = 0; j < a.neighbourCount; ++j) {
        const int16_t code = graph.atoms[size_t(a.neighbours[j])].code;
        if (code < 7 || code > 9) return ProtonClass::AlphaHeteroatom;
    }
    return ProtonClass::Alkyl;
}

// The finer kind of a proton's carrier, for the fold report: on an sp3
// carbon, CH3, CH2 or CH with the elements of its heteroatom neighbours
// ("CH2 N,O"); on an alkene or other unsaturated carbon, =CH2 or =CH, the
// partner of its multiple bond, the number of heavy substituents of that bond
// and whether it lies in a ring; on an aromatic carbon, the size of its
// smallest ring, the heteroatoms of that ring and whether one of them stands
// beside it ("ring 6 N beside").
inline std::string ProtonKindOf(const NmrGraph& graph, int16_t node) {
    const NmrGraphAtom& a = graph.atoms[size_t(node)];
    const ProtonClass c = ProtonClassOf(graph, node);
    const char* const hydrogens[] = {"C", "CH", "CH2", "CH3", "CH4"};
    const std::string carrier = hydrogens[std::clamp<int>(a.hydrogens, 0, 4)];
    if (c == ProtonClass::Exchangeable || c == ProtonClass::Aldehyde) return ProtonClassName(c);
    if (c == ProtonClass::Alkyl || c == ProtonClass::AlphaHeteroatom) {
        std::vector<std::string> hetero;
        for (int j = 0; j < a.neighbourCount; ++j) {
            const int16_t code = graph.atoms[size_t(a.neighbours[j])].code;
            if (code < 7 || code > 9) hetero.push_back(NMR_AtomCodeName(code));
        }
        std::sort(hetero.begin(), hetero.end());
        std::string kind = carrier;
        for (size_t i = 0; i < hetero.size(); ++i)
            kind += (i ? "," : " ") + hetero[i];
        if (a.smallestRing) kind += " ring " + std::to_string(a.smallestRing);
        return kind;
    }
    if (c == ProtonClass::Vinylic) {
        int partner = -1;
        for (int j = 0; j < a.neighbourCount; ++j)
            if (a.orders[j] == 2 || a.orders[j] == 3) partner = a.neighbours[j];
        if (partner < 0) return "=" + carrier + " other";
        const NmrGraphAtom& b = graph.atoms[size_t(partner)];
        const int substituents = a.neighbourCount + b.neighbourCount - 2;
        std::string kind =
            "=" + carrier + " =" + NMR_AtomCodeName(b.code) + " " + std::to_string(substituents) + " subst";
        // In a ring: its size, heteroatoms, carbonyl groups and whether it is fused.
        const NmrRing* smallest = nullptr;
        for (const NmrRing& ring : graph.rings)
            if (std::find(ring.atoms.begin(), ring.atoms.end(), node) != ring.atoms.end() &&
                (!smallest || ring.atoms.size() < smallest->atoms.size()))
                smallest = &ring;
        if (!smallest) return kind;
        std::vector<std::string> hetero;
        int carbonyls = 0;
        bool fused = false;
        for (int16_t r : smallest->atoms) {
            const NmrGraphAtom& ra = graph.atoms[size_t(r)];
            if (ra.code < 7 || ra.code > 9) hetero.push_back(NMR_AtomCodeName(ra.code));
            carbonyls += ra.conjugation == 213 || ra.conjugation == 223;
            fused = fused || ra.ringCount > 1;
        }
        std::sort(hetero.begin(), hetero.end());
        kind += " ring " + std::to_string(smallest->atoms.size());
        for (size_t i = 0; i < hetero.size(); ++i)
            kind += (i ? "," : " ") + hetero[i];
        if (carbonyls) kind += " " + std::to_string(carbonyls) + " C=O";
        if (fused) kind += " fused";
        return kind;
    }
    const NmrRing* smallest = nullptr;
    for (const NmrRing& ring : graph.rings)
        if (std::find(ring.atoms.begin(), ring.atoms.end(), node) != ring.atoms.end() &&
            (!smallest || ring.atoms.size() < smallest->atoms.size()))
            smallest = &ring;
    if (!smallest) return "aromatic, no ring";
    std::vector<std::string> hetero;
    bool beside = false;
    for (int16_t r : smallest->atoms) {
        const int16_t code = graph.atoms[size_t(r)].code;
        if (code >= 7 && code <= 9) continue;
        hetero.push_back(NMR_AtomCodeName(code));
        for (int j = 0; j < a.neighbourCount; ++j)
            beside = beside || a.neighbours[j] == r;
    }
    std::sort(hetero.begin(), hetero.end());
    std::string kind = "ring " + std::to_string(smallest->atoms.size());
    for (size_t i = 0; i < hetero.size(); ++i)
        kind += (i ? "," : " ") + hetero[i];
    if (beside) kind += " beside";
    return kind;
}

// One measured atom of a prediction: its estimates (the mean of a CH2's two),
// its quality class and its shift class.
struct PredictedShift {
    int atom = 0;
    double measured = 0;
    bool estimated = false;
    double predicted = 0;
    int16_t quality = 4;
    ShiftClass shiftClass = ShiftClass::Other;
    ProtonClass protonClass = ProtonClass::Alkyl;
    std::vector<const NmrEstimate*> estimates;
};

struct MoleculePrediction {
    NmrMolecule molecule;
    NmrRun run;
    int16_t status = 0;
    std::vector<PredictedShift> shifts;
};

// A prediction over loaded data; the measured shifts of the nucleus are
// paired with their estimates. With uses given, the table values the
// estimates received are recorded there.
inline std::unique_ptr<MoleculePrediction> PredictMeasured(const MeasuredMolecule& m, const NmrDataSet& data,
                                                           std::vector<NmrValueUse>* uses = nullptr) {
    auto p = std::make_unique<MoleculePrediction>();
    const std::vector<MeasuredShift>& measured = data.nucleus == kNmrNucleusC13 ? m.c13 : m.h1;
    p->molecule.nucleus = data.nucleus;
    p->status = NMR_ReadMolfile(p->molecule, m.molfile);
    if (p->status != kNmrOk) return p;
    p->run.data = &data;
    p->run.valueUses = uses;
    p->status = NMR_Predict(p->molecule, p->run);
    const double unit = data.nucleus == kNmrNucleusC13 ? 10.0 : 100.0;
    NmrGraph& graph = p->run.graph;
    for (const MeasuredShift& s : measured) {
        PredictedShift out;
        out.atom = s.atom;
        out.measured = s.ppm;
        // The atom number comes from the file: one below zero names no atom either.
        if (p->status >= 0 && s.atom >= 0 && s.atom < int(graph.graphIndex.size()) &&
            graph.graphIndex[size_t(s.atom)] >= 0) {
            const int16_t node = graph.graphIndex[size_t(s.atom)];
            out.shiftClass = ClassOf(graph, node);
            out.protonClass = ProtonClassOf(graph, node);
            double sum = 0;
            int16_t worst = 0;
            for (const NmrEstimate* e : {graph.EstimateOf(node), graph.SecondEstimate(node)}) {
                if (!e) continue;
                worst = std::max(worst, NMR_QualityClass(p->run, *e));
                if (e->sum >= kNmrNoValue) continue;
                out.estimates.push_back(e);
                sum += double(e->sum) / unit;
            }
            if (!out.estimates.empty() && worst < 4) {
                out.quality = worst;
                out.estimated = true;
                out.predicted = sum / double(out.estimates.size());
            } else {
                out.quality = 4;
            }
        }
        p->shifts.push_back(out);
    }
    return p;
}

} // namespace nmrfit
