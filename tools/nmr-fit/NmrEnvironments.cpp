// Writes the environment definitions of an NMR substructure source: for every
// environment of an observed atom that the training part of the measured-shift
// set holds often enough, a definition of that atom with its surroundings
// sphere by sphere (the atoms within the given number of bonds, with their
// elements, classes, hydrogen counts and bonds, and for protons beyond them
// what tells the outer heteroatoms' kind), whose base value is the median of
// the measured shifts of the training atoms in it. The wider spheres stand
// first, so that the most specific description that is known gives the
// value; an atom that none describes falls back to the definitions and
// increments that follow. An environment is written only where its median,
// each training atom left out in turn, comes nearer to its training atoms
// than what stands after it does (the narrower environment chosen for them,
// else the increments), so that a few atoms of one kind (amides among
// amines) do not give their shift to every atom that looks alike within the
// spheres. For the carbon-13 of alkenes and heteroaromatic rings, one sphere
// with the neighbours across the multiple bonds stands between two spheres
// and one (--no-across leaves it out; on the fold it takes the sp/sp2 MAE
// from 7.99 to 7.74 ppm), and below them all the ring alone (--no-rings
// leaves it out; on the fold heteroaromatic 4.35 to 3.84 ppm, sp/sp2 6.82
// to 6.60, and for the sp3 ring carbons aliphatic 2.68 to 2.57; not for
// carbonyl carbons, 3.38 to 3.49): for the carbons of aromatic rings it stands behind every other
// definition, since the ring definitions with their increments know the
// rings they were written for better.
//
//   nmr_environments h1|c13 <data/nmr folder> <measured set .sdf> <held-out list> [--write]
//                    [--spheres N] [--lowest N] [--least N] [--anchors <literature fixtures>]
//                    [--fold [--list PPM] [--kinds] [--breakdown]] [--rough PPM] [--aromatic FROM TO]
//                    [--no-across] [--no-rings] [--no-rests] [--no-told]
//
// Rests: an environment that lost is judged again on the training atoms
// that no written environment takes (those of an environment of just --least
// atoms count as left, since without each of them it would not stand), which
// the increments alone estimate; where its median beats the increments on
// them it is written after the other environments, named "rest". Below them
// the carbons with their heteroatoms told (every other neighbour "R") are
// judged alike, for the crowded carbons among heteroatoms that no sphere
// describes. Not for the carbons of aromatic rings, whose ring definitions
// know their substituents; carbon-13 only. On the fold, carbon-13 MAE 2.985 to 2.937 ppm
// (aliphatic 2.508 to 2.420, carbonyl 3.309 to 3.211, sp/sp2 other 6.356 to
// 6.320); --no-rests and --no-told leave them out.
//
// Which atoms get definitions is said by Described; the carbon-13 of
// benzene rings get environments of FROM to TO spheres (--aromatic; 5 to 3
// by default, 0 0 for none), whose outer aromatic atoms bring their
// substituents (on the fold, 5 to 3 take the benzene MAE from 2.49 to 2.34
// ppm; 4 to 3 give 2.36, 5 to 2 give 2.38); definitions of one sphere
// are written only where one sphere tells enough (OneSphereWill). With
// --anchors, the calibration molecules of the literature fixtures join the
// training atoms, each shift counted as twenty.
//
// With --fold, a fifth of the training molecules (chosen by a hash of their
// SMILES) is kept out of the environments, and the tables with the
// environments drawn from the rest are measured on it, class by class.
// Choices of the generator are judged on that fold, never on the held-out
// part. Nothing is written, except with --write, which then writes the
// tables drawn without the fold (into a copy of data/nmr, for nmr_fit
// --fold). With --list, every fold atom that the tables miss by at least
// that much is printed (measured, predicted, class, atom,
// the definition that gave its base value, the molecule; for protons the
// class is the kind of the carrier, as ProtonKindOf tells it). With
// --breakdown, each class's fold error is split by where the base values came
// from (an environment of so many spheres, a ring environment, a rest, a last
// resort, or the increments; for these, the widest level at which training
// atoms had the atom's environment and whether one was written). With
// --kinds, the fold's protons are also counted by the kind of their carrier,
// each kind with its mean signed error, the kinds of most error first.
//
// An environment whose training atoms scatter by more than --rough on
// average (each left out in turn; 3 ppm for carbon-13, 0.3 ppm for protons by
// default) and every last resort carry "rough" in their names, and the
// prediction calls their estimates rough.
//
// The molecules of the held-out list are never read here. The generated
// definitions stand between two marker comments at the head of the source;
// a run replaces them, so that it repeats.
#include "NmrMeasuredSet.h"

#include "core/kvIsotopes.h"
#include "nmr/NmrAtomCodes.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "perception/kvPerceptionInstall.h"

using namespace nmrfit;

namespace {

const char* const kBegin = "{ Environment definitions written by tools/nmr-fit (nmr_environments) from here";
const char* const kEnd = "{ End of the environment definitions";
const char* const kLastBegin =
    "{ Last-resort environments written by tools/nmr-fit (nmr_environments) from here";
const char* const kLastEnd = "{ End of the last-resort environments";

int16_t ReadIsotopes(bool* force, std::string* text) {
    *text = ReadWholeFile(SKELVANE_ISOTOPES_TABLE);
    *force = true;
    return 0;
}

// The source without a block written by an earlier run.
std::string WithoutBlock(const std::string& text, const char* beginMark, const char* endMark) {
    const size_t begin = text.find(beginMark);
    if (begin == std::string::npos) return text;
    const size_t end = text.find(endMark, begin);
    if (end == std::string::npos) return text;
    const size_t after = text.find('\n', end);
    return text.substr(0, begin) + (after == std::string::npos ? "" : text.substr(after + 1));
}

std::string WithoutGenerated(const std::string& text) {
    return WithoutBlock(WithoutBlock(text, kBegin, kEnd), kLastBegin, kLastEnd);
}

// Where the environments go: after the line of this comment, when the
// source has it (the ring systems before it come before every environment),
// else where the definitions begin, after the comment lines that open the file.
const char* const kPlace = "{ The environment definitions are written after this line";

size_t FirstDefinition(const std::string& text) {
    const size_t place = text.find(kPlace);
    if (place != std::string::npos) {
        const size_t next = text.find('\n', place);
        return next == std::string::npos ? text.size() : next + 1;
    }
    size_t at = 0;
    while (at < text.size() && text[at] == '{') {
        const size_t next = text.find('\n', at);
        if (next == std::string::npos) return text.size();
        at = next + 1;
    }
    return at;
}

std::string Label(const NmrGraphAtom& a) {
    return std::to_string(a.code) + "." + std::to_string(a.conjugation) + "." + std::to_string(a.hydrogens);
}

// The atoms of an environment: molecule nodes in breadth-first order from the
// observed atom, the sphere of each, and whether it may stand as "R".
struct Environment {
    std::vector<int16_t> nodes;
    std::vector<int> sphere;
    std::vector<uint8_t> loose;
    std::vector<uint8_t> telling;          // beyond the spheres to tell a heteroatom's kind
    std::vector<std::array<int, 3>> bonds; // 0-based positions, order
    std::string key;
};

int IndexOf(const std::vector<int16_t>& nodes, int16_t node) {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] == node) return int(i);
    return -1;
}

