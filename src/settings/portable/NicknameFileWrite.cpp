// Writing the nickname file: every number big-endian, coordinates cut to whole points.
#include "settings/portable/NicknameFile.h"

#include <algorithm>
#include <cmath>

namespace {

// Appends big-endian numbers to one growing string. Each writer keeps only the low bits, so a
// sign-extended negative can be passed as it is: -1 through U16 gives FF FF.
class Out {
public:
    std::string bytes;
    void U8(uint32_t v) { bytes.push_back(static_cast<char>(v & 0xFF)); }
    void U16(uint32_t v) {
        U8(v >> 8);
        U8(v);
    }
    void U32(uint32_t v) {
        U16(v >> 16);
        U16(v);
    }
    void Text(const std::string& s) { bytes += s; }
    void Zeros(size_t n) { bytes.append(n, '\0'); }
    // A run of 24 references: the given ones, then 0xFFFF.
    void Refs(const std::vector<int32_t>& refs) {
        for (size_t i = 0; i < kNicknameMaxRefs; ++i)
            U16(i < refs.size() ? static_cast<uint32_t>(refs[i]) & 0xFFFF : 0xFFFF);
    }
};

// Cuts toward zero and limits to the 16-bit range before converting: 12.9 gives 12, -3.7 gives -3
// and 40000 gives 32767.
uint32_t WholePoints(double v) {
    const double cut = std::trunc(v);
    return static_cast<uint32_t>(static_cast<int32_t>(std::clamp(cut, -32768.0, 32767.0)));
}

// The label bonds of an item: its fragment's bonds inside the label, renumbered; bonds to the
// other atoms of the nickname become -1 in the element lists.
struct LabelPart {
    std::vector<std::vector<int32_t>> elementRefs;
    std::vector<LabelBond> bonds;
};

// Splits a fragment's bonds for the file. Bonds whose first end is 0 or more are kept and numbered
// anew; the others keep -1 in the map. For first ends 0, -1, 0 the map is 0, -1, 1, so an element
// listing bonds 1 and 2 is written with -1 and 1.
LabelPart LabelPartOf(const NicknameItem& item) {
    LabelPart part;
    const LabelFragment& f = item.fragment;
    std::vector<int32_t> renumbered(f.bonds.size(), -1);
    for (size_t b = 0; b < f.bonds.size(); ++b)
        if (f.bonds[b].first >= 0) {
            renumbered[b] = static_cast<int32_t>(part.bonds.size());
            part.bonds.push_back(f.bonds[b]);
        }
    for (const LabelAtom& atom : f.atoms) {
        std::vector<int32_t> refs;
        // Indices outside the fragment's bonds are dropped, as they have no entry in the map.
        for (int32_t b : atom.bonds)
            if (b >= 0 && static_cast<size_t>(b) < f.bonds.size()) refs.push_back(renumbered[size_t(b)]);
        part.elementRefs.push_back(std::move(refs));
    }
    return part;
}

// Lists the links that touch an atom, as indices into the definition's links. WriteRecord still
// writes every link, so the cut to 24 loses none of them.
std::vector<int32_t> BondRefsOf(const NicknameDefinition& d, size_t atom) {
    std::vector<int32_t> refs;
    for (size_t b = 0; b < d.links.size(); ++b)
        if (size_t(d.links[b].first) == atom || size_t(d.links[b].second) == atom)
            refs.push_back(static_cast<int32_t>(b));
    // ReadRefs refuses a count above 24, and the field has no room for more.
    if (refs.size() > kNicknameMaxRefs) refs.resize(kNicknameMaxRefs);
    return refs;
}

// Writes the 76 bytes that ReadFixedAtom reads; a change of order or width must be made in both.
void WriteFixedAtom(Out& out, const Nickname& n, size_t index, const LabelPart& part) {
    const NicknameItem& item = n.definition.items[index];
    const bool labelled = !item.label.empty();
    const std::vector<int32_t> refs = BondRefsOf(n.definition, index);
    out.U8(static_cast<uint8_t>(n.NodeType(index)));
    // Shifts 0 to 3 up to 1 to 4, which ReadFixedAtom undoes.
    out.U8(static_cast<uint32_t>(std::clamp(item.radical, 0, 3) + 1));
    out.U16(static_cast<uint32_t>(item.element));
    out.U16(WholePoints(item.x));
    out.U16(WholePoints(item.y));
    out.U16(static_cast<uint32_t>(refs.size()));
    // Limited to 65535 to agree with the text, which WriteVariableAtom cuts to the same length.
    out.U32(static_cast<uint32_t>(std::min<size_t>(item.label.size(), 0xFFFF)));
    out.Refs(refs);
    out.U16(static_cast<uint32_t>(static_cast<int32_t>(item.charge)));
    const uint32_t elements = static_cast<uint32_t>(item.fragment.atoms.size());
    // Written for unlabelled atoms too, because WriteVariableAtom writes their elements as well
    // and the reader needs the count to step over them.
    out.U16(elements);
    out.U32(labelled ? elements : 0);
    out.U16(static_cast<uint32_t>(part.bonds.size()));
    // The bond count again, used by the reader as a flag: zero means that no label bonds follow.
    out.U32(static_cast<uint32_t>(part.bonds.size()));
}

// Writes the label text if there is one, then the elements, then the label bonds, the order in
// which ReadVariableAtom takes them.
void WriteVariableAtom(Out& out, const NicknameItem& item, const LabelPart& part) {
    if (!item.label.empty()) {
        const std::string text = item.label.substr(0, 0xFFFF);
        out.U16(static_cast<uint32_t>(text.size()));
        out.Text(text);
    }
    for (size_t e = 0; e < item.fragment.atoms.size(); ++e) {
        const LabelAtom& atom = item.fragment.atoms[e];
        std::vector<int32_t> refs = part.elementRefs[e];
        if (refs.size() > kNicknameMaxRefs) refs.resize(kNicknameMaxRefs);
        out.Zeros(4);
        out.U8(static_cast<uint8_t>(atom.radicals));
        // A missing atomic number is stored as 1, the default ReadLabelElements also applies to 0.
        out.U8(static_cast<uint8_t>(atom.atomicNumber ? atom.atomicNumber : 1));
        out.U16(static_cast<uint32_t>(refs.size()));
        out.Refs(refs);
        // The sign byte makes the charge a 16-bit number: -1 becomes FF FF and +2 becomes 00 02.
        out.U8(atom.charge < 0 ? 0xFF : 0);
        out.U8(static_cast<uint8_t>(atom.charge));
    }
    for (const LabelBond& bond : part.bonds) {
        out.U16(static_cast<uint32_t>(bond.first));
        out.U16(static_cast<uint32_t>(bond.second));
        out.U8(bond.order);
        out.U8(bond.kind);
    }
}

void WriteRecord(Out& out, const std::string& name, const Nickname& n) {
    const NicknameDefinition& d = n.definition;
    // At most 63 bytes are kept so that at least one zero ends the 64-byte field.
    const std::string cut = name.substr(0, kNicknameNameField - 1);
    out.Text(cut);
    out.Zeros(kNicknameNameField - cut.size());
    const uint32_t atoms = static_cast<uint32_t>(d.items.size());
    const uint32_t points = static_cast<uint32_t>(std::clamp<int16_t>(d.attachmentCount, 0, 2));
    out.U16(atoms);
    // The atom count is written twice; ReadRecord uses the first and passes over the second.
    out.U16(atoms);
    out.U16(static_cast<uint32_t>(d.links.size()));
    out.U16(points);
    // The parts are worked out once because both passes need them: the fixed part holds the bond
    // count, the variable part the bonds.
    std::vector<LabelPart> parts;
    for (const NicknameItem& item : d.items)
        parts.push_back(LabelPartOf(item));
    for (size_t i = 0; i < d.items.size(); ++i)
        WriteFixedAtom(out, n, i, parts[i]);
    for (size_t i = 0; i < d.items.size(); ++i)
        WriteVariableAtom(out, d.items[i], parts[i]);
    for (const NicknameLink& link : d.links) {
        out.U8(link.kind);
        out.U8(0);
        out.U16(static_cast<uint32_t>(link.first));
        out.U16(static_cast<uint32_t>(link.second));
        out.U8(link.order);
        out.U8(0);
    }
    for (uint32_t k = 0; k < points; ++k)
        out.U16(static_cast<uint32_t>(d.attachmentItems[k]));
    for (uint32_t k = 0; k < points; ++k)
        out.U16(static_cast<uint32_t>(d.attachmentOrders[k]));
}

} // namespace

// Without a stored type, an existing item with an empty label answers 1; a labelled item, or an
// index past the items, answers 15.
int8_t Nickname::NodeType(size_t atom) const {
    if (atom < nodeTypes.size()) return nodeTypes[atom];
    return atom < definition.items.size() && definition.items[atom].label.empty() ? 1 : 15;
}

std::string NicknameFile_Write(const NicknameMap& table, void (*progress)(void*), void* context) {
    Out out;
    out.Text("SKLV");
    out.Text("SCAB");
    out.U32(static_cast<uint32_t>(table.size()));
    // The map key is written as the record's name, not definition.name, so an entry must be stored
    // under its own name to read back the same.
    for (const auto& [name, nickname] : table) {
        WriteRecord(out, name, nickname);
        if (progress) progress(context);
    }
    return out.bytes;
}
