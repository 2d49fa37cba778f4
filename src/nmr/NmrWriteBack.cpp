// Writing the finished estimates into the atom records: drawn hydrogens take
// the estimates of their carriers, heavy atoms those of their implicit
// hydrogens (1H) or their own (13C), placed hydrogens become new atoms,
// heteroatom labels show their hydrogens and charges, and every estimate gets
// its quality class and protocol lines.
#include "nmr/NmrAtomCodes.h"
#include "nmr/NmrPrediction.h"
#include "nmr/NmrStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool IsCarbon(int16_t code) {
    return code == kNmrCodeC || code == kNmrCodeCPlus || code == kNmrCodeCMinus;
}

// An estimate with a position belongs to one hydrogen drawn at that place; one without speaks for
// all hydrogens of its atom, or for the atom itself with 13C.
bool HasPosition(const NmrEstimate& e) {
    return e.x != kNmrNoPosition;
}

std::string Shift(int16_t value, int16_t nucleus) {
    char text[32];
    if (nucleus == kNmrNucleusH1)
        std::snprintf(text, sizeof text, "%3.2f", double(value) / 100);
    else
        std::snprintf(text, sizeof text, "%4.1f", double(value) / 10);
    return text;
}

std::string Padded(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Drops leading digits and signs so that names can be compared by their wording; a name without
// letters becomes empty.
std::string FromFirstLetter(const std::string& name) {
    size_t i = 0;
    while (i < name.size() && !std::isalpha(static_cast<unsigned char>(name[i])))
        ++i;
    return name.substr(i);
}

// The label of a heteroatom or charged atom: its element symbol, its
// hydrogens and its charge, at most the record's label size.
void RewriteLabel(NmrAtom& atom, int16_t code, int16_t hydrogens) {
    std::string label;
    if (code == kNmrCodeD)
        label = "D";
    else if (code == kNmrCodeAny)
        label = "R";
    else
        label = NMR_AtomCodeName(NMR_CodeOfElement(NMR_AtomicNumber(code)));
    if (hydrogens >= 1) label += "H";
    if (hydrogens > 1) label += std::to_string(hydrogens);
    if (atom.charge != 0) {
        const int magnitude = std::abs(int(atom.charge));
        if (magnitude > 1) label += std::to_string(magnitude);
        label += atom.charge > 0 ? "+" : "-";
    }
    // One byte is kept back for the closing zero, which the memset below provides.
    const size_t limit = sizeof atom.label - 1;
    if (label.size() > limit) label.resize(limit);
    std::memset(atom.label, 0, sizeof atom.label);
    std::memcpy(atom.label, label.data(), label.size());
}

} // namespace

namespace {

// Averages the estimates that have a value, so 120 and 180 for 1H give 1.5. Null pointers are
// skipped, and without any value the atom stays as it was.
void WriteMeanShift(NmrAtom& atom, const NmrRun& run, std::initializer_list<const NmrEstimate*> estimates) {
    double sum = 0;
    int count = 0;
    int16_t quality = 0;
    for (const NmrEstimate* e : estimates) {
        if (!e) continue;
        // Taken before the test for a value, so an estimate without one still lowers the result to
        // class 4; the highest class is the worst.
        quality = std::max(quality, NMR_QualityClass(run, *e));
        if (e->sum >= kNmrNoValue) continue;
        sum += e->sum;
        ++count;
    }
    if (count == 0) return;
    atom.shift = float(sum / count / (run.nucleus == kNmrNucleusH1 ? 100.0 : 10.0));
    atom.quality = quality;
}

} // namespace

