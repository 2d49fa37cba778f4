// Fits the values of the NMR tables (the values of the increment tables and
// the base values of the definitions that have none) to the measured
// shifts of the training part of the measured-shift set, and writes them back
// into the readable sources of data/nmr that the build compiles.
//
//   nmr_fit h1|c13 <data/nmr folder> <measured set .sdf> <held-out list> [--write]
//           [--anchors <folder of the literature fixtures>] [--fold] [--alkanes] [--fill]
//           [--only <definition name>]... [--bases <definition name>]... [--check-anchor <anchor name>]...
//           [--check-values]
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
// parent compounds the tables were first set from. The environment
// definitions keep their medians. With --fold, the molecules of the
// validation fold (a fifth of the training part, InFold) are kept out of
// the fit and the tables are measured on them after each pass; the tables
// to try then are drawn without the fold too (nmr_environments --fold
// --write, into a copy of data/nmr). Without --write the figures are
// printed and nothing is changed. With --check-anchor (and --anchors), the
// shifts of the anchors so named are set beside the training atoms whose
// estimates were made the same way, and nothing is fitted; with
// --check-values, every table value the training atoms used beside what they
// ask of it.
#include "NmrMeasuredSet.h"

#include "core/kvIsotopes.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "perception/kvPerceptionInstall.h"

using namespace nmrfit;

namespace {

constexpr double kRidge = 10.0; // pseudo-observations pulling a value to its source
constexpr double kRidgeUnset = 1.0; // the same for a value written "_"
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

struct Figures {
    size_t n = 0;
    double total = 0;
};

// With --alkanes, the values of the alpha-to-delta definitions and their
// correction tables alone are fitted, and every other value stays.
bool gAlkanesOnly = false;

// With --fill, only the increments written "_" (not available) are fitted,
// the rows added for substituents that no row knew; every other value stays.
bool gFillOnly = false;
std::unordered_set<const int16_t*> gUnset;

// With --only NAME (repeated), only the values of the increment tables of
// the definitions so named (or their base values, where they have no
// tables, hand-written environments among them) are fitted; every other value stays. Fitted so
// after the alkane values, the two alkene tables serve the alkene carbons
// the environments leave (on the fold, carbon-13 MAE 3.008 to 2.971 ppm;
// drawing the environments again after it gives 2.990), where a fit of
// every value overfits the few leftover atoms of the other tables.
std::unordered_set<std::string> gOnly;
std::unordered_set<const int16_t*> gOnlyValues;

// With --bases NAME (repeated), the base values of the definitions so named
// are fitted although they have increment tables, and no other value: the
// heteroaromatic rings took their parents' shifts with the benzene
// increments carried over, which miss their substituted ring carbons
// alike (on the fold, heteroaromatic carbon-13 MAE 3.676 to 3.654 ppm).
std::unordered_set<std::string> gBases;

// The values of the alpha-to-delta definitions and their correction tables
// (the published alkane increments) stay as they are in a fit of the other
// values: fitted to the drug-like set they lose the alkanes they were
// measured on. Fitted alone (--alkanes), after the environments have taken
// the atoms they describe and with the literature alkanes as anchors, they
// serve the sp3 carbons the environments leave (on the fold, aliphatic
// carbon-13 MAE 2.91 to 2.70 ppm once the environments are drawn anew).
// The environments are drawn first and not again after this fit: drawn
// against the fitted values they leave more atoms to them than the fit was
// made on (on the fold, carbon-13 MAE 3.007 ppm after the fit, 3.024 with
// the environments drawn again).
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
    if (!gOnly.empty() || !gBases.empty()) return gOnlyValues.count(value) == 0;
    if (gFillOnly) return gUnset.count(value) == 0;
    return gAlkanesOnly ? kept.count(value) == 0 : kept.count(value) > 0;
}

// The environment definitions that nmr_environments writes: their values are
// the medians of their training atoms, which a least-squares fit would turn
// into means of the same atoms.
bool Environment(const NmrSubstructure& def) {
    return def.name.rfind("sphere ", 0) == 0;
}