// The bonds among an environment's atoms, and its key: every atom's sphere
// and label with its bonds to earlier atoms by position (the order in which
// the atoms were collected sorts each atom's new neighbours).
void BondsAndKey(const NmrGraph& graph, Environment& env) {
    for (size_t i = 0; i < env.nodes.size(); ++i) {
        const NmrGraphAtom& a = graph.atoms[size_t(env.nodes[i])];
        for (int j = 0; j < a.neighbourCount; ++j) {
            const int k = IndexOf(env.nodes, a.neighbours[j]);
            if (k > int(i)) env.bonds.push_back({int(i), k, a.orders[j]});
        }
    }
    for (size_t i = 0; i < env.nodes.size(); ++i) {
        env.key += std::to_string(env.sphere[i]) + ":" + Label(graph.atoms[size_t(env.nodes[i])]) + "[";
        for (const auto& b : env.bonds)
            if (b[1] == int(i)) env.key += std::to_string(b[0]) + "-" + std::to_string(b[2]) + ",";
        env.key += "]";
    }
}

// The atoms within spheres bonds of the centre, and beyond the outer sphere
// the partners of its carbons' highest-order bonds (which decide their
// classes) and, when asked, the neighbours of its heteroatoms and of its
// aromatic atoms. Across, the neighbours of the atoms joined to the centre by
// a double, triple or aromatic bond join the outer sphere too: what stands at
// the far end of a double bond decides an alkene carbon's shift (the beta
// carbon of an enone, of an enol ether, of a ring that the engine takes for
// an alkene), which one sphere does not see and two spheres see only beside
// everything else.
Environment Collect(const NmrGraph& graph, int16_t centre, int spheres, bool tellHeteroatoms,
                    bool tellAromatic, bool across = false) {
    Environment env;
    env.nodes.push_back(centre);
    env.sphere.push_back(0);
    for (size_t i = 0; i < env.nodes.size(); ++i) {
        if (env.sphere[i] >= spheres) continue;
        const NmrGraphAtom& a = graph.atoms[size_t(env.nodes[i])];
        std::vector<std::pair<std::string, int16_t>> next;
        for (int j = 0; j < a.neighbourCount; ++j)
            if (IndexOf(env.nodes, a.neighbours[j]) < 0)
                next.push_back({std::to_string(a.orders[j]) + Label(graph.atoms[size_t(a.neighbours[j])]),
                                a.neighbours[j]});
        std::sort(next.begin(), next.end());
        for (const auto& [label, node] : next) {
            if (IndexOf(env.nodes, node) >= 0) continue;
            env.nodes.push_back(node);
            env.sphere.push_back(env.sphere[i] + 1);
        }
    }
    if (across) {
        const NmrGraphAtom& c = graph.atoms[size_t(centre)];
        for (int j = 0; j < c.neighbourCount; ++j) {
            if (c.orders[j] < 2) continue;
            const NmrGraphAtom& a = graph.atoms[size_t(c.neighbours[j])];
            std::vector<std::pair<std::string, int16_t>> next;
            for (int k = 0; k < a.neighbourCount; ++k)
                if (IndexOf(env.nodes, a.neighbours[k]) < 0)
                    next.push_back({std::to_string(a.orders[k]) + Label(graph.atoms[size_t(a.neighbours[k])]),
                                    a.neighbours[k]});
            std::sort(next.begin(), next.end());
            for (const auto& [label, node] : next) {
                if (IndexOf(env.nodes, node) >= 0) continue;
                env.nodes.push_back(node);
                env.sphere.push_back(spheres + 1);
            }
        }
    }
    const size_t inner = env.nodes.size();
    env.telling.assign(inner, 0);
    for (size_t i = 0; i < inner; ++i) {
        if (env.sphere[i] < spheres) continue;
        const NmrGraphAtom& a = graph.atoms[size_t(env.nodes[i])];
        int highest = 0;
        for (int j = 0; j < a.neighbourCount; ++j)
            highest = std::max(highest, int(a.orders[j]));
        // A heteroatom is told by all its neighbours (an amide nitrogen from
        // an amine's, an ester oxygen from an ether's); so is an aromatic
        // atom, whose substituent acts through the ring on the observed atom
        // (the para group of a benzene carbon three bonds away: without it,
        // the methyl-bearing carbon of p-cresol passed for a tosyl group's).
        const bool hetero = tellHeteroatoms && (a.code < 7 || a.code > 9);
        const bool aromatic = tellAromatic && a.conjugation == 400;
        if (highest < 2 && !hetero) continue;
        for (int j = 0; j < a.neighbourCount; ++j)
            if ((hetero || aromatic || a.orders[j] == highest) && IndexOf(env.nodes, a.neighbours[j]) < 0) {
                env.nodes.push_back(a.neighbours[j]);
                env.sphere.push_back(spheres + 1);
                env.telling.push_back(hetero || aromatic);
            }
    }
    // The carbons that tell a heteroatom's kind bring the partners of their
    // double and triple bonds, which decide their classes.
    for (size_t i = inner, end = env.nodes.size(); i < end; ++i) {
        const NmrGraphAtom& a = graph.atoms[size_t(env.nodes[i])];
        if (!env.telling[i] || a.code < 7 || a.code > 9) continue;
        for (int j = 0; j < a.neighbourCount; ++j)
            if ((a.orders[j] == 2 || a.orders[j] == 3) && IndexOf(env.nodes, a.neighbours[j]) < 0) {
                env.nodes.push_back(a.neighbours[j]);
                env.sphere.push_back(spheres + 2);
                env.telling.push_back(0);
            }
    }
    env.loose.assign(env.nodes.size(), 0);
    BondsAndKey(graph, env);
    return env;
}

// The definition text of an environment with the given base value.
std::string DefinitionText(const NmrGraph& graph, const Environment& env, const std::string& name,
                           int16_t base) {
    std::string text = name + "\n";
    text += std::to_string(env.nodes.size()) + " " + std::to_string(env.bonds.size()) + " 0\n";
    for (size_t i = 0; i < env.nodes.size(); ++i) {
        const NmrGraphAtom& a = graph.atoms[size_t(env.nodes[i])];
        if (env.loose[i]) {
            text += "R\n";
            continue;
        }
        double sum = 0;
        for (const auto& b : env.bonds)
            if (b[0] == int(i) || b[1] == int(i)) {
                sum += b[2] == 4 ? 1.5 : double(b[2]);
                if (sum == 4.5) sum = 4;
            }
        const int valence = a.hydrogens + int(std::ceil(sum));
        text += NMR_AtomCodeName(a.code);
        if (i == 0) text += " a" + std::to_string(base);
        text += " " + std::to_string(valence) + "\n";
    }
    for (const auto& b : env.bonds)
        text += std::to_string(b[0] + 1) + " " + std::to_string(b[1] + 1) + " " + std::to_string(b[2]) + "\n";
    return text + "-\n";
}

