// The measured-shift set of the NMR tables (an SD file of molfiles with
// atom-assigned carbon-13 and proton shifts), the stored split into the part
// the tables are fitted on and the part held out, and one prediction of a
// molecule with its estimates per measured atom. Shared by the fitting
// program and the test that reports the accuracy on the held-out part.
#pragma once

#include "nmr/NmrDataFiles.h"
#include "nmr/NmrPrediction.h"
#include "nmr/NmrStatus.h"

#include <algorithm>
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

// One measured atom of a prediction: its estimates (the mean of a CH2's two),
// its quality class and its shift class.
struct PredictedShift {
    int atom = 0;
    double measured = 0;
    bool estimated = false;
    double predicted = 0;
    int16_t quality = 4;
    ShiftClass shiftClass = ShiftClass::Other;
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
        if (p->status >= 0 && s.atom < int(graph.graphIndex.size()) &&
            graph.graphIndex[size_t(s.atom)] >= 0) {
            const int16_t node = graph.graphIndex[size_t(s.atom)];
            out.shiftClass = ClassOf(graph, node);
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