// Builds the lines shown for one estimate: the base value with the name of its match, then one
// line per increment, then the number of increments not found. It reads the entries as they stand,
// so it must run after the last correction.
std::string NMR_EstimateProtocol(const NmrRun& run, const NmrEstimate& e) {
    const NmrGraphAtom& atom = run.graph.atoms[size_t(e.atom)];
    const bool carbon = IsCarbon(atom.code);
    if (atom.baseMatch == 0 || !run.HasRow(atom.baseMatch)) {
        return Padded(carbon ? "?  " : "n.a.", 12) + Padded(" ", 6) +
               (carbon ? "no substructure found" : "not estimated");
    }
    const NmrMatch& base = run.Row(atom.baseMatch);
    std::string text = Padded(e.sum >= kNmrNoValue ? "n.a." : Shift(e.entries[0].value, run.nucleus), 12) +
                       Padded(" ", 6) + base.name;
    // The first entry with id -1 ends the list, so entries have to be filled without gaps.
    for (int k = 1; k < kNmrEstimateEntries && e.entries[k].id != -1; ++k) {
        const NmrEstimateEntry& entry = e.entries[k];
        std::string line = "\n" +
                           Padded(entry.value >= kNmrNoValue ? "?  " : Shift(entry.value, run.nucleus), 24) +
                           Padded(" ", 6);
        if (entry.id < 0 || size_t(entry.id) >= run.notes.size()) {
            line += "?";
        } else {
            const NmrIncrementNote& note = run.notes[size_t(entry.id)];
            line += note.text;
            // The source of an increment is named only if it is another match whose name differs
            // in more than its leading digits and signs.
            if (note.owner != 0 && note.owner != atom.baseMatch && run.HasRow(note.owner) &&
                FromFirstLetter(run.Row(note.owner).name) != FromFirstLetter(base.name))
                line += " from " + run.Row(note.owner).name;
        }
        text += line;
    }
    const int missing = e.missing + e.missing2 + base.missing;
    if (missing > 0)
        text += "\n" + Padded(" ", 30) + "-> " + std::to_string(missing) + " increment(s) not found";
    return text;
}

// Classes run from 0, the best, to 4, no value at all. Atoms other than carbon get 3. For carbon,
// a missing increment or a rough base gives 2 and missing2 adds 1, so missing2 alone gives 1 and
// both together 3.
int16_t NMR_QualityClass(const NmrRun& run, const NmrEstimate& e) {
    if (e.sum >= kNmrNoValue) return 4;
    const NmrGraphAtom& atom = run.graph.atoms[size_t(e.atom)];
    if (!IsCarbon(atom.code)) return 3;
    const int baseMissing = run.HasRow(atom.baseMatch) ? run.Row(atom.baseMatch).missing : 0;
    // A base value from an environment definition that the data name rough
    // (its training atoms scatter, or the tables knew no better) is rough.
    const bool roughBase =
        run.HasRow(atom.baseMatch) && run.Row(atom.baseMatch).name.find(" rough ") != std::string::npos;
    int16_t quality = e.missing > 0 || baseMissing > 0 || roughBase ? 2 : 0;
    if (e.missing2 > 0) ++quality;
    return quality;
}