// Whether the definition, read as the program reads it, describes its atoms
// as the molecule has them; atoms of the outer sphere that it describes
// otherwise become "R". False when an inner atom differs.
bool Check(const NmrGraph& graph, Environment& env, int spheres) {
    for (int round = 0; round < 2; ++round) {
        NmrDataSet one;
        if (NMR_ReadSubstructureText(DefinitionText(graph, env, "check", 0), one) != kNmrOk ||
            one.definitions.size() != 1)
            return false;
        const NmrSubstructure& def = one.definitions[0];
        bool changed = false;
        for (size_t i = 0; i < env.nodes.size(); ++i) {
            if (env.loose[i]) continue;
            const NmrSubstructureAtom& da = def.atoms[i];
            const NmrGraphAtom& ma = graph.atoms[size_t(env.nodes[i])];
            bool fits = da.code == ma.code && da.conjugation == ma.conjugation && da.valence == ma.hydrogens;
            if (da.ringCount > 0 && (ma.smallestRing > da.smallestRing || ma.ringCount < da.ringCount))
                fits = false;
            if (fits) continue;
            // An atom that tells a heteroatom's kind may not become "R":
            // the definition would then take every atom that looks alike
            // within the spheres.
            if (env.sphere[i] < spheres || env.telling[i]) return false;
            env.loose[i] = 1;
            changed = true;
        }
        if (!changed) return true;
    }
    return false;
}

// The atoms that get environment definitions: not the carbons of benzene
// rings (the benzene increments see substituents farther away than a few
// spheres do); for protons those on sp3 and carbonyl carbons and the one
// proton of a ring's =CH, not those of OH and NH groups (their shifts follow
// the solvent and the concentration) nor of a =CH2 (its two protons are told
// apart by the ethylene increments) or of an open-chain =CH. A ring =CH is
// often one of a ring that the aromaticity rules leave unsaturated (the
// pyridones, pyranones and their thiones, quinolizinones), whose protons the
// ethylene increments put 0.5 ppm too high field on average.
bool Described(int16_t nucleus, ShiftClass shiftClass, const NmrGraphAtom& carrier) {
    if (shiftClass == ShiftClass::Aromatic || shiftClass == ShiftClass::Other) return false;
    if (nucleus == kNmrNucleusC13 || shiftClass == ShiftClass::Aliphatic ||
        shiftClass == ShiftClass::Carbonyl)
        return true;
    return shiftClass == ShiftClass::Unsaturated && carrier.hydrogens == 1 && carrier.ringCount > 0;
}

// Whether one sphere describes an atom well enough: carbonyl carbons, sp3
// carbons and, for carbon-13, the other unsaturated carbons (an environment
// stands only where it beats the increments on its training atoms, and the
// alkane and ethylene increments miss the carbons next to heteroatoms, rings
// and conjugated groups by far more than one sphere does). The protons of an
// sp3 carbon among sp3 carbons only are left to the increments, which see a
// substituent one bond farther (1-nitropropane's CH2). One sphere of an
// aromatic carbon looks the same in benzene and heteroaromatic rings of
// every kind.
bool OneSphereWill(const NmrGraph& graph, int16_t node, ShiftClass shiftClass, int16_t nucleus) {
    if (shiftClass == ShiftClass::Carbonyl) return true;
    if (nucleus == kNmrNucleusC13)
        return shiftClass == ShiftClass::Aliphatic || shiftClass == ShiftClass::Unsaturated;
    if (shiftClass != ShiftClass::Aliphatic) return false;
    const NmrGraphAtom& a = graph.atoms[size_t(node)];
    for (int j = 0; j < a.neighbourCount; ++j) {
        const NmrGraphAtom& n = graph.atoms[size_t(a.neighbours[j])];
        if (n.code != kNmrCodeC || n.conjugation != 100) return true;
    }
    return false;
}

// A training atom: its measured shift and what the definitions and
// increments without environments give it (NaN for nothing).
struct TrainingAtom {
    double measured = 0, increments = 0;
};

// Each shift of a literature anchor counts as this many training atoms.
constexpr int kAnchorCopies = 20;

struct Group {
    std::string text; // the definition of the first atom seen, value to be set
    const NmrGraph* graph = nullptr;
    Environment env;
    std::vector<size_t> atoms; // into the training atoms
    int spheres = 0;
    int level = 0;       // the order of standing: twice the spheres, one more across
    bool behind = false; // stands behind every other definition
    size_t first = 0;    // order of first appearance, for a stable output
    double value = 0;    // the value written, in ppm
    bool chosen = false;
    // Of an atom with its heteroatoms told: the centre's label, the sorted
    // orders of its bonds and the sorted told neighbours, with their count.
    std::string centre;
    std::vector<int> orders;
    std::vector<std::string> told;
    int heteroatoms = 0;
};

// How a definition's name begins: its spheres ("+" across), or "ring".
std::string Level(const Group& g) {
    if (g.level == 1) return "ring";
    return "sphere " + std::to_string(g.spheres) + (g.level % 2 ? "+" : "");
}

// The median of the measured shifts of atoms and, for each of them, the
// median of the others: what the environment would give that atom had it not
// been among its training atoms (so that a group of few atoms does not win by
// describing itself).
std::pair<double, std::vector<double>> MedianAndLeftOut(const std::vector<TrainingAtom>& all,
                                                        const std::vector<size_t>& atoms) {
    std::vector<size_t> order(atoms.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return all[atoms[a]].measured < all[atoms[b]].measured; });
    std::vector<double> v;
    for (size_t i : order)
        v.push_back(all[atoms[i]].measured);
    const size_t n = v.size(), m = n / 2;
    const double median = n % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    std::vector<double> without(n);
    for (size_t i = 0; i < n; ++i) {
        if (n % 2) {
            without[order[i]] = i < m   ? (v[m] + v[m + 1]) / 2
                                : i > m ? (v[m - 1] + v[m]) / 2
                                        : (v[m - 1] + v[m + 1]) / 2;
        } else {
            without[order[i]] = i < m ? v[m] : v[m - 1];
        }
    }
    return {median, without};
}

// The median, and the sum of the errors it makes on each atom left out in turn.
std::pair<double, double> MedianAndLeftOutError(const std::vector<TrainingAtom>& all,
                                                const std::vector<size_t>& atoms) {
    const auto [median, without] = MedianAndLeftOut(all, atoms);
    double error = 0;
    for (size_t i = 0; i < atoms.size(); ++i)
        error += std::fabs(all[atoms[i]].measured - without[i]);
    return {median, error};
}

// The ring environment of an atom: the atoms of its smallest ring, read round
// from it in the direction whose labels come first, with the partners of
// their double and triple bonds outside the ring; the substituents are left
// out. For the ring carbons that nothing wider describes (a substituted
// triazine or oxadiazole took the 139 ppm of every aromatic carbon, a
// crowded sp3 ring carbon what the alkane increments give).
Environment RingOf(const NmrGraph& graph, int16_t centre) {
    Environment env;
    const NmrRing* smallest = nullptr;
    for (const NmrRing& ring : graph.rings)
        if (std::find(ring.atoms.begin(), ring.atoms.end(), centre) != ring.atoms.end() &&
            (!smallest || ring.atoms.size() < smallest->atoms.size()))
            smallest = &ring;
    if (!smallest) return env;
    // An aromatic ring of carbons alone is a benzene ring, whose carbons
    // the benzene environments and increments estimate: the benzo ring of
    // a fused heteroaromatic system does not describe its carbons.
    bool hetero = false;
    for (int16_t a : smallest->atoms)
        hetero = hetero || graph.atoms[size_t(a)].code != kNmrCodeC;
    if (!hetero && graph.atoms[size_t(centre)].conjugation == 400) return env;
    const std::vector<int16_t>& r = smallest->atoms;
    const size_t n = r.size(), at = size_t(std::find(r.begin(), r.end(), centre) - r.begin());
    std::vector<int16_t> best;
    std::string bestLabels;
    for (int direction : {1, -1}) {
        std::vector<int16_t> order;
        std::string labels;
        for (size_t k = 0; k < n; ++k) {
            order.push_back(r[(at + n + size_t(direction) * k) % n]);
            labels += Label(graph.atoms[size_t(order.back())]) + ",";
        }
        if (best.empty() || labels < bestLabels) {
            best = order;
            bestLabels = labels;
        }
    }
    for (int16_t node : best) {
        env.nodes.push_back(node);
        env.sphere.push_back(node == centre ? 0 : 1);
    }
    for (size_t i = 0; i < n; ++i) {
        const NmrGraphAtom& a = graph.atoms[size_t(best[i])];
        for (int j = 0; j < a.neighbourCount; ++j)
            if ((a.orders[j] == 2 || a.orders[j] == 3) && IndexOf(env.nodes, a.neighbours[j]) < 0) {
                env.nodes.push_back(a.neighbours[j]);
                env.sphere.push_back(2);
            }
    }
    env.telling.assign(env.nodes.size(), 0);
    env.loose.assign(env.nodes.size(), 0);
    BondsAndKey(graph, env);
    return env;
}

