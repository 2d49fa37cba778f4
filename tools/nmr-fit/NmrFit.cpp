// Fits the values of the NMR tables (the values of the increment tables and
// the base values of the definitions that have none) to the measured
// shifts of the training part of the measured-shift set, and writes them back
// into the readable sources of data/nmr that the build compiles.
//
//   nmr_fit h1|c13 <data/nmr folder> <measured set .sdf> <held-out list> [--write]
//           [--anchors <folder of the literature fixtures>]
//
// The molecules of the held-out list are never predicted here. Each training
// atom's estimate is a sum of table values (its base value and the
// increments it received, with their multiplicities; the two estimates of a
// CH2 are averaged), so the fit is a linear least-squares problem in the
// changes of those values: ridge-regularised towards the values in the
// sources, with Huber weights against misassigned shifts, solved by conjugate
// gradients. Only values that at least ten training atoms used change; a
// value written "_" (not available) that enough atoms needed gets its fitted
// value. With --anchors, the calibration molecules of the literature
// fixtures (src/nmr/tests/data, those marked "*") and its alkanes join the
// training part, each shift weighted as a hundred, so that the fit keeps the
// parent compounds the tables were first set from. Without --write the figures are printed and
// nothing is changed.
#include "NmrMeasuredSet.h"

#include "core/kvIsotopes.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

using namespace nmrfit;