// Hands out each estimate's protons in a fixed order: drawn hydrogens take theirs first, the heavy
// atoms show what is left, and placed hydrogens not yet taken become new atoms. protonCount
// carries the remainder from step to step, so the loops cannot be swapped.
void NMR_WriteEstimates(NmrMolecule& molecule, NmrRun& run) {
    NmrGraph& graph = run.graph;
    const bool h1 = run.nucleus == kNmrNucleusH1;
    // Three hydrogens on a carbon start as 3; if one of them is drawn it takes one, and the carbon
    // shows the other 2.
    for (NmrEstimate& e : graph.estimates)
        e.protonCount = HasPosition(e) ? 1 : (h1 ? graph.atoms[size_t(e.atom)].hydrogens : 1);
    auto receive = [&](NmrAtom& atom, const NmrEstimate& e, int16_t protons) {
        atom.shift = float(double(e.sum) / (h1 ? 100.0 : 10.0));
        atom.quality = NMR_QualityClass(run, e);
        atom.protonCount = protons;
        atom.protocol = NMR_EstimateProtocol(run, e);
    };
    // Fixed before atoms are appended, because graphIndex is read only for the atoms that were
    // drawn.
    const size_t drawn = molecule.atoms.size();
    int16_t firstHeavy = -1;
    for (size_t i = 0; i < drawn && firstHeavy < 0; ++i)
        if (graph.graphIndex[i] >= 0) firstHeavy = int16_t(i);
    for (size_t i = 0; i < drawn; ++i) {
        if (graph.graphIndex[i] >= 0 || firstHeavy < 0) continue;
        int16_t carrier = -1;
        for (const NmrBond& bond : molecule.bonds)
            if (bond.atom1 == int16_t(i) || bond.atom2 == int16_t(i))
                carrier = bond.atom1 == int16_t(i) ? bond.atom2 : bond.atom1;
        // A hydrogen without a bond, or bonded to an atom outside the graph, is treated as sitting
        // on the first heavy atom.
        if (carrier < 0 || graph.graphIndex[size_t(carrier)] < 0) carrier = firstHeavy;
        const int16_t node = graph.graphIndex[size_t(carrier)];
        NmrGraphAtom& heavy = graph.atoms[size_t(node)];
        // Drawn hydrogens leave the count of a heteroatom so that its label does not show them
        // again: two hydrogens with one drawn leave "NH". This comes before the 13C exit because
        // labels are rewritten for both nuclei.
        if (!IsCarbon(heavy.code) && heavy.hydrogens > 0) --heavy.hydrogens;
        if (!h1 || heavy.estimate < 0) continue;
        NmrEstimate* e = graph.EstimateOf(node);
        NmrEstimate* second = graph.SecondEstimate(node);
        const NmrAtom& self = molecule.atoms[i];
        // With two placed positions on one carrier the drawn hydrogen takes the nearer one that is
        // still free, or the second if the first is used up.
        if (second && HasPosition(*second) && second->protonCount > 0 &&
            (!HasPosition(*e) || e->protonCount <= 0 ||
             std::hypot(second->x - self.x, second->y - self.y) < std::hypot(e->x - self.x, e->y - self.y)))
            e = second;
        receive(molecule.atoms[i], *e, 1);
        if (e->protonCount > 0) --e->protonCount;
    }
    for (size_t i = 0; i < drawn; ++i) {
        const int16_t node = graph.graphIndex[i];
        if (node < 0) continue;
        NmrAtom& atom = molecule.atoms[i];
        const NmrGraphAtom& heavy = graph.atoms[size_t(node)];
        atom.hydrogenCount = heavy.hydrogens;
        // A plain uncharged "C" keeps its label, except when it is the only atom, where four
        // hydrogens make it "CH4".
        if (std::strcmp(atom.label, "C") != 0 || atom.charge != 0 || drawn == 1)
            RewriteLabel(atom, heavy.code, heavy.hydrogens);
        const NmrEstimate* e = graph.EstimateOf(node);
        if (e && e->protonCount > 0 && !HasPosition(*e)) {
            receive(atom, *e, e->protonCount);
        } else if (e && HasPosition(*e)) {
            // Its hydrogens are placed atoms of their own, which show the
            // estimates; the carrier still holds their mean shift (and no
            // proton count, so that it shows no label of its own).
            WriteMeanShift(atom, run, {e, graph.SecondEstimate(node)});
        }
    }
    if (!h1) return;
    for (const NmrEstimate& e : graph.estimates) {
        // A count of 0 means that a drawn hydrogen already stands for this position, so no second
        // atom is added.
        if (!HasPosition(e) || e.protonCount <= 0) continue;
        NmrAtom hydrogen;
        hydrogen.number = -1;
        std::strcpy(hydrogen.label, "H");
        hydrogen.x = e.x;
        hydrogen.y = e.y;
        hydrogen.element = 1;
        receive(hydrogen, e, 1);
        molecule.atoms.push_back(hydrogen);
        NmrBond bond;
        bond.atom1 = graph.atoms[size_t(e.atom)].molfileIndex;
        // Read after push_back, when the new hydrogen is the last atom of the molecule.
        bond.atom2 = int16_t(molecule.atoms.size() - 1);
        bond.order = 1;
        molecule.bonds.push_back(bond);
    }
}