// The bare environment of an atom: the atom itself with its bonds, every
// neighbour "R"; for the carbons that nothing more specific estimates.
Environment Bare(const NmrGraph& graph, int16_t centre) {
    Environment env;
    env.nodes.push_back(centre);
    env.sphere.push_back(0);
    const NmrGraphAtom& a = graph.atoms[size_t(centre)];
    std::vector<std::pair<std::string, int>> next; // bond and partner, sorted
    for (int j = 0; j < a.neighbourCount; ++j) {
        const bool kept = a.orders[j] == 2 || a.orders[j] == 3;
        next.push_back(
            {std::to_string(a.orders[j]) + (kept ? Label(graph.atoms[size_t(a.neighbours[j])]) : ""), j});
    }
    std::sort(next.begin(), next.end());
    std::vector<int> orders;
    for (const auto& [label, j] : next) {
        env.nodes.push_back(a.neighbours[j]);
        env.sphere.push_back(1);
        orders.push_back(a.orders[j]);
    }
    for (size_t i = 1; i < env.nodes.size(); ++i)
        env.bonds.push_back({0, int(i), orders[i - 1]});
    env.telling.assign(env.nodes.size(), 0);
    env.loose.assign(env.nodes.size(), 1);
    env.loose[0] = 0;
    // The partners of double and triple bonds decide the atom's class (C=N
    // and C=S from C=C), and stay.
    for (size_t i = 1; i < env.nodes.size(); ++i)
        if (orders[i - 1] == 2 || orders[i - 1] == 3) env.loose[i] = 0;
    env.key = "0:" + Label(a) + "[";
    for (const auto& [label, j] : next)
        env.key += label + ",";
    env.key += "]";
    return env;
}

// Where an estimate's base value came from, by the name of the definition
// that gave it: an environment of so many spheres ("1+" across its multiple
// bonds), a ring environment, a last resort, or a written definition with
// its increments.
std::string SourceOf(const std::string& name) {
    if (name.find("last resort") != std::string::npos) return "bare last resort";
    if (name.find("resort") != std::string::npos) return "resort (beaten)";
    if (name.find(" rest ") != std::string::npos) return "rest";
    if (name.rfind("ring ", 0) == 0) return "ring environment";
    if (name.rfind("sphere ", 0) == 0) {
        const size_t end = name.find(' ', 7);
        return "environment " + name.substr(7, end - 7);
    }
    return "increments";
}

// The atom with its bonds and the heteroatoms beside it, the partners of its
// double and triple bonds too, every other neighbour "R": for the crowded
// carbons among heteroatoms that no sphere of training atoms describes.
Environment Told(const NmrGraph& graph, int16_t centre) {
    Environment env = Bare(graph, centre);
    std::vector<std::string> beside;
    for (size_t i = 1; i < env.nodes.size(); ++i) {
        const NmrGraphAtom& n = graph.atoms[size_t(env.nodes[i])];
        if (n.code < 7 || n.code > 9) env.loose[i] = 0;
        beside.push_back(std::to_string(env.bonds[i - 1][2]) + (env.loose[i] ? "" : Label(n)));
    }
    std::sort(beside.begin(), beside.end());
    env.key = "t:" + Label(graph.atoms[size_t(centre)]) + "[";
    for (const std::string& b : beside)
        env.key += b + ",";
    env.key += "]";
    return env;
}

