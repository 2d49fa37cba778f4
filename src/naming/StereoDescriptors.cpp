// Stereodescriptor blocks of name-tree nodes.
#include "naming/StereoDescriptors.h"

#include <algorithm>
#include <vector>

#include "naming/LocantServices.h"

namespace tavlex {
namespace {

// Each mark is the last byte of a block entry. CiteCentre picks it from the centre's uncited code
// before that code changes.
constexpr uint8_t kCentreMarkA = 0xC6;     // descriptor code 1
constexpr uint8_t kCentreMarkB = 0xC7;     // descriptor code 2
constexpr size_t kMaxDescriptors = 64;
// These three classes hold the configured double bond between two of their own atoms, so
// EZDescriptorPrefix searches inside the group for them instead of testing the bond to the parent.
constexpr int kDiazeneGroupClass = 197;
constexpr int kAmidineGroupClass = 148; // its C=N: "4-((E)-N'-methylcarbamimidoyl)"
constexpr int kIsothioureaGroupClass = 158; // its C=N: "(E)-1,3-dimethyl-2-decyl-isothiourea"

// Atom numbers start at 1, so a zero atom is rejected here before it can index the engine's
// arrays.
bool InAtomRange(int atom) { return atom >= 1 && atom <= kMaxAtoms; }

// Codes 10 and 18 stand for a configuration not yet cited. Citing turns them into 100 and 180,
// which fail this test, and that is what keeps a second node from citing the same atom.
bool UncitedDoubleBond(int atom) {
    if (!InAtomRange(atom)) return false;
    const uint8_t d = Engine().DoubleBondDescriptor[size_t(atom)];
    return d == 10 || d == 18;
}

// Marks an atom's double-bond descriptor cited and gives its marker byte.
uint8_t CiteDoubleBond(int atom) {
    // The mark has to be read before the code is overwritten through this reference. Any code but
    // 18 is treated as 10, so callers test UncitedDoubleBond first.
    uint8_t& d = Engine().DoubleBondDescriptor[size_t(atom)];
    const uint8_t mark = d == 18 ? kDoubleBondMarkB : kDoubleBondMarkA;
    d = d == 18 ? 180 : 100;
    return mark;
}

// Uses up a descriptor without writing it. An atom that is out of range, unconfigured or already
// cited is left as it is.
void MarkCited(int atom) {
    if (UncitedDoubleBond(atom)) CiteDoubleBond(atom);
}

bool UncitedCentre(int atom) {
    if (!InAtomRange(atom)) return false;
    const uint8_t d = Engine().CentreDescriptor[size_t(atom)];
    return d == 1 || d == 2;
}

// Code 1 becomes 11 and code 2 becomes 22, which UncitedCentre no longer accepts;
// ResetDescriptorMarks turns them back.
uint8_t CiteCentre(int atom) {
    uint8_t& d = Engine().CentreDescriptor[size_t(atom)];
    const uint8_t mark = d == 2 ? kCentreMarkB : kCentreMarkA;
    d = d == 2 ? 22 : 11;
    return mark;
}

using Entries = std::vector<LocantText>;

// The locant is a copy, so the caller's text stays unmarked. The mark must be pushed last, because
// WriteBlock takes a lone entry's mark from the final byte.
void AddEntry(Entries& entries, LocantText locant, uint8_t mark) {
    if (entries.size() >= kMaxDescriptors) return;
    locant.Push(mark);
    entries.push_back(locant);
}

LocantText RingLocantOf(int atom) { return AtomLocant(atom, kRingLocant, Engine().RingParentList); }

// One entry: the marker alone (unless withLocants); several: the locants
// in locant order.
void WriteBlock(Entries& entries, std::string& out, bool withLocants = false) {
    if (entries.empty()) return;
    out += kBlockOpen;
    // A lone entry loses its locant and keeps only the mark; with withLocants set it is written
    // whole, as one of several would be.
    if (entries.size() == 1 && !withLocants) {
        out += char(entries[0].Back());
    } else {
        SortLocantTexts(entries.data(), int(entries.size()));
        for (size_t k = 0; k < entries.size(); ++k) {
            if (k) out += ',';
            out += entries[k].View();
        }
    }
    out += kBlockClose;
    out += '-';
}

void RingDoubleBonds(const RingParent& ring, Entries& entries) {
    // Both ends must be in this set, so a double bond leading out of the ring system is not cited
    // here.
    AtomSet set;
    for (size_t k = 0; k < ring.atomList.Size(); ++k)
        set.Add(ring.atomList[k]);
    for (int j = 1; j <= kMaxAtoms; ++j) {
        if (!set.Has(j) || !UncitedDoubleBond(j)) continue;
        for (int l = 1; l <= kMaxAtoms; ++l) {
            if (l == j || !set.Has(l) || !UncitedDoubleBond(l) || BondOrderOf(Bond(j, l)) != 2) continue;
            // Taking both atoms out of the set and leaving the inner loop puts each atom in at
            // most one cited bond.
            set.Remove(j);
            set.Remove(l);
            const LocantText a = RingLocantOf(j), b = RingLocantOf(l);
            // Length decides before text does, so locant 9 comes before 10.
            const bool first = a.Size() != b.Size() ? a.Size() < b.Size() : CompareTexts(a, b) <= 0;
            const int chosen = first ? j : l;
            // The mark comes from the atom with the lower locant. The other end is cited too,
            // without an entry, so that the bond cannot turn up again in another block.
            const uint8_t mark = CiteDoubleBond(chosen);
            CiteDoubleBond(chosen == j ? l : j);
            AddEntry(entries, first ? a : b, mark);
            break;
        }
    }
}

// The locant of chain position k (from 1): a substituent chain is numbered
// along its atoms; the parent chain by its numbering, which the prefixes may
// have turned round (locant j holds position ChainLocants[j]).
int ChainLocantOf(const ChainCandidate& chain, int k) {
    const EngineState& s = Engine();
    // The parent chain is recognised by its address, so a copy of it would be numbered by plain
    // position. With PrincipalAtoms 4, 3, 2, 1, position 1 is found in the last slot and gets
    // locant 4.
    if (&chain != s.ChainCandidateList || s.PrincipalAtoms.Size() != chain.atoms.Size()) return k;
    for (size_t j = 0; j < s.PrincipalAtoms.Size(); ++j)
        if (s.PrincipalAtoms[j] == k) return int(j + 1);
    return k;
}

void ChainDoubleBonds(const ChainCandidate& chain, Entries& entries) {
    const int n = int(chain.atoms.Size());
    // An entry is carried by the first atom of a double bond, so atoms followed by another kind of
    // bond are used up first. In 2=3-4 that removes atom 3. It also uses up a carbon whose double
    // bond leaves the chain, which is why DoubleBondBlock tests only b.
    for (int k = 1; k < n; ++k)
        if (BondOrderOf(chain.bondCodes[size_t(k - 1)]) != 2) MarkCited(chain.atoms[size_t(k - 1)]);
    if (n) MarkCited(chain.atoms[size_t(n - 1)]);
    // The lower end has to be looked up because the numbering may be turned round: in a five-atom
    // chain numbered backwards, positions 2 and 3 have locants 4 and 3, and the bond is cited at
    // 3.
    for (int k = 1; k < n; ++k) {
        const int atom = chain.atoms[size_t(k - 1)];
        if (BondOrderOf(chain.bondCodes[size_t(k - 1)]) == 2 && UncitedDoubleBond(atom))
            AddEntry(entries, NumberText(std::min(ChainLocantOf(chain, k), ChainLocantOf(chain, k + 1))),
                     CiteDoubleBond(atom));
    }
}

// A double bond between two atoms of a group (the N=N of a diazene), cited
// without locant.
void GroupDoubleBonds(const GroupRecord& g, Entries& entries) {
    const int n = std::min<int>(g.atomCount, int(g.atoms.size()));
    for (int j = 0; j < n; ++j)
        for (int l = j + 1; l < n; ++l) {
            const int a = g.atoms[size_t(j)], b = g.atoms[size_t(l)];
            if (!UncitedDoubleBond(a) || !UncitedDoubleBond(b) || BondOrderOf(Bond(a, b)) != 2) continue;
            AddEntry(entries, LocantText(), CiteDoubleBond(a));
            CiteDoubleBond(b);
        }
}

} // namespace

// The node's kind alone decides what its record is cast to, so the two must agree. Any kind other
// than ring system or chain is read as a group. A null record still leaves out empty.
void EZDescriptorPrefix(const NameTreeNode& node, std::string& out) {
    out.clear();
    if (!node.record) return;
    Entries entries;
    if (node.kind == kRingSystemNode)
        RingDoubleBonds(*static_cast<const RingParent*>(node.record), entries);
    else if (node.kind == kChainNode)
        ChainDoubleBonds(*static_cast<const ChainCandidate*>(node.record), entries);
    else if (static_cast<const GroupRecord*>(node.record)->groupClass == kDiazeneGroupClass ||
             static_cast<const GroupRecord*>(node.record)->groupClass == kAmidineGroupClass ||
             static_cast<const GroupRecord*>(node.record)->groupClass == kIsothioureaGroupClass)
        GroupDoubleBonds(*static_cast<const GroupRecord*>(node.record), entries);
    else if (node.bondOrder == 2 && UncitedDoubleBond(node.childAtom) &&
             BondOrderOf(Bond(node.parentAtom, node.childAtom)) == 2) {
        // A group bonded to its parent by a drawn double bond ("(E)-hydroxyimino").
        AddEntry(entries, LocantText(), CiteDoubleBond(node.childAtom));
        MarkCited(node.parentAtom);
    }
    WriteBlock(entries, out);
}

// Unlike the double-bond version, this appends and leaves out unchanged when there is nothing to
// cite. Any kind other than ring system or group is read as a chain here, so a new node kind needs
// its own branch in both functions.
void RSDescriptorPrefix(const NameTreeNode& node, std::string& out) {
    if (!node.record) return;
    Entries entries;
    if (node.kind == kRingSystemNode) {
        const RingParent& ring = *static_cast<const RingParent*>(node.record);
        for (size_t k = 0; k < ring.atomList.Size(); ++k)
            if (UncitedCentre(ring.atomList[k]))
                AddEntry(entries, RingLocantOf(ring.atomList[k]), CiteCentre(ring.atomList[k]));
    } else if (node.kind == kGroupNode) {
        const GroupRecord& g = *static_cast<const GroupRecord*>(node.record);
        for (int k = 0; k < g.atomCount && k < int(g.atoms.size()); ++k)
            if (UncitedCentre(g.atoms[size_t(k)])) AddEntry(entries, LocantText(), CiteCentre(g.atoms[size_t(k)]));
    } else {
        const ChainCandidate& chain = *static_cast<const ChainCandidate*>(node.record);
        for (size_t k = 0; k < chain.atoms.Size(); ++k)
            if (UncitedCentre(chain.atoms[k]))
                AddEntry(entries, NumberText(ChainLocantOf(chain, int(k + 1))), CiteCentre(chain.atoms[k]));
    }
    WriteBlock(entries, out);
}

std::string InBrackets(std::string block) {
    for (char& ch : block)
        ch = ch == kBlockOpen ? kBracketedBlockOpen : ch == kBlockClose ? kBracketedBlockClose : ch;
    return block;
}

// The mark is taken from b, and a is then marked as cited whether or not it had a code left.
std::string DoubleBondBlock(int a, int b) {
    std::string out;
    if (!InAtomRange(a) || !UncitedDoubleBond(b) || BondOrderOf(Bond(a, b)) != 2) return out;
    Entries entries;
    AddEntry(entries, LocantText(), CiteDoubleBond(b));
    MarkCited(a);
    WriteBlock(entries, out);
    return out;
}

std::string LocatedDoubleBondsBlock(const std::vector<LocatedDoubleBond>& bonds) {
    std::string out;
    Entries entries;
    for (const LocatedDoubleBond& d : bonds) {
        // Because citing changes b's code, a bond listed twice yields one entry.
        if (!InAtomRange(d.a) || !UncitedDoubleBond(d.b) || BondOrderOf(Bond(d.a, d.b)) != 2) continue;
        AddEntry(entries, d.locant ? NumberText(d.locant) : LocantText(), CiteDoubleBond(d.b));
        MarkCited(d.a);
    }
    WriteBlock(entries, out, true);
    return out;
}

std::string LocatedCentresBlock(const std::vector<LocatedCentre>& centres) {
    std::string out;
    Entries entries;
    for (const LocatedCentre& c : centres)
        if (UncitedCentre(c.atom)) AddEntry(entries, NumberText(c.locant), CiteCentre(c.atom));
    WriteBlock(entries, out);
    return out;
}

bool OtherConfiguredBond(const AtomText& atoms, int attachment) {
    const EngineState& s = Engine();
    for (size_t k = 0; k < atoms.Size(); ++k) {
        const int a = atoms[k];
        // The attachment atom is skipped because its configuration is the one the caller is about
        // to cite.
        if (a == attachment || !InAtomRange(a)) continue;
        const uint8_t d = s.DoubleBondDescriptor[size_t(a)];
        if (d == 10 || d == 18 || d == 100 || d == 180) return true;
    }
    return false;
}

// Counts only codes already turned into 100 or 180, so it gives 0 until the parent chain's block
// has been written. The root's record must be the head of ChainCandidateList itself, which is also
// what ChainLocantOf needs to apply the parent numbering.
int CitedParentChainDoubleBondLocant() {
    const EngineState& s = Engine();
    const NameTreeNode* root = s.NameTreeRoot;
    if (!root || root->kind != kChainNode || root->record != s.ChainCandidateList || !s.ChainCandidateList) return 0;
    const ChainCandidate& chain = *s.ChainCandidateList;
    const int n = int(chain.atoms.Size());
    int locant = 0, cited = 0;
    for (int k = 1; k < n; ++k) {
        if (BondOrderOf(chain.bondCodes[size_t(k - 1)]) != 2) continue;
        const int atom = chain.atoms[size_t(k - 1)];
        if (!InAtomRange(atom)) continue;
        const uint8_t d = s.DoubleBondDescriptor[size_t(atom)];
        if (d != 100 && d != 180) continue;
        ++cited;
        locant = std::min(ChainLocantOf(chain, k), ChainLocantOf(chain, k + 1));
    }
    return cited == 1 ? locant : 0;
}

// Building the blocks marks their atoms as cited, so a second call for the same node leaves out
// what the first one wrote.
std::string DescriptorBlock(const NameTreeNode& node) {
    std::string block, centres;
    EZDescriptorPrefix(node, block);
    RSDescriptorPrefix(node, centres);
    return block + centres;
}

} // namespace tavlex
