// What the label tests give the parser: a label with its style, its atom's bonds and marks, a
// small nickname table and the shipped element table.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/kvIsotopes.h"
#include "text/portable/LabelParserCore.h"
#include "text/portable/NicknameGroups.h"
#include "text/portable/TextStyleMaps.h"

namespace labeltest {

// Runs from a pattern of one letter per character: '.' plain, '_' subscript, '^' superscript,
// 'f' formula face.
inline std::vector<TextStyleRun> Styled(const std::string& pattern) {
    std::vector<TextStyleRun> runs;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const uint8_t face = c == '_'   ? TextFace::Subscript
                             : c == '^' ? TextFace::Superscript
                             : c == 'f' ? TextFace::Formula
                                        : 0;
        // A run lasts until the face changes, so equal neighbours add nothing: "..__." gives runs
        // that start at 0, 2 and 4.
        if (!runs.empty() && runs.back().face == face) continue;
        TextStyleRun run;
        // Starts are 16-bit, so a pattern has to stay below 32768 characters.
        run.start = static_cast<int16_t>(i);
        run.face = face;
        runs.push_back(run);
    }
    return runs;
}

class Nicknames : public NicknameTable {
public:
    std::vector<NicknameDefinition> entries;
    // The longest entry that begins the text wins: with "Me" and "MeO", "MeOH" gives "MeO". Names
    // longer than the remaining length are passed over before comparing, so nothing beyond it is
    // read. Of two entries with the same name the first is kept.
    bool FindLongestPrefix(const char* text, size_t length, NicknameDefinition* out) const override {
        const NicknameDefinition* best = nullptr;
        for (const NicknameDefinition& d : entries)
            if (d.name.size() <= length && d.name.compare(0, d.name.size(), text, d.name.size()) == 0 &&
                (!best || d.name.size() > best->name.size()))
                best = &d;
        // A null out asks just whether there is a match, and without a match out is left as it
        // was.
        if (best && out) *out = *best;
        return best != nullptr;
    }
};

// A nickname of plain carbon atoms in a chain, attached at its first atom by a single bond.
inline NicknameDefinition Chain(const std::string& name, int carbons) {
    NicknameDefinition d;
    d.name = name;
    for (int i = 0; i < carbons; ++i) {
        NicknameItem item;
        item.element = 6;
        item.x = 10.0 * i;
        // The first carbon gives one hydrogen up for the bond to the outside: a chain of two has 2
        // and 3, a chain of three 2, 2 and 3. A single carbon is first and last at once and gets
        // 3.
        const int hydrogens = carbons == 1 ? 3 : (i == 0 || i == carbons - 1) ? 3 - (i == 0) : 2;
        // The count is held as that many default atoms in the item's own fragment.
        item.fragment.atoms.resize(size_t(hydrogens));
        d.items.push_back(item);
        // Joins the carbon to the one before it; the first has none, so n carbons give n - 1
        // links.
        if (i > 0) d.links.push_back(NicknameLink{1, int16_t(i - 1), int16_t(i), 1});
    }
    d.attachmentCount = 1;
    return d;
}

// Answers the parser's questions from plain fields that a test sets directly. As it stands it has
// no atom, no bonds and no tables. The tables are borrowed pointers and must outlive the source
// and the parser that uses it.
struct Source : LabelSource {
    std::string text;
    std::vector<TextStyleRun> runs;
    bool atom = false;
    int32_t atomType = 15;
    std::vector<LabelBondInfo> bonds;
    std::vector<LabelCharProperty> marks;
    const NicknameTable* nicknames = nullptr;
    const GenericNicknameList* generics = nullptr;
    std::vector<std::pair<std::string, int>> altGroups;
    int32_t partnerElement = -1; // the CO rule's other atom (-1: not exactly one single bond)
    char decimal = '.';
    int32_t lines = 0;