// The figures of the tables read from substructures on the fold molecules.
void MeasureFold(const std::vector<const MeasuredMolecule*>& fold, const std::string& substructures,
                 const std::string& increments, int16_t nucleus, const char* what, double listFrom,
                 bool kinds = false,
                 const std::function<std::string(const NmrGraph&, int16_t, ShiftClass)>& seen = {}) {
    const bool breakdown = bool(seen);
    NmrDataSet data;
    data.nucleus = nucleus;
    if (NMR_ReadSubstructureText(substructures, data) != kNmrOk ||
        NMR_ReadIncrementText(increments, data) != kNmrOk) {
        std::fprintf(stderr, "nmr_environments: the tables with the environments do not read\n");
        return;
    }
    struct Tally {
        size_t n = 0, within = 0;
        double total = 0, signedTotal = 0;
    };
    std::map<std::string, Tally> tallies, kindTallies;
    std::map<std::string, std::map<std::string, Tally>> sources; // class, source
    size_t missing = 0;
    const double bound = nucleus == kNmrNucleusC13 ? 2.0 : 0.5;
    for (const MeasuredMolecule* m : fold) {
        if ((nucleus == kNmrNucleusC13 ? m->c13 : m->h1).empty()) continue;
        const std::unique_ptr<MoleculePrediction> p = PredictMeasured(*m, data);
        for (const PredictedShift& s : p->shifts) {
            if (!s.estimated) {
                if (listFrom >= 0)
                    std::printf("%6.2f   none %-16s %3d | %s\n", s.measured,
                                nucleus == kNmrNucleusH1 ? ProtonClassName(s.protonClass)
                                                         : ShiftClassName(s.shiftClass),
                                s.atom + 1, m->smiles.c_str());
                ++missing;
                ++sources[ShiftClassName(s.shiftClass)]["none"].n;
                continue;
            }
            const double error = std::fabs(s.predicted - s.measured);
            if (breakdown) {
                const int16_t row = s.estimates[0]->entries[0].id;
                std::string source = p->run.HasRow(row) ? SourceOf(p->run.Row(row).name) : "none";
                const int16_t node = p->run.graph.graphIndex[size_t(s.atom)];
                if (source == "increments") source += ", " + seen(p->run.graph, node, s.shiftClass);
                for (const std::string& c : {std::string(ShiftClassName(s.shiftClass)), std::string("all")}) {
                    Tally& t = sources[c][source];
                    ++t.n;
                    t.total += error;
                    t.within += error <= bound;
                }
            }
            if (listFrom >= 0 && error >= listFrom) {
                const NmrEstimate* e = s.estimates[0];
                const int16_t row = e->entries[0].id;
                std::string corrections;
                for (int k = 1; k < kNmrEstimateEntries && e->entries[k].id >= 0; ++k) {
                    const std::string& note = p->run.notes[size_t(e->entries[k].id)].text;
                    corrections += " [" + note + "]";
                }
                std::printf("%6.2f %6.2f %-16s %3d %s%s | %s\n", s.measured, s.predicted,
                            nucleus == kNmrNucleusH1
                                ? ProtonKindOf(p->run.graph, p->run.graph.graphIndex[size_t(s.atom)]).c_str()
                                : ShiftClassName(s.shiftClass),
                            s.atom + 1, row > 0 ? p->run.Row(row).name.c_str() : "-", corrections.c_str(),
                            m->smiles.c_str());
            }
            std::vector<std::string> keys = {"all", ShiftClassName(s.shiftClass),
                                             s.quality == 0 ? "quality good" : "quality not good"};
            // Protons are also told by the kind of their carrier.
            if (nucleus == kNmrNucleusH1) keys.push_back(std::string("H ") + ProtonClassName(s.protonClass));
            for (const std::string& key : keys) {
                Tally& t = tallies[key];
                ++t.n;
                t.total += error;
                t.within += error <= bound;
            }
            if (kinds && nucleus == kNmrNucleusH1) {
                const int16_t node = p->run.graph.graphIndex[size_t(s.atom)];
                Tally& t = kindTallies[ProtonKindOf(p->run.graph, node)];
                ++t.n;
                t.total += error;
                t.signedTotal += s.predicted - s.measured;
                t.within += error <= bound;
            }
        }
    }
    std::fprintf(stderr, "fold, %s: %zu molecules, %zu shifts without estimate\n", what, fold.size(),
                 missing);
    for (const auto& [key, t] : tallies)
        std::fprintf(stderr, "  %-18s %6zu  MAE %6.3f  within %.1f %5.1f %%  total error %8.1f\n",
                     key.c_str(), t.n, t.n ? t.total / double(t.n) : 0.0, bound,
                     t.n ? 100.0 * double(t.within) / double(t.n) : 0.0, t.total);
    if (!kindTallies.empty()) {
        // The kinds of proton by the error they carry, the largest first.
        std::vector<std::pair<std::string, Tally>> byError(kindTallies.begin(), kindTallies.end());
        std::sort(byError.begin(), byError.end(),
                  [](const auto& a, const auto& b) { return a.second.total > b.second.total; });
        std::fprintf(stderr, "  by kind of carrier (mean signed error: predicted less measured):\n");
        for (const auto& [key, t] : byError)
            std::fprintf(
                stderr, "    %-26s %5zu  MAE %6.3f  signed %+6.3f  within %.1f %5.1f %%  total error %7.1f\n",
                key.c_str(), t.n, t.total / double(t.n), t.signedTotal / double(t.n), bound,
                100.0 * double(t.within) / double(t.n), t.total);
    }
    if (!breakdown) return;
    // Each class's error by where the base values came from, with the share
    // of the class's total error.
    for (const auto& [c, bySource] : sources) {
        double classTotal = 0;
        for (const auto& [source, t] : bySource)
            classTotal += t.total;
        std::fprintf(stderr, "  %s, by source of the base value:\n", c.c_str());
        for (const auto& [source, t] : bySource)
            std::fprintf(stderr,
                         "    %-18s %6zu  MAE %6.3f  within %.1f %5.1f %%  error %8.1f  share %5.1f %%\n",
                         source.c_str(), t.n, t.n ? t.total / double(t.n) : 0.0, bound,
                         t.n ? 100.0 * double(t.within) / double(t.n) : 0.0, t.total,
                         classTotal > 0 ? 100.0 * t.total / classTotal : 0.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    if (argc < 5) {
        std::fprintf(
            stderr,
            "usage: nmr_environments h1|c13 <data/nmr folder> <measured .sdf> <held-out list> "
            "[--write] [--spheres N] [--lowest N] [--least N] [--anchors <folder>] [--fold [--list "
            "PPM] [--kinds] [--breakdown]] [--rough PPM] [--aromatic FROM TO] [--no-across] [--no-rings] "
            "[--no-rests] [--no-told]\n");
        return 2;
    }
    const std::string suffix = argv[1];
    const std::string folder = argv[2];
    bool write = false, fold = false, acrossFrom = true, ringsFrom = true, breakdown = false,
         restsFrom = true, toldFrom = true;
    double listFrom = -1;
    bool kinds = false;                   // the fold's protons also by the kind of their carrier
    int aromaticFrom = 5, aromaticTo = 3; // spheres of the carbon-13 benzene environments; 0 none
    double rough = -1;                    // ppm; below 0 the nucleus's default
    // Four spheres down to one: a fourth sphere describes more of the atoms
    // whose narrower environments lose to the increments (on the fold,
    // carbon-13 MAE 3.019 to 3.014 ppm; five spheres 3.012, with more
    // definitions to search).
    int spheres = 4, lowest = 1, least = 2;
    std::string anchorFolder;
    for (int i = 5; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--write") write = true;
        if (arg == "--spheres" && i + 1 < argc) spheres = std::atoi(argv[++i]);
        if (arg == "--lowest" && i + 1 < argc) lowest = std::atoi(argv[++i]);
        if (arg == "--least" && i + 1 < argc) least = std::atoi(argv[++i]);
        if (arg == "--anchors" && i + 1 < argc) anchorFolder = argv[++i];
        if (arg == "--fold") fold = true;
        if (arg == "--no-across") acrossFrom = false;
        if (arg == "--no-rings") ringsFrom = false;
        if (arg == "--breakdown") breakdown = true;
        if (arg == "--no-rests") restsFrom = false;
        if (arg == "--no-told") toldFrom = false;
        if (arg == "--aromatic" && i + 2 < argc) {
            aromaticFrom = std::atoi(argv[++i]);
            aromaticTo = std::atoi(argv[++i]);
        }
        if (arg == "--rough" && i + 1 < argc) rough = std::atof(argv[++i]);
        if (arg == "--list" && i + 1 < argc) listFrom = std::atof(argv[++i]);
        if (arg == "--kinds") kinds = true;
    }
    Elements_SetHost({ReadIsotopes, nullptr});
    if (Elements_Load() != 0) return 1;
    NmrDataSet data;
    data.nucleus = suffix == "c13" ? kNmrNucleusC13 : kNmrNucleusH1;
    const double unit = data.nucleus == kNmrNucleusC13 ? 10.0 : 100.0;
    if (rough < 0) rough = data.nucleus == kNmrNucleusC13 ? 3.0 : 0.3;
    // A proton's environment is mostly its first sphere, and the one-sphere
    // environments of protons need their heteroatoms told apart; the wider
    // spheres of carbons see them already, and told there they split the
    // carbons' environments into too few atoms each (held-out carbon-13
    // MAE 3.85 ppm without, 4.12 with).
    const bool tellHeteroatoms = data.nucleus == kNmrNucleusH1;
    const std::string substructures = folder + "/substr." + suffix, increments = folder + "/increm." + suffix;
    const std::string source = WithoutGenerated(ReadWholeFile(substructures));
    if (NMR_ReadSubstructureText(source, data) != kNmrOk ||
        NMR_ReadIncrementText(ReadWholeFile(increments), data) != kNmrOk) {
        std::fprintf(stderr, "nmr_environments: the sources do not read: %s\n", NMR_PendingMessage().c_str());
        return 1;
    }
    const std::vector<MeasuredMolecule> set = ReadMeasuredSet(argv[3]);
    const std::unordered_set<std::string> heldOut = ReadHeldOut(argv[4]);
    std::vector<const MeasuredMolecule*> training, validation;
    for (const MeasuredMolecule& m : set)
        if (!heldOut.count(m.smiles)) (fold && InFold(m) ? validation : training).push_back(&m);
    const std::vector<MeasuredMolecule> anchors =
        anchorFolder.empty() ? std::vector<MeasuredMolecule>{} : Anchors(anchorFolder);
    for (const MeasuredMolecule& m : anchors)
        training.push_back(&m);
    std::vector<std::unique_ptr<MoleculePrediction>> kept;
    std::map<std::string, Group> groups, bare, told;
    std::vector<TrainingAtom> trainingAtoms;
    for (const MeasuredMolecule* mp : training) {
        const MeasuredMolecule& m = *mp;
        if ((data.nucleus == kNmrNucleusC13 ? m.c13 : m.h1).empty()) continue;
        std::unique_ptr<MoleculePrediction> p = PredictMeasured(m, data);
        if (p->status < 0) continue;
        const NmrGraph& graph = p->run.graph;
        bool used = false;
        for (const PredictedShift& s : p->shifts) {
            if (s.atom >= int(graph.graphIndex.size()) || graph.graphIndex[size_t(s.atom)] < 0) continue;
            const int16_t node = graph.graphIndex[size_t(s.atom)];
            // Carbon-13 of benzene rings: only wide environments, which
            // see the para substituent and beyond.
            const bool benzene =
                aromaticFrom > 0 && data.nucleus == kNmrNucleusC13 && s.shiftClass == ShiftClass::Aromatic;
            // Every carbon also joins its bare environment, the
            // last estimate for a carbon that nothing else describes.
            if (s.shiftClass != ShiftClass::Other) {
                Environment env = Bare(graph, node);
                auto [it, fresh] = bare.try_emplace(env.key);
                if (fresh) {
                    it->second.graph = &graph;
                    it->second.env = env;
                    it->second.first = bare.size();
                    used = true;
                }
                it->second.atoms.push_back(trainingAtoms.size());
                trainingAtoms.push_back({s.measured, std::nan("")});
            }
            // A proton of an aromatic or other unsaturated carbon that
            // nothing else describes is told first by the atoms beside its
            // carbon (beside a ring nitrogen it stands about 1 ppm lower
            // field); carbon-13 keeps the bare environments alone.
            if (data.nucleus == kNmrNucleusH1 &&
                (s.shiftClass == ShiftClass::Aromatic || s.shiftClass == ShiftClass::Heteroaromatic ||
                 s.shiftClass == ShiftClass::Unsaturated)) {
                Environment env = Bare(graph, node);
                env.loose.assign(env.nodes.size(), 0);
                std::vector<std::string> beside;
                for (size_t i = 1; i < env.nodes.size(); ++i)
                    beside.push_back(std::to_string(env.bonds[i - 1][2]) +
                                     Label(graph.atoms[size_t(env.nodes[i])]));
                std::sort(beside.begin(), beside.end());
                env.key = "1:" + Label(graph.atoms[size_t(node)]) + "[";
                for (const std::string& b : beside)
                    env.key += b + ",";
                env.key += "]";
                auto [it, fresh] = bare.try_emplace(env.key);
                if (fresh) {
                    it->second.graph = &graph;
                    it->second.env = env;
                    it->second.spheres = 1;
                    it->second.first = bare.size();
                    used = true;
                }
                it->second.atoms.push_back(trainingAtoms.size());
                trainingAtoms.push_back({s.measured, std::nan("")});
            }
            if (!Described(data.nucleus, s.shiftClass, graph.atoms[size_t(node)]) && !benzene) continue;
            // The atom with its heteroatoms told, for the rests.
            if (toldFrom && data.nucleus == kNmrNucleusC13 && graph.atoms[size_t(node)].conjugation != 400) {
                Environment env = Told(graph, node);
                auto [it, fresh] = told.try_emplace(env.key);
                if (fresh) {
                    Group& g = it->second;
                    g.graph = &graph;
                    g.env = env;
                    g.spheres = 1;
                    g.level = 0;
                    g.first = told.size();
                    g.centre = Label(graph.atoms[size_t(node)]);
                    for (size_t i = 1; i < env.nodes.size(); ++i) {
                        g.orders.push_back(env.bonds[i - 1][2]);
                        if (env.loose[i]) continue;
                        g.told.push_back(std::to_string(env.bonds[i - 1][2]) +
                                         Label(graph.atoms[size_t(env.nodes[i])]));
                        const int16_t code = graph.atoms[size_t(env.nodes[i])].code;
                        g.heteroatoms += code < 7 || code > 9;
                    }
                    std::sort(g.orders.begin(), g.orders.end());
                    std::sort(g.told.begin(), g.told.end());
                    used = true;
                }
                const int copies = IsAnchor(m) ? kAnchorCopies : 1;
                for (int c = 0; c < copies; ++c)
                    it->second.atoms.push_back(trainingAtoms.size() + size_t(c));
            }
            if (data.nucleus == kNmrNucleusH1 && s.shiftClass == ShiftClass::Aliphatic &&
                graph.atoms[size_t(node)].smallestRing == 6)
                continue; // the protons of six-membered rings are estimated by chair position
            const size_t first = trainingAtoms.size();
            const int copies = IsAnchor(m) ? kAnchorCopies : 1;
            for (int c = 0; c < copies; ++c)
                trainingAtoms.push_back({s.measured, s.estimated ? s.predicted : std::nan("")});
            const auto join = [&](int k, bool across) {
                Environment env = Collect(graph, node, k, tellHeteroatoms, benzene, across);
                const std::string key = std::to_string(k) + (across ? "+|" : "|") + env.key;
                auto [it, fresh] = groups.try_emplace(key);
                Group& g = it->second;
                if (fresh) {
                    g.graph = &graph;
                    g.env = env;
                    g.spheres = k;
                    g.level = 2 * k + (across ? 1 : 0);
                    g.first = groups.size();
                    used = true;
                }
                for (int c = 0; c < copies; ++c)
                    g.atoms.push_back(first + size_t(c));
            };
            for (int k = benzene ? aromaticFrom : spheres; k >= (benzene ? aromaticTo : lowest); --k) {
                // Carbon-13 of alkenes and heteroaromatic rings: one
                // sphere with what stands across its multiple bonds.
                if (k == 1 && acrossFrom && !benzene && data.nucleus == kNmrNucleusC13 &&
                    (s.shiftClass == ShiftClass::Unsaturated || s.shiftClass == ShiftClass::Heteroaromatic))
                    join(1, true);
                if (k == 1 && !OneSphereWill(graph, node, s.shiftClass, data.nucleus)) continue;
                join(k, false);
            }
            // And below them all, the ring alone; for protons, that of a
            // three-membered ring, whose strain shields its protons by about
            // 1 ppm (cyclopropane 0.22 ppm), which the increments of open
            // chains do not know, while wider environments tell too many
            // substituents apart to be found.
            const bool ringCarbon =
                data.nucleus == kNmrNucleusC13 &&
                (s.shiftClass == ShiftClass::Unsaturated || s.shiftClass == ShiftClass::Heteroaromatic ||
                 s.shiftClass == ShiftClass::Aliphatic);
            const bool threeRingProton = data.nucleus == kNmrNucleusH1 &&
                                         s.shiftClass == ShiftClass::Aliphatic &&
                                         graph.atoms[size_t(node)].smallestRing == 3;
            if (ringsFrom && !benzene && graph.atoms[size_t(node)].smallestRing > 0 &&
                (ringCarbon || threeRingProton)) {
                Environment env = RingOf(graph, node);
                if (env.nodes.empty()) continue;
                auto [it, fresh] = groups.try_emplace("ring|" + env.key);
                Group& g = it->second;
                if (fresh) {
                    g.graph = &graph;
                    g.env = env;
                    g.spheres = 1;
                    g.level = 1;
                    // The aromatic rings have definitions of their own,
                    // with increments, which know the substituents the
                    // ring alone leaves out: the ring environments of
                    // their carbons are for the rings those do not know.
                    g.behind = graph.atoms[size_t(node)].conjugation == 400;
                    g.first = groups.size();
                    used = true;
                }
                for (int c = 0; c < copies; ++c)
                    g.atoms.push_back(first + size_t(c));
            }
        }
        if (used) kept.push_back(std::move(p));
    }
    // An environment is written where its median, each atom left out in
    // turn, comes nearer to its training atoms than what they get without it:
    // the narrower environment that stands after it, or the increments. So
    // the environments are judged from the narrowest up, each against the
    // left-out medians of the narrower ones chosen before it (before, each
    // was judged against the increments alone, and a wide environment that
    // lost to them left its atoms to a narrow one that was worse still).
    // The others whose atoms only the increments estimate stand at the end of
    // the source, for the atoms that nothing before them estimates; those
    // beaten by a narrower environment are not written, since it stands
    // after them for their atoms.
    std::vector<double> fallback(trainingAtoms.size());
    std::vector<uint8_t> described(trainingAtoms.size(), 0); // by a narrower environment
    for (size_t a = 0; a < trainingAtoms.size(); ++a)
        fallback[a] = trainingAtoms[a].increments;
    std::vector<Group*> candidates;
    for (auto& [key, g] : groups)
        if (int(g.atoms.size()) >= least && Check(*g.graph, g.env, g.spheres)) candidates.push_back(&g);
    std::sort(candidates.begin(), candidates.end(), [](const Group* a, const Group* b) {
        return a->level != b->level ? a->level < b->level : a->first < b->first;
    });
    std::vector<Group*> chosen, lastResort;
    for (Group* g : candidates) {
        const auto [median, without] = MedianAndLeftOut(trainingAtoms, g->atoms);
        g->value = median;
        double own = 0, others = 0;
        for (size_t i = 0; i < g->atoms.size(); ++i) {
            const TrainingAtom& t = trainingAtoms[g->atoms[i]];
            own += std::fabs(t.measured - without[i]);
            others += std::isnan(fallback[g->atoms[i]]) ? 1e9 : std::fabs(fallback[g->atoms[i]] - t.measured);
        }
        if (own >= others) {
            bool narrower = false;
            for (size_t a : g->atoms)
                narrower = narrower || described[a];
            if (!narrower) lastResort.push_back(g);
            continue;
        }
        chosen.push_back(g);
        g->chosen = true;
        // What stands behind the ring definitions is no fallback of the
        // environments before them: their atoms keep the increments there.
        if (g->behind) continue;
        for (size_t i = 0; i < g->atoms.size(); ++i) {
            fallback[g->atoms[i]] = without[i];
            described[g->atoms[i]] = 1;
        }
    }
    // Within a level the environments of more atoms stand first: a
    // definition takes every atom that holds its atoms, whatever else stands
    // around it, so that a smaller one standing first took the atoms of a
    // larger one that describes them (the C5 of a 1-substituted imidazole,
    // whose ring nitrogen carries the substituent, took the value of the C4s,
    // whose ring nitrogen looks alike in one sphere; on the fold, carbon-13
    // MAE 2.971 to 2.968 ppm after the fits that follow).
    const auto order = [](const Group* a, const Group* b) {
        if (a->level != b->level) return a->level > b->level;
        if (a->env.nodes.size() != b->env.nodes.size()) return a->env.nodes.size() > b->env.nodes.size();
        if (a->atoms.size() != b->atoms.size()) return a->atoms.size() > b->atoms.size();
        return a->first < b->first;
    };
    // The environments that lost, each on the training atoms that no written
    // environment takes, which only the increments estimate: one whose
    // median (each atom left out in turn) beats the increments on those atoms
    // stands after every written environment, for them; the wider first, each
    // taking its atoms from the narrower ones that follow.
    std::vector<Group*> rests;
    if (restsFrom && data.nucleus == kNmrNucleusC13) {
        // A training atom counts as taken only by an environment that would
        // stand without it too (a fold atom is taken only by environments of
        // other molecules' atoms): one of just least atoms leaves them.
        std::vector<uint8_t> covered(trainingAtoms.size(), 0);
        for (Group* g : chosen)
            if (!g->behind && int(g->atoms.size()) > least)
                for (size_t a : g->atoms)
                    covered[a] = 1;
        // Written where its median beats the increments on the atoms left.
        const auto rest = [&](Group* g, const std::vector<size_t>& left) {
            if (int(left.size()) < least) return;
            const auto [median, without] = MedianAndLeftOut(trainingAtoms, left);
            double own = 0, others = 0;
            for (size_t i = 0; i < left.size(); ++i) {
                const TrainingAtom& t = trainingAtoms[left[i]];
                own += std::fabs(t.measured - without[i]);
                others += std::isnan(t.increments) ? 1e9 : std::fabs(t.increments - t.measured);
            }
            if (own >= others) return;
            g->atoms = left;
            g->value = median;
            g->chosen = true;
            for (size_t a : left)
                covered[a] = 1;
            rests.push_back(g);
        };
        std::vector<Group*> lost;
        for (Group* g : candidates)
            if (!g->chosen && g->graph->atoms[size_t(g->env.nodes[0])].conjugation != 400) lost.push_back(g);
        std::sort(lost.begin(), lost.end(), [](const Group* a, const Group* b) {
            if (a->level != b->level) return a->level > b->level;
            if (a->env.nodes.size() != b->env.nodes.size()) return a->env.nodes.size() > b->env.nodes.size();
            return a->first < b->first;
        });
        for (Group* g : lost) {
            std::vector<size_t> left;
            for (size_t a : g->atoms)
                if (!covered[a]) left.push_back(a);
            rest(g, left);
        }
        // Last, the atoms with their heteroatoms told. Such a definition
        // takes every atom that has at least its heteroatoms ("R" is any
        // atom), so its atoms are those of every key whose heteroatoms hold
        // its own, and those of more heteroatoms stand first.
        std::vector<Group*> toldGroups;
        for (auto& [key, g] : told)
            if (g.heteroatoms > 0 && Check(*g.graph, g.env, 2)) toldGroups.push_back(&g); // none made "R"
        std::vector<std::vector<size_t>> members(toldGroups.size());
        for (size_t i = 0; i < toldGroups.size(); ++i)
            for (const auto& [key, h] : told)
                if (h.centre == toldGroups[i]->centre && h.orders == toldGroups[i]->orders &&
                    std::includes(h.told.begin(), h.told.end(), toldGroups[i]->told.begin(),
                                  toldGroups[i]->told.end()))
                    members[i].insert(members[i].end(), h.atoms.begin(), h.atoms.end());
        std::vector<size_t> byTold(toldGroups.size());
        for (size_t i = 0; i < byTold.size(); ++i)
            byTold[i] = i;
        std::sort(byTold.begin(), byTold.end(), [&](size_t a, size_t b) {
            const Group* x = toldGroups[a];
            const Group* y = toldGroups[b];
            if (x->heteroatoms != y->heteroatoms) return x->heteroatoms > y->heteroatoms;
            return members[a].size() != members[b].size() ? members[a].size() > members[b].size()
                                                          : x->first < y->first;
        });
        for (size_t i : byTold) {
            Group* g = toldGroups[i];
            std::vector<size_t> left;
            for (size_t a : members[i])
                if (!covered[a]) left.push_back(a);
            rest(g, left);
        }
        lastResort.erase(
            std::remove_if(lastResort.begin(), lastResort.end(), [](const Group* g) { return g->chosen; }),
            lastResort.end());
    }
    std::vector<Group*> behind;
    for (Group* g : chosen)
        if (g->behind) behind.push_back(g);
    chosen.erase(std::remove_if(chosen.begin(), chosen.end(), [](const Group* g) { return g->behind; }),
                 chosen.end());
    std::sort(chosen.begin(), chosen.end(), order);
    std::sort(behind.begin(), behind.end(), order);
    std::sort(lastResort.begin(), lastResort.end(), order);
    std::string block = std::string(kBegin) + "\n";
    block +=
        "{ Each describes its first atom, the observed one, with the atoms within " +
        std::to_string(spheres) + " to " + std::to_string(lowest) +
        " bonds\n{ (\"R\" where any atom will do); its value is the median of the measured shifts of the\n"
        "{ training atoms in that environment (at least " +
        std::to_string(least) +
        "), and it stands only\n{ where that median, each atom left out in turn, comes nearer to them than"
        " the\n{ increments do; the atom count (a literature anchor counts " +
        std::to_string(kAnchorCopies) + ") follows the name.\n";
    if (!rests.empty())
        block += "{ The rests at their end take the atoms that no environment before them takes, valued\n"
                 "{ by the median of the training atoms left so, where it beats the increments on them.\n";
    int serial = 0;
    const auto written = [&](Group* g, bool rest = false) {
        const size_t n = g->atoms.size();
        const double median = g->value;
        const double leftOut = MedianAndLeftOutError(trainingAtoms, g->atoms).second;
        // An environment whose training atoms scatter (each left out in
        // turn, the median misses them by more than rough on average) is
        // named so: the prediction calls its estimates rough.
        const bool scatters = leftOut / double(n) > rough;
        const std::string name = Level(*g) +
                                 (rest       ? (scatters ? " rough rest " : " rest ")
                                  : scatters ? " rough env "
                                             : " environment ") +
                                 std::to_string(++serial) + " { " + std::to_string(n) + " atoms";
        return DefinitionText(*g->graph, g->env, name, int16_t(std::lround(median * unit)));
    };
    for (Group* g : chosen)
        block += written(g);
    for (Group* g : rests)
        block += written(g, true);
    block += std::string(kEnd) + "\n";
    std::string last = std::string(kLastBegin) + "\n";
    last += "{ The environments whose median the increments beat on their training atoms, for the\n"
            "{ atoms that no definition before them estimates, after the ring environments of aromatic\n"
            "{ carbons, which stand here behind the ring definitions.\n";
    for (Group* g : behind)
        last += written(g);
    serial = 0;
    // Named "resort" for short: a name holds at most 31 characters.
    for (Group* g : lastResort) {
        const double median = MedianAndLeftOutError(trainingAtoms, g->atoms).first;
        const std::string name = Level(*g) + " rough resort " + std::to_string(++serial) + " { " +
                                 std::to_string(g->atoms.size()) + " atoms";
        last += DefinitionText(*g->graph, g->env, name, int16_t(std::lround(median * unit)));
    }
    size_t bareWritten = 0;
    for (Group* g : [&] {
             std::vector<Group*> v;
             for (auto& [key, g] : bare)
                 if (int(g.atoms.size()) >= least && Check(*g.graph, g.env, 1)) v.push_back(&g);
             std::sort(v.begin(), v.end(), [](const Group* a, const Group* b) {
                 if (a->spheres != b->spheres) return a->spheres > b->spheres; // the told ones first
                 return a->atoms.size() != b->atoms.size() ? a->atoms.size() > b->atoms.size()
                                                           : a->first < b->first;
             });
             return v;
         }()) {
        const double median = MedianAndLeftOutError(trainingAtoms, g->atoms).first;
        const std::string name = "sphere 0 rough last resort " + std::to_string(++bareWritten) + " { " +
                                 std::to_string(g->atoms.size()) + " atoms";
        last += DefinitionText(*g->graph, g->env, name, int16_t(std::lround(median * unit)));
    }
    last += std::string(kLastEnd) + "\n";
    std::fprintf(stderr,
                 "%s: %zu training atoms, %zu environments, %zu written, %zu behind the rings, %zu as last "
                 "resorts\n",
                 suffix.c_str(), trainingAtoms.size(), groups.size(), chosen.size(), behind.size(),
                 lastResort.size());
    const size_t at = FirstDefinition(source);
    std::string text = source.substr(0, at) + block + source.substr(at);
    if (!text.empty() && text.back() != '\n') text += "\n";
    text += last;
    if (fold) {
        MeasureFold(validation, source, ReadWholeFile(increments), data.nucleus,
                    "tables without environments", -1, kinds);
        // For the breakdown: the widest level of an atom's environments
        // that training atoms had (at least least of them), and whether one
        // of its environments was written.
        const auto seen = [&](const NmrGraph& graph, int16_t node, ShiftClass c) {
            const bool benzene =
                aromaticFrom > 0 && data.nucleus == kNmrNucleusC13 && c == ShiftClass::Aromatic;
            int widest = 0;
            bool written = false;
            for (int k = benzene ? aromaticFrom : spheres; k >= (benzene ? aromaticTo : lowest); --k) {
                const Environment env = Collect(graph, node, k, tellHeteroatoms, benzene, false);
                const auto it = groups.find(std::to_string(k) + "|" + env.key);
                if (it == groups.end() || int(it->second.atoms.size()) < least) continue;
                widest = std::max(widest, k);
                written = written || it->second.chosen;
            }
            return widest == 0 ? std::string("unseen")
                               : "seen at " + std::to_string(widest) + (written ? ", written" : ", lost");
        };
        MeasureFold(validation, text, ReadWholeFile(increments), data.nucleus, "with the environments",
                    listFrom, kinds,
                    breakdown ? seen : std::function<std::string(const NmrGraph&, int16_t, ShiftClass)>{});
        // With --write, the tables drawn without the fold are written, so
        // that the fit that follows can be measured on the fold too: only
        // ever into a copy of data/nmr.
        if (!write) return 0;
    }
    if (!write) return 0;
    NmrDataSet check;
    if (NMR_ReadSubstructureText(text, check) != kNmrOk ||
        check.definitions.size() != data.definitions.size() + chosen.size() + rests.size() + behind.size() +
                                        lastResort.size() + bareWritten) {
        std::fprintf(stderr, "nmr_environments: the written source would not read: %s\n",
                     NMR_PendingMessage().c_str());
        return 1;
    }
    std::ofstream out(substructures, std::ios::binary);
    out << text;
    return out ? 0 : 1;
}