// The figures of the tables on the molecules of a validation fold.
Figures Measure(const std::vector<const MeasuredMolecule*>& molecules, const NmrDataSet& data) {
    Figures f;
    for (const MeasuredMolecule* m : molecules) {
        NMR_ClearMessage();
        const std::unique_ptr<MoleculePrediction> p = PredictMeasured(*m, data);
        for (const PredictedShift& s : p->shifts)
            if (s.estimated) {
                f.total += std::fabs(s.measured - s.predicted);
                ++f.n;
            }
    }
    return f;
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
            // A value not available has no source value to keep to: it is
            // pulled only a little, towards 0.
            ridge.push_back(*value == kNmrNoValue ? kRidgeUnset : kRidge);
        }
        return it->second;
    };
    for (const MeasuredMolecule* m : training) {
        const bool anchor = IsAnchor(*m);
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
                const bool fitBase = gBases.count(def.name) > 0;
                if ((def.increments && !fitBase) || (Environment(def) && !gOnly.count(def.name)) ||
                    gAlkanesOnly || gFillOnly ||
                    ((!gOnly.empty() || !gBases.empty()) && !gOnly.count(def.name) && !fitBase))
                    continue;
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

// --- Checking the anchors against the training part --------------------------

// How an estimate was made: the definition and atom that gave its base value
// and the first increment it received (the substituent the definition was
// found for), and what the others added (shift units).
struct Recipe {
    std::string key;
    double others = 0;
};

Recipe RecipeOf(const MoleculePrediction& p, const NmrEstimate& e) {
    Recipe r;
    const int16_t base = e.entries[0].id;
    if (!p.run.HasRow(base)) return r;
    const NmrMatch& match = p.run.Row(base);
    r.key = match.name;
    for (size_t k = 0; k < match.atoms.size(); ++k)
        if (match.atoms[k] == e.atom) r.key += " #" + std::to_string(k + 1);
    int16_t first = 0;
    for (int k = 1; k < kNmrEstimateEntries && e.entries[k].id >= 0; ++k)
        if (size_t(e.entries[k].id) < p.run.notes.size() &&
            p.run.notes[size_t(e.entries[k].id)].owner == base) {
            r.key += " | " + p.run.notes[size_t(e.entries[k].id)].text;
            first = e.entries[k].value;
            break;
        }
    r.others = double(e.sum - e.entries[0].value - first);
    return r;
}

// For every shift of the anchors named (the literature calibration molecules
// whose values were entered from memory), the training atoms whose estimates
// were made from the same definition atom and first substituent: their
// number and the median of their measured shifts less what the other
// increments gave them, beside the anchor's shift and what the tables give.
// An anchor far from that median is one to look up before it is trusted as
// a calibration compound.
void CheckAnchors(const std::vector<MeasuredMolecule>& anchors,
                  const std::vector<const MeasuredMolecule*>& training, const NmrDataSet& data,
                  const std::unordered_set<std::string>& names) {
    const double unit = data.nucleus == kNmrNucleusC13 ? 10.0 : 100.0;
    std::map<std::string, std::vector<double>> measured;
    for (const MeasuredMolecule* m : training) {
        if (IsAnchor(*m)) continue;
        NMR_ClearMessage();
        const std::unique_ptr<MoleculePrediction> p = PredictMeasured(*m, data);
        for (const PredictedShift& s : p->shifts)
            if (s.estimated && s.estimates.size() == 1) {
                const Recipe r = RecipeOf(*p, *s.estimates[0]);
                measured[r.key].push_back(s.measured - r.others / unit);
            }
    }
    for (const MeasuredMolecule& m : anchors) {
        const std::string name = Trim(m.smiles.substr(std::string("anchor ").size()));
        if (!names.count(name)) continue;
        NMR_ClearMessage();
        const std::unique_ptr<MoleculePrediction> p = PredictMeasured(m, data);
        for (const PredictedShift& s : p->shifts) {
            if (!s.estimated) continue;
            const Recipe r = RecipeOf(*p, *s.estimates[0]);
            std::vector<double> v = measured.count(r.key) ? measured[r.key] : std::vector<double>{};
            std::sort(v.begin(), v.end());
            const double median = v.empty()      ? std::nan("")
                                  : v.size() % 2 ? v[v.size() / 2]
                                                 : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
            std::printf("%-28s %3d  anchor %6.2f  tables %6.2f  training %4zu atoms, median %6.2f  | %s\n",
                        name.c_str(), s.atom + 1, s.measured, s.predicted, v.size(), median, r.key.c_str());
        }
    }
}

// For every table value that training atoms used: the table, the row and
// column, the number of atoms, the value and what the training atoms ask of
// it (the value plus the median of their errors, each shared out by the
// multiplicity): a row set by hand from typical shifts is checked so.
void CheckValues(const std::vector<const MeasuredMolecule*>& training, const NmrDataSet& data) {
    const double unit = data.nucleus == kNmrNucleusC13 ? 10.0 : 100.0;
    std::map<const int16_t*, std::vector<double>> asked;
    for (const MeasuredMolecule* m : training) {
        if (IsAnchor(*m)) continue;
        std::vector<NmrValueUse> used;
        NMR_ClearMessage();
        const std::unique_ptr<MoleculePrediction> p = PredictMeasured(*m, data, &used);
        for (const PredictedShift& s : p->shifts) {
            if (!s.estimated || s.estimates.size() != 1) continue;
            const int16_t node = p->run.graph.graphIndex[size_t(s.atom)];
            for (const NmrValueUse& u : used)
                if (u.atom == node && *u.value < kNmrNoValue)
                    asked[u.value].push_back((s.measured - s.predicted) * unit / double(u.multiplicity));
        }
    }
    for (const NmrSubstructure& def : data.definitions) {
        if (!def.increments) continue;
        for (const NmrIncrementRow& row : def.increments->rows)
            for (int c = 0; c < def.increments->columns; ++c) {
                const auto it = asked.find(&row.values[c]);
                if (it == asked.end()) continue;
                std::vector<double> v = it->second;
                std::sort(v.begin(), v.end());
                const double median =
                    v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
                std::printf("%-28s %-20s %d  %5zu uses  value %5d  asked %7.1f\n", def.name.c_str(),
                            row.name.c_str(), c, v.size(), row.values[c], row.values[c] + median);
            }
    }
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: nmr_fit h1|c13 <data/nmr folder> <measured .sdf> <held-out list> "
                     "[--write] [--anchors <folder>] [--fold] [--alkanes] [--fill] [--only <name>]... "
                     "[--bases <name>]... [--anchors <folder> --check-anchor <name>...] [--check-values]\n");
        return 2;
    }
    const std::string suffix = argv[1];
    const std::string folder = argv[2];
    bool write = false, fold = false;
    std::string anchorFolder;
    std::unordered_set<std::string> checkAnchors; // --check-anchor NAME, repeated
    bool checkValues = false;
    for (int i = 5; i < argc; ++i) {
        if (std::string(argv[i]) == "--write") write = true;
        if (std::string(argv[i]) == "--fold") fold = true;
        if (std::string(argv[i]) == "--alkanes") gAlkanesOnly = true;
        if (std::string(argv[i]) == "--fill") gFillOnly = true;
        if (std::string(argv[i]) == "--only" && i + 1 < argc) gOnly.insert(argv[++i]);
        if (std::string(argv[i]) == "--bases" && i + 1 < argc) gBases.insert(argv[++i]);
        if (std::string(argv[i]) == "--anchors" && i + 1 < argc) anchorFolder = argv[++i];
        if (std::string(argv[i]) == "--check-anchor" && i + 1 < argc) checkAnchors.insert(argv[++i]);
        if (std::string(argv[i]) == "--check-values") checkValues = true;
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
    for (const NmrSubstructure& def : data.definitions)
        if (def.increments)
            for (const NmrIncrementRow& row : def.increments->rows)
                for (int c = 0; c < def.increments->columns; ++c)
                    if (row.values[c] == kNmrNoValue) gUnset.insert(&row.values[c]);
    for (const NmrSubstructure& def : data.definitions)
        if (def.increments && gOnly.count(def.name))
            for (const NmrIncrementRow& row : def.increments->rows)
                for (int c = 0; c < def.increments->columns; ++c)
                    gOnlyValues.insert(&row.values[c]);
    // A named definition without increment tables has its base values fitted.
    for (const NmrSubstructure& def : data.definitions)
        if (!def.increments && gOnly.count(def.name))
            for (const NmrSubstructureAtom& atom : def.atoms)
                if (atom.column != 0) gOnlyValues.insert(&atom.base);
    const std::vector<MeasuredMolecule> set = ReadMeasuredSet(argv[3]);
    const std::unordered_set<std::string> heldOut = ReadHeldOut(argv[4]);
    std::vector<const MeasuredMolecule*> training, validation;
    for (const MeasuredMolecule& m : set)
        if (!heldOut.count(m.smiles) && !(data.nucleus == kNmrNucleusC13 ? m.c13 : m.h1).empty())
            (fold && InFold(m) ? validation : training).push_back(&m);
    const std::vector<MeasuredMolecule> anchors =
        anchorFolder.empty() ? std::vector<MeasuredMolecule>{} : Anchors(anchorFolder);
    for (const MeasuredMolecule& m : anchors)
        if (!(data.nucleus == kNmrNucleusC13 ? m.c13 : m.h1).empty()) training.push_back(&m);
    if (checkValues) {
        CheckValues(training, data);
        return 0;
    }
    if (!checkAnchors.empty()) {
        CheckAnchors(anchors, training, data, checkAnchors);
        return 0;
    }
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
        if (fold) {
            const Figures f = Measure(validation, data);
            std::fprintf(stderr, "        %zu fold shifts, MAE %.3f ppm\n", f.n, f.n ? f.total / double(f.n) : 0.0);
        }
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