namespace {

constexpr double kRidge = 10.0; // pseudo-observations pulling a value to its source
constexpr double kHuber = 30.0; // shift units (3 ppm carbon-13, 0.3 ppm proton)
constexpr int kFitAtLeast = 10; // uses before a value is fitted (or a "_" filled)
constexpr int kPasses = 3;

int16_t ReadIsotopes(bool* force, std::string* text) {
    *text = ReadWholeFile(SKELVANE_ISOTOPES_TABLE);
    *force = true;
    return 0;
}

struct Row {
    std::vector<std::pair<int, double>> x;
    double residual = 0; // shift units
    double weight = 1;
};

// Each shift of an anchor molecule counts as this many training shifts.
constexpr double kAnchorWeight = 100.0;

// --- Anchors: the literature molecules the tables were first set from ------

std::string Molfile(const std::vector<std::string>& labels, const std::vector<std::pair<double, double>>& at,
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

std::vector<MeasuredShift> FixtureShifts(const std::string& text) {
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

std::string Trim(const std::string& t) {
    const size_t a = t.find_first_not_of(" \t");
    return a == std::string::npos ? "" : t.substr(a, t.find_last_not_of(" \t") - a + 1);
}

// The calibration molecules of the literature fixtures (source marked "*";
// the others are held out there) and the alkanes of the carbon-13 fixtures.
std::vector<MeasuredMolecule> Anchors(const std::string& folder) {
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
        m.molfile = Molfile(labels, at, bonds);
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
        m.molfile = Molfile(labels, at, bonds);
        m.smiles = "anchor " + name;
        m.c13 = FixtureShifts(rest);
        anchors.push_back(std::move(m));
    }
    return anchors;
}

struct Figures {
    size_t n = 0;
    double total = 0;
};

// The values of the alpha-to-delta definitions and their correction tables
// (the published alkane increments) stay as they are: fitted to the
// drug-like set they lose the alkanes they were measured on.
bool Kept(const NmrDataSet& data, const int16_t* value) {
    static std::unordered_set<const int16_t*> kept = [&] {
        std::unordered_set<const int16_t*> values;
        for (const NmrSubstructure& def : data.definitions) {
            if (!def.increments) continue;
            if (def.model != kNmrModelAlphaDelta && def.name.find("corrections") == std::string::npos)
                continue;
            for (const NmrIncrementRow& row : def.increments->rows)
                for (int c = 0; c < def.increments->columns; ++c)
                    values.insert(&row.values[c]);
        }
        return values;
    }();
    return kept.count(value) > 0;
}

// The training atoms of one pass as rows over the table values they used.
std::vector<Row> DesignRows(const std::vector<const MeasuredMolecule*>& training, NmrDataSet& data,
                            std::unordered_map<const int16_t*, int>& index,
                            std::vector<const int16_t*>& values, std::vector<int>& uses,
                            std::vector<double>& ridge, Figures& figures) {
    const double unit = data.nucleus == kNmrNucleusC13 ? 10.0 : 100.0;
    std::vector<Row> rows;
    auto parameter = [&](const int16_t* value) {
        auto [it, added] = index.emplace(value, int(values.size()));
        if (added) {
            values.push_back(value);
            uses.push_back(0);
            ridge.push_back(kRidge);
        }
        return it->second;
    };
    for (const MeasuredMolecule* m : training) {
        const bool anchor = m->smiles.rfind("anchor ", 0) == 0;
        std::vector<NmrValueUse> used;
        NMR_ClearMessage();
        auto p = PredictMeasured(*m, data, &used);
        for (const PredictedShift& s : p->shifts) {
            if (!s.estimated) continue;
            Row row;
            row.residual = (s.measured - s.predicted) * unit;
            row.weight = anchor ? kAnchorWeight : 1.0;
            figures.total += std::fabs(s.measured - s.predicted);
            ++figures.n;
            const double weight = 1.0 / double(s.estimates.size());
            std::map<int, double> x;
            const int16_t node = p->run.graph.graphIndex[size_t(s.atom)];
            bool fitted = true;
            for (const NmrEstimate* e : s.estimates) {
                const int16_t base = e->entries[0].id;
                if (!p->run.HasRow(base) || e->kind == kNmrEstimateAxial) {
                    fitted = false;
                    continue;
                }
                const NmrMatch& match = p->run.Row(base);
                // The base value of a definition with increments stays: the
                // sums fix only base plus increments, and the increments too
                // few atoms used keep the values that hold for that base.
                if (match.definition < 0) continue;
                const NmrSubstructure& def = data.definitions[size_t(match.definition)];
                if (def.increments) continue;
                for (size_t k = 0; k < match.atoms.size(); ++k)
                    if (match.atoms[k] == e->atom) x[parameter(&def.atoms[k].base)] += weight;
            }
            for (const NmrValueUse& u : used)
                if (u.atom == node && !Kept(data, u.value)) x[parameter(u.value)] += weight * u.multiplicity;
            if (!fitted) continue;
            for (const auto& [j, w] : x) {
                row.x.push_back({j, w});
                ++uses[size_t(j)];
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Minimises sum w (r - x.d)^2 + sum ridge d^2 by conjugate gradients.
std::vector<double> Solve(const std::vector<Row>& rows, size_t count, const std::vector<double>& weights,
                          const std::vector<double>& ridge) {
    auto apply = [&](const std::vector<double>& d) {
        std::vector<double> out(count, 0);
        for (size_t i = 0; i < rows.size(); ++i) {
            double dot = 0;
            for (const auto& [j, w] : rows[i].x)
                dot += w * d[size_t(j)];
            for (const auto& [j, w] : rows[i].x)
                out[size_t(j)] += weights[i] * w * dot;
        }
        for (size_t j = 0; j < count; ++j)
            out[j] += ridge[j] * d[j];
        return out;
    };
    std::vector<double> b(count, 0), d(count, 0);
    for (size_t i = 0; i < rows.size(); ++i)
        for (const auto& [j, w] : rows[i].x)
            b[size_t(j)] += weights[i] * w * rows[i].residual;
    std::vector<double> r = b, p = b;
    double rr = 0;
    for (double v : r)
        rr += v * v;
    for (int iteration = 0; iteration < 500 && rr > 1e-8; ++iteration) {
        const std::vector<double> ap = apply(p);
        double pap = 0;
        for (size_t j = 0; j < count; ++j)
            pap += p[j] * ap[j];
        if (pap <= 0) break;
        const double alpha = rr / pap;
        double next = 0;
        for (size_t j = 0; j < count; ++j) {
            d[j] += alpha * p[j];
            r[j] -= alpha * ap[j];
            next += r[j] * r[j];
        }
        for (size_t j = 0; j < count; ++j)
            p[j] = r[j] + next / rr * p[j];
        rr = next;
    }
    return d;
}

// --- Writing the values back into the sources -------------------------------

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            if (at < text.size()) lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

bool Skipped(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '{';
}

// The places of the tokens of a line (blank or tab separated), up to a "{".
std::vector<std::pair<size_t, size_t>> Tokens(const std::string& line) {
    std::vector<std::pair<size_t, size_t>> tokens;
    size_t at = 0;
    while (at < line.size() && line[at] != '{') {
        if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
            ++at;
            continue;
        }
        const size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r' && line[at] != '{')
            ++at;
        tokens.push_back({start, at - start});
    }
    return tokens;
}

// Replaces a token, right-aligned in its old width when the new one is not wider.
void ReplaceToken(std::string& line, std::pair<size_t, size_t> token, const std::string& text) {
    const std::string padded =
        text.size() < token.second ? std::string(token.second - text.size(), ' ') + text : text;
    line.replace(token.first, token.second, padded);
}

std::string Value(int16_t v) {
    return v >= kNmrNoValue ? "_" : std::to_string(v);
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}

bool WriteSubstructures(const std::string& path, const NmrDataSet& data) {
    std::vector<std::string> lines = SplitLines(ReadWholeFile(path));
    size_t at = 0;
    for (const NmrSubstructure& def : data.definitions) {
        while (at < lines.size() && Skipped(lines[at]))
            ++at;
        if (at + 1 >= lines.size()) return false;
        ++at; // name line
        int atoms = 0, bonds = 0, related = 0;
        if (std::sscanf(lines[at].c_str(), "%d %d %d", &atoms, &bonds, &related) != 3 ||
            atoms != def.AtomCount())
            return false;
        at += 1 + size_t(related);
        for (int k = 0; k < atoms; ++k, ++at) {
            if (at >= lines.size()) return false;
            const auto tokens = Tokens(lines[at]);
            const NmrSubstructureAtom& atom = def.atoms[size_t(k)];
            if (atom.column == 0 || tokens.size() < 2) continue;
            auto token = tokens[1];
            ++token.first;
            --token.second;
            const std::string text = Value(atom.base);
            lines[at].replace(token.first, token.second, text);
        }
        at += size_t(bonds) + 1; // bonds and the separator line
    }
    return WriteLines(path, lines);
}

bool WriteIncrements(const std::string& path, const NmrDataSet& data) {
    std::vector<std::string> lines = SplitLines(ReadWholeFile(path));
    size_t at = 0;
    std::map<std::string, size_t> seen;
    while (at < lines.size()) {
        while (at < lines.size() && Skipped(lines[at]))
            ++at;
        if (at >= lines.size()) break;
        std::string name = lines[at].substr(0, lines[at].find('{'));
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r'))
            name.pop_back();
        if (!name.empty() && name[0] == '!') name.erase(0, 1);
        at += 2; // name and column count
        const int d = data.Find(name);
        const NmrIncrementTable* table = d >= 0 && data.definitions[size_t(d)].increments
                                             ? &*data.definitions[size_t(d)].increments
                                             : nullptr;
        size_t row = 0;
        for (; at < lines.size() && lines[at].substr(0, 1) != "*"; ++at, ++row) {
            if (!table || row >= table->rows.size()) continue;
            const auto tokens = Tokens(lines[at]);
            for (int c = 0; c < table->columns && size_t(c) + 1 < tokens.size(); ++c)
                ReplaceToken(lines[at], Tokens(lines[at])[size_t(c) + 1], Value(table->rows[row].values[c]));
        }
        ++at; // "*"
    }
    return WriteLines(path, lines);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: nmr_fit h1|c13 <data/nmr folder> <measured .sdf> <held-out list> "
                             "[--write] [--anchors <folder>]\n");
        return 2;
    }
    const std::string suffix = argv[1];
    const std::string folder = argv[2];
    bool write = false;
    std::string anchorFolder;
    for (int i = 5; i < argc; ++i) {
        if (std::string(argv[i]) == "--write") write = true;
        if (std::string(argv[i]) == "--anchors" && i + 1 < argc) anchorFolder = argv[++i];
    }
    Elements_SetHost({ReadIsotopes, nullptr});
    if (Elements_Load() != 0) return 1;
    NmrDataSet data;
    data.nucleus = suffix == "c13" ? kNmrNucleusC13 : kNmrNucleusH1;
    const std::string substructures = folder + "/substr." + suffix, increments = folder + "/increm." + suffix;
    if (NMR_ReadSubstructureText(ReadWholeFile(substructures), data) != kNmrOk ||
        NMR_ReadIncrementText(ReadWholeFile(increments), data) != kNmrOk) {
        std::fprintf(stderr, "nmr_fit: the sources do not read: %s\n", NMR_PendingMessage().c_str());
        return 1;
    }
    const std::vector<MeasuredMolecule> set = ReadMeasuredSet(argv[3]);
    const std::unordered_set<std::string> heldOut = ReadHeldOut(argv[4]);
    std::vector<const MeasuredMolecule*> training;
    for (const MeasuredMolecule& m : set)
        if (!heldOut.count(m.smiles) && !(data.nucleus == kNmrNucleusC13 ? m.c13 : m.h1).empty())
            training.push_back(&m);
    const std::vector<MeasuredMolecule> anchors =
        anchorFolder.empty() ? std::vector<MeasuredMolecule>{} : Anchors(anchorFolder);
    for (const MeasuredMolecule& m : anchors)
        if (!(data.nucleus == kNmrNucleusC13 ? m.c13 : m.h1).empty()) training.push_back(&m);
    std::fprintf(stderr, "%s: %zu training molecules (%zu held out of %zu)\n", suffix.c_str(),
                 training.size(), heldOut.size(), set.size());
    for (int pass = 0; pass <= kPasses; ++pass) {
        std::unordered_map<const int16_t*, int> index;
        std::vector<const int16_t*> values;
        std::vector<int> uses;
        std::vector<double> ridge;
        Figures figures;
        const std::vector<Row> rows = DesignRows(training, data, index, values, uses, ridge, figures);
        std::fprintf(stderr, "pass %d: %zu training shifts, MAE %.3f ppm, %zu values\n", pass, figures.n,
                     figures.n ? figures.total / double(figures.n) : 0.0, values.size());
        if (pass == kPasses) break;
        std::vector<double> weights(rows.size(), 1.0);
        std::vector<double> d(values.size(), 0);
        for (int irls = 0; irls < 3; ++irls) {
            for (size_t i = 0; i < rows.size(); ++i) {
                double fit = 0;
                for (const auto& [j, w] : rows[i].x)
                    fit += w * d[size_t(j)];
                const double r = std::fabs(rows[i].residual - fit);
                weights[i] = rows[i].weight * (r <= kHuber ? 1.0 : kHuber / r);
            }
            d = Solve(rows, values.size(), weights, ridge);
        }
        for (size_t j = 0; j < values.size(); ++j) {
            int16_t& value = *const_cast<int16_t*>(values[j]);
            if (uses[j] < kFitAtLeast) continue; // too little evidence: the source value stays
            if (value == kNmrNoValue) {
                value = int16_t(std::lround(std::clamp(d[j], -4999.0, 4999.0)));
            } else {
                value = int16_t(std::lround(std::clamp(double(value) + d[j], -4999.0, 4999.0)));
            }
        }
    }
    if (!write) return 0;
    if (!WriteSubstructures(substructures, data) || !WriteIncrements(increments, data)) {
        std::fprintf(stderr, "nmr_fit: the sources could not be written back\n");
        return 1;
    }
    return 0;
}
