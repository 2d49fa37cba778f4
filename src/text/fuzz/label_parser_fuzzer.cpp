// libFuzzer target of the atom-label parser: a label as typed or read from a file, with faces,
// bonds to its atom, nicknames and generic nicknames chosen by the first byte. The parser must
// answer a status and a consistent expansion, classify, read formulas and alternatives, and
// reverse the label, without a crash, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/kvIsotopes.h"
#include "text/portable/LabelParserCore.h"
#include "text/portable/NicknameGroups.h"
#include "text/portable/TextStyleMaps.h"

namespace {

// Reads the table from a path fixed when the target is built. A file that cannot be opened gives
// -43 and leaves both outputs as they were.
int16_t ReadTable(bool* force, std::string* text) {
    std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    if (!in) return -43;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

// A table with a single entry, "Et", made of two items so that expansion has to deal with more
// than one fragment and a link between them.
class OneNickname : public NicknameTable {
public:
    OneNickname() {
        ethyl_.name = "Et";
        for (int i = 0; i < 2; ++i) {
            NicknameItem item;
            item.x = 10.0 * i;
            // The first item gets two atoms and the second three, so that mixing up their atom
            // indices can show as an index out of range.
            item.fragment.atoms.resize(size_t(2 + i));
            ethyl_.items.push_back(item);
        }
        ethyl_.links.push_back(NicknameLink{1, 0, 1, 1});
        ethyl_.attachmentCount = 1;
    }
    // The length is tested before any character is read. A null out only asks whether there is a
    // match: "EtOH" matches, "ET" and "E" do not.
    bool FindLongestPrefix(const char* text, size_t length, NicknameDefinition* out) const override {
        if (length < 2 || text[0] != 'E' || text[1] != 't') return false;
        if (out) *out = ethyl_;
        return true;
    }

private:
    NicknameDefinition ethyl_;
};

struct FuzzSource : LabelSource {
    std::string text;
    std::vector<TextStyleRun> runs;
    std::vector<LabelBondInfo> bonds;
    int32_t atomType = 15;
    const NicknameTable* nicknames = nullptr;
    const GenericNicknameList* generics = nullptr;
    std::string Characters() const override { return text; }
    std::vector<TextStyleRun> Runs() const override { return runs; }
    // Type 15 without bonds stands for a text that belongs to no atom. Flag 0x04 changes the type
    // to 9, which gives an atom without bonds.
    bool HasAtom() const override { return !bonds.empty() || atomType != 15; }
    int32_t AtomType() const override { return atomType; }
    std::vector<LabelBondInfo> Bonds() const override { return bonds; }
    std::vector<LabelCharProperty> CharProperties() const override {
        return text.empty() ? std::vector<LabelCharProperty>{}
                            : std::vector<LabelCharProperty>{{0, kLabelChargeTag, 1}};
    }
    const NicknameTable* Nicknames() const override { return nicknames; }
    const GenericNicknameList* GenericNicknames() const override { return generics; }
};

// Aborts on an index that points outside the fragment. A bond's second atom must exist, while a
// negative first atom is allowed: with two atoms, -1 to 1 passes and 0 to 2 aborts.
void CheckFragment(const LabelFragment& f) {
    for (const LabelBond& b : f.bonds)
        if (b.second < 0 || static_cast<size_t>(b.second) >= f.atoms.size() ||
            (b.first >= 0 && static_cast<size_t>(b.first) >= f.atoms.size()))
            std::abort();
    for (const LabelAtom& a : f.atoms)
        for (int32_t b : a.bonds)
            if (b < 0 || static_cast<size_t>(b) >= f.bonds.size()) std::abort();
}

} // namespace

// libFuzzer calls this once before the first input, so the element table is loaded once and shared
// by all inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvIsotopeTableHost host;
    host.readIfNewer = ReadTable;
    Elements_SetHost(host);
    Elements_Clear();
    Elements_Load();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no flag byte. The upper limit bounds the work for one input and keeps run
    // starts within int16_t.
    if (size == 0 || size > 4096) return 0;
    // Built at the first input and then reused; the sources keep only pointers to these two
    // objects.
    static const OneNickname nickname;
    static const GenericNicknameList generics = [] {
        GenericNicknameList list;
        list.ReadText("R\nAr\nA\nX\n");
        return list;
    }();
    // Bits 0 and 1 give the number of bonds, 2 the atom type, 3 the styling, 4 the generic
    // nicknames, 5 the nicknames and the bond multiplier, 6 and 7 the bond order, and 7 also the
    // bond type. 0x4B asks for three double bonds and a styled text.
    const uint8_t flags = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    FuzzSource source;
    const bool styled = (flags & 0x08) != 0;
    source.text = styled ? rest.substr(0, rest.size() / 2) : rest;
    if (styled) {
        static const uint8_t kFaces[] = {0, TextFace::Subscript, TextFace::Superscript, TextFace::Formula};
        for (size_t i = 0; i < source.text.size(); ++i) {
            // The second half of the input holds one face byte per character. The text is the half
            // rounded down, so 7 bytes give 3 characters with faces at 3 to 5, and the index stays
            // inside.
            const uint8_t face = kFaces[static_cast<uint8_t>(rest[source.text.size() + i]) & 3];
            // A run starts only where the face changes, so the runs are sorted, the first begins
            // at 0, and neighbours differ.
            if (!source.runs.empty() && source.runs.back().face == face) continue;
            TextStyleRun run;
            run.start = static_cast<int16_t>(i);
            run.face = face;
            source.runs.push_back(run);
        }
    }
    for (int i = 0; i < (flags & 3); ++i) {
        LabelBondInfo bond;
        // The two bits give 0 to 3 and the remainder folds 3 back to 0, so the order is 1, 2, 3 or
        // again 1.
        bond.order = 1 + (flags >> 6) % 3;
        bond.key = i * 3;
        bond.type = (flags & 0x80) ? 0x04 : 0;
        bond.multiplier = (flags & 0x20) ? 3.0 : 1.0;
        source.bonds.push_back(bond);
    }
    if (flags & 0x04) source.atomType = 9;
    if (flags & 0x10) source.generics = &generics;
    if (flags & 0x20) source.nicknames = &nickname;
    {
        LabelParserCore parser(source);
        // Called outside the try block: a label that cannot be read must come back as a status,
        // not as an exception.
        const int32_t status = parser.GetStatus();
        if (status < 0 || status > 6) std::abort();
        CheckFragment(parser.Fragment());
        // Classify may refuse a label by throwing an int16_t. That is accepted, but the fragment
        // must still be consistent afterwards.
        try {
            parser.Classify();
        } catch (int16_t) {
        }
        CheckFragment(parser.Fragment());
        std::vector<std::pair<LabelAtom, double>> list;
        parser.ParseFormula(list);
        LabelAtom token;
        int32_t hydrogens = 0;
        parser.HydrogenFixPosition(token, hydrogens);
        // At most eight alternatives are expanded, so a label with a long list cannot take up the
        // whole run.
        const int32_t alternatives = std::min(parser.CountAlternatives(), 8);
        for (int32_t k = 0; k < alternatives; ++k) {
            parser.ParseAlternative(k);
            CheckFragment(parser.Fragment());
        }
    }
    std::string text = source.text;
    std::vector<TextStyleRun> runs = source.runs;
    // Numbers the characters 0, 1, 2 and so on, as data that has to travel along with the reversed
    // text.
    std::vector<int32_t> keys(text.size());
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = static_cast<int32_t>(i);
    ReverseLabel(text, static_cast<int32_t>(text.size()), runs, &keys, (flags & 1) != 0, LabelUnitNames{});
    // Reversal may reorder the characters but must neither add nor lose one.
    if (text.size() != source.text.size()) std::abort();
    return 0;
}
