// Reading the nickname file: a bounded big-endian cursor; a record is checked whole before it
// joins the table, so that the label parser never sees an index outside its definition.
#include "settings/portable/NicknameFile.h"

#include "core/kvIsotopes.h"

namespace {

constexpr int32_t kLastElement = 111; // elements, generic nickname, alternative group

// Thrown by In and by Require with the status to report; NicknameFile_Read catches it, which
// abandons the record in progress without touching the table.
struct Corrupt {
    int16_t status;
};

// Cursor over the caller's bytes. It copies nothing, so a pointer from Take lasts only as long as
// that buffer.
class In {
public:
    In(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ == size_; }
    const uint8_t* Take(size_t n) {
        // at_ does not pass size_, so the subtraction cannot wrap, whereas at_ + n could for a
        // huge n.
        if (size_ - at_ < n) throw Corrupt{kNicknameFileEnd};
        const uint8_t* p = data_ + at_;
        at_ += n;
        return p;
    }
    uint32_t U8() { return *Take(1); }
    uint32_t U16() {
        const uint8_t* p = Take(2);
        return uint32_t(p[0]) << 8 | p[1];
    }
    uint32_t U32() {
        // The high half is read in a statement of its own: the operands of | have no fixed order
        // of evaluation, so two reads in one expression could swap the halves.
        const uint32_t high = U16();
        return high << 16 | U16();
    }
    int16_t S16() { return static_cast<int16_t>(U16()); }
    void Skip(size_t n) { Take(n); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Require(bool ok) {
    if (!ok) throw Corrupt{kNicknameFileCorrupt};
}

// The fixed part of an atom as far as the variable part depends on it.
struct AtomHead {
    uint32_t labelLength = 0;
    uint32_t elements = 0;
    uint32_t labelBonds = 0;
    bool hasLabelBonds = false;
};

// The field has a fixed 24 slots, so all 48 bytes are consumed whatever the count: a count of 3
// keeps the first three and passes over 21.
std::vector<int16_t> ReadRefs(In& in, uint32_t count) {
    Require(count <= kNicknameMaxRefs);
    std::vector<int16_t> refs;
    for (size_t i = 0; i < kNicknameMaxRefs; ++i) {
        const int16_t ref = in.S16();
        if (i < count) refs.push_back(ref);
    }
    return refs;
}

// Reads the 76-byte fixed part of an atom. The counts that size its variable part go into the
// returned head, because the variable parts begin only after the fixed parts of all atoms.
AtomHead ReadFixedAtom(In& in, NicknameItem& item, int8_t& nodeType) {
    AtomHead head;
    nodeType = static_cast<int8_t>(in.U8());
    const uint32_t radical = in.U8();
    // Stored as 1 to 4 and held as 0 to 3; any other byte becomes 0 instead of failing the record.
    item.radical = radical >= 1 && radical <= 4 ? int32_t(radical) - 1 : 0;
    item.element = in.S16();
    item.x = in.S16();
    item.y = in.S16();
    const uint32_t refs = in.U16();
    head.labelLength = in.U32();
    ReadRefs(in, refs); // the links name their atoms; the atom's own list is not needed
    item.charge = static_cast<int8_t>(in.S16());
    head.elements = in.U16();
    in.U32();
    head.labelBonds = in.U16();
    head.hasLabelBonds = in.U32() != 0;
    return head;
}

// Reads 58 bytes for each element. The reference lists are handed back unresolved, since the bonds
// they index come later in the file.
void ReadLabelElements(In& in, NicknameItem& item, const AtomHead& head,
                       std::vector<std::vector<int16_t>>& refs) {
    for (uint32_t e = 0; e < head.elements; ++e) {
        LabelAtom atom;
        in.Skip(4);
        atom.radicals = static_cast<int8_t>(in.U8());
        atom.atomicNumber = static_cast<int8_t>(in.U8());
        Require(atom.atomicNumber >= 0 && atom.atomicNumber <= kLastElement);
        if (atom.atomicNumber == 0) atom.atomicNumber = 1; // the default element
        atom.symbol = Elements_GetByNumber(atom.atomicNumber).Symbol();
        const uint32_t count = in.U16();
        refs.push_back(ReadRefs(in, count));
        // The skipped byte is the high half of a 16-bit charge; the low byte alone carries the
        // signed value.
        in.Skip(1);
        atom.charge = static_cast<int8_t>(in.U8());
        item.fragment.atoms.push_back(std::move(atom));
    }
}

// Label bonds first, then one outside bond for every -1 of an element's list.
void ReadLabelBonds(In& in, NicknameItem& item, const AtomHead& head,
                    const std::vector<std::vector<int16_t>>& refs) {
    LabelFragment& f = item.fragment;
    const int32_t elements = static_cast<int32_t>(f.atoms.size());
    // With the flag clear the count is ignored and no bond bytes are read, whatever the count
    // says.
    const uint32_t count = head.hasLabelBonds ? head.labelBonds : 0;
    for (uint32_t b = 0; b < count; ++b) {
        LabelBond bond;
        bond.first = in.S16();
        bond.second = in.S16();
        bond.order = static_cast<uint8_t>(in.U8());
        bond.kind = static_cast<uint8_t>(in.U8());
        Require(bond.first >= 0 && bond.first < elements && bond.second >= 0 && bond.second < elements);
        f.bonds.push_back(bond);
    }
    for (size_t e = 0; e < refs.size(); ++e)
        for (int16_t ref : refs[e]) {
            // With two stored bonds, a list {0, -1} on element 1 keeps 0 and turns -1 into a new
            // bond 2 from -1 to element 1. LabelPartOf does the reverse when writing.
            if (ref == -1) {
                LabelBond outside;
                outside.first = -1;
                outside.second = static_cast<int16_t>(e);
                f.bonds.push_back(outside);
                ref = static_cast<int16_t>(f.bonds.size() - 1);
            }
            // This also stops an index too large for 16 bits: it turns negative in the cast above
            // and is refused.
            Require(ref >= 0 && static_cast<uint32_t>(ref) < f.bonds.size());
            f.atoms[e].bonds.push_back(ref);
        }
}

void ReadVariableAtom(In& in, NicknameItem& item, const AtomHead& head) {
    // The length in the fixed part only tells whether a text follows; the 16-bit length in front
    // of the text is the one used.
    if (head.labelLength != 0) {
        const uint32_t length = in.U16();
        const uint8_t* text = in.Take(length);
        item.label.assign(reinterpret_cast<const char*>(text), length);
    }
    std::vector<std::vector<int16_t>> refs;
    ReadLabelElements(in, item, head, refs);
    ReadLabelBonds(in, item, head, refs);
    // An atom without label text must be a plain element from 1 to 111 with no label bonds. A text
    // of length 0 falls under the same rule.
    if (item.label.empty())
        Require(item.element >= 1 && item.element <= kLastElement && item.fragment.bonds.empty());
}

// Takes the whole 64-byte field but at most 63 characters, so a name without a closing zero still
// ends inside it.
std::string ReadName(In& in) {
    const uint8_t* field = in.Take(kNicknameNameField);
    size_t length = 0;
    while (length < kNicknameNameField - 1 && field[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

// Reads one record in file order: name, counts, all fixed atom parts, all variable parts, links,
// attachment items, attachment orders. Any failure throws, so a record is returned complete or not
// at all.
Nickname ReadRecord(In& in) {
    Nickname n;
    NicknameDefinition& d = n.definition;
    d.name = ReadName(in);
    const uint32_t atoms = in.U16();
    in.U16();
    const uint32_t bonds = in.U16();
    const uint32_t points = in.U16();
    // The limit of 2 also bounds the two attachment loops below, which index arrays by k.
    Require(atoms != 0 && points != 0 && points <= 2);
    d.items.resize(atoms);
    n.nodeTypes.resize(atoms);
    std::vector<AtomHead> heads;
    for (uint32_t a = 0; a < atoms; ++a)
        heads.push_back(ReadFixedAtom(in, d.items[a], n.nodeTypes[a]));
    for (uint32_t a = 0; a < atoms; ++a)
        ReadVariableAtom(in, d.items[a], heads[a]);
    for (uint32_t b = 0; b < bonds; ++b) {
        NicknameLink link;
        link.kind = static_cast<uint8_t>(in.U8());
        in.U8();
        link.first = in.S16();
        link.second = in.S16();
        link.order = static_cast<uint8_t>(in.U8());
        in.U8();
        d.links.push_back(link);
    }
    d.attachmentCount = static_cast<int16_t>(points);
    for (uint32_t k = 0; k < points; ++k)
        d.attachmentItems[k] = in.S16();
    for (uint32_t k = 0; k < points; ++k)
        d.attachmentOrders[k] = in.S16();
    // Link and attachment indices were stored unchecked as read; this is the check they must pass
    // before the record is returned.
    Require(d.IsValid());
    return n;
}

// Two format marks are accepted and read alike; NicknameFile_Write produces only "SCAB".
bool HeaderIsValid(const uint8_t* creator, const uint8_t* format) {
    const std::string a(reinterpret_cast<const char*>(creator), 4);
    const std::string b(reinterpret_cast<const char*>(format), 4);
    return a == "SKLV" && (b == "SCAB" || b == "SCAA");
}

} // namespace

// A file of 1 to 7 bytes ends with kNicknameFileEnd and badHeader clear; a wrong header is
// reported only when all eight bytes are there.
NicknameReadResult NicknameFile_Read(const uint8_t* data, size_t size, NicknameMap& table) {
    NicknameReadResult result;
    if (size == 0) return result;
    In in(data, size);
    try {
        const uint8_t* creator = in.Take(4);
        const uint8_t* format = in.Take(4);
        if (!HeaderIsValid(creator, format)) {
            result.badHeader = true;
            result.status = kNicknameFileCorrupt;
            return result;
        }
        const uint32_t count = in.U32();
        // The count is not checked against the size: if it promises too many records, the next
        // read past the end throws and stops the loop.
        for (uint32_t i = 0; i < count; ++i) {
            Nickname n = ReadRecord(in);
            // The key is copied out first, because the record it comes from is moved in the same
            // call.
            std::string name = n.definition.name;
            if (table.emplace(std::move(name), std::move(n)).second) ++result.added;
        }
    } catch (const Corrupt& c) {
        result.status = c.status;
    }
    return result;
}