    Source() = default;
    explicit Source(std::string t, std::string pattern = {}) : text(std::move(t)) {
        if (!pattern.empty()) runs = Styled(pattern);
    }
    // Makes the source report an atom, even with an empty list. Bonds are added to those already
    // there, and a bond without a key gets 0: orders {1, 2} with keys {7} give keys 7 and 0.
    // Returning the source lets calls be chained.
    Source& Bonds(std::vector<int32_t> orders, std::vector<int32_t> keys = {}) {
        atom = true;
        for (size_t i = 0; i < orders.size(); ++i) {
            LabelBondInfo b;
            b.order = orders[i];
            b.key = i < keys.size() ? keys[i] : 0;
            bonds.push_back(b);
        }
        return *this;
    }
    std::string Characters() const override { return text; }
    std::vector<TextStyleRun> Runs() const override { return runs; }
    int32_t LineStartCount() const override { return lines; }
    bool HasAtom() const override { return atom; }
    int32_t AtomType() const override { return atomType; }
    std::vector<LabelBondInfo> Bonds() const override { return bonds; }
    std::vector<LabelCharProperty> CharProperties() const override { return marks; }
    // The default of -1 gives false and sets element to 0, so the caller's variable is written in
    // either case.
    bool SingleBondPartner(int32_t& element) const override {
        element = partnerElement < 0 ? 0 : partnerElement;
        return partnerElement >= 0;
    }
    // Takes the longest name that begins the text. The id is handed out as a pointer into
    // altGroups, so that list must not change while a match is in use.
    LabelAltGroupMatch AltGroupAt(const char* s, int32_t length) const override {
        LabelAltGroupMatch best;
        for (const auto& [name, id] : altGroups)
            if (int32_t(name.size()) <= length && name.compare(0, name.size(), s, name.size()) == 0 &&
                int32_t(name.size()) > best.length)
                best = LabelAltGroupMatch{int32_t(name.size()), &id, name};
        return best;
    }
    char DecimalSeparator() const override { return decimal; }
    const NicknameTable* Nicknames() const override { return nicknames; }
    const GenericNicknameList* GenericNicknames() const override { return generics; }
};

// Reads the table through the host's callback. On failure it returns -43 with both outputs
// untouched; on success it sets force whenever it is called, so the caller can't take the table
// for unchanged.
inline int16_t ReadShippedTable(bool* force, std::string* text) {
    std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    if (!in) return -43;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

// Loads the shipped element and isotope table for every test of the fixture.
class LabelTest : public ::testing::Test {
protected:
    // Runs once before the first test of a suite, not before each one, so its tests share a single
    // table. The host goes in before the load, which gets its text through it, and clearing first
    // drops what an earlier suite may have left.
    static void SetUpTestSuite() {
        kvIsotopeTableHost host;
        host.readIfNewer = ReadShippedTable;
        Elements_SetHost(host);
        Elements_Clear();
        ASSERT_EQ(Elements_Load(), 0);
    }
    // Empties the table and puts a default host back, so that a later suite in the same program
    // doesn't depend on this one.
    static void TearDownTestSuite() {
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
    }
};

// "C1 N1 O2 ..." of the expansion: element symbols with counts in atom order, hydrogens as "H".
inline std::string Composition(const LabelFragment& f) {
    // The map sorts by symbol, so the order of first appearance is kept apart in a list. A CH3, a
    // CH2 and an O give "C2 H5 O1", hydrogens following the atom that first brings them.
    std::map<std::string, int> counts;
    std::vector<std::string> order;
    auto add = [&](const std::string& s, int n) {
        // Must come before the addition, which would itself create the entry and hide that the
        // symbol is new.
        if (!counts.count(s)) order.push_back(s);
        counts[s] += n;
    };
    for (const LabelAtom& a : f.atoms) {
        add(a.symbol, 1);
        if (a.hydrogens) add("H", a.hydrogens);
    }
    std::string out;
    for (const std::string& s : order)
        out += (out.empty() ? "" : " ") + s + std::to_string(counts[s]);
    return out;
}

} // namespace labeltest
