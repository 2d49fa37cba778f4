// The naming dictionary: index lookup, record reading and the two matchers.
#include "naming/NamingDictionary.h"

#include <algorithm>
#include <fstream>

namespace tavlex {

namespace {

// RefuseRecord hands this code to Fail when a record breaks its layout. The index functions only
// return false and set no code.
constexpr int32_t kDamagedDictionary = 309;
// Steps of one match; a pattern that would take longer is taken as matching
// nothing.
constexpr long kMaxMatchSteps = 2000000;

const std::vector<uint8_t>& Bytes() {
    return Engine().DictionaryFile.bytes;
}

// Index numbers are stored low byte first: the bytes 46 00 00 00 (hex) read as 70. False when
// fewer than four bytes are left at the offset.
bool ReadU32(size_t at, uint32_t& out) {
    const auto& b = Bytes();
    if (at + 4 > b.size()) return false;
    out = uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    return true;
}

int32_t FileSize() {
    return int32_t(Bytes().size());
}

// The index end, checked against the file: a whole number of entries.
bool IndexEnd(uint32_t& end) {
    if (!Engine().DictionaryFile.open || !ReadU32(0, end)) return false;
    // The first four bytes give the end of the index, counted from the start of the file, and each
    // entry takes 22 bytes. Three entries therefore end at 4 + 3 * 22 = 70, and an end of 4 is a
    // valid index with no entries.
    return end >= 4 && end <= Bytes().size() && (end - 4) % 22 == 0;
}

// An entry starts with the offset of its records. An offset inside the index or past the end of
// the file is refused, so callers may use the result as a position in the bytes.
bool EntryOffset(uint32_t indexEnd, size_t entry, uint32_t& offset) {
    return ReadU32(4 + entry * 22, offset) && offset >= indexEnd && offset <= Bytes().size();
}

} // namespace

bool OpenDictionaryFile(const std::string& path) {
    // Closing first means that every early return below leaves the dictionary closed, not still
    // holding the previous one.
    CloseDictionaryFile();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the size is compared as an unsigned
    // number.
    if (size < 0 || uint64_t(size) > kMaxDictionaryBytes) return false;
    in.seekg(0, std::ios::beg);
    // Read into the buffer the last call left: each naming call opens the
    // dictionary again, and a fresh buffer every time costs more than the read.
    DictionaryBytes& d = Engine().DictionaryFile;
    d.bytes.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(d.bytes.data()), size)) {
        d.bytes.clear();
        return false;
    }
    // Set only after the whole read has succeeded. An empty file gets here too, but IndexEnd then
    // refuses it because it has no first four bytes.
    d.open = true;
    return true;
}

// Takes over a dictionary already in memory. Its contents are not checked here; the lookups test
// the index and ReadPatternRecord tests each record.
void UseDictionaryBytes(std::vector<uint8_t> bytes) {
    DictionaryBytes& d = Engine().DictionaryFile;
    d.bytes = std::move(bytes);
    d.open = true;
}

void CloseDictionaryFile() {
    DictionaryBytes& d = Engine().DictionaryFile;
    d.bytes.clear(); // its room is kept for the next call's dictionary
    d.open = false;
}

// The group records lie between the end of the index and the records of the first entry, or the
// end of the file when the index is empty. EntryOffset refuses offsets before the index end, so
// start never exceeds end.
bool ReadGroupSectionBounds(int32_t& start, int32_t& end) {
    uint32_t indexEnd = 0, first = 0;
    if (!IndexEnd(indexEnd)) return false;
    if (indexEnd == 4)
        first = uint32_t(FileSize());
    else if (!EntryOffset(indexEnd, 0, first))
        return false;
    start = int32_t(indexEnd);
    end = int32_t(first);
    return true;
}

// Scans the index from the front, and the first entry with an equal key wins. On success the
// engine's entry start and reading position both stand at the entry's first record, and entryEnd
// is where its records stop. False means either an absent key or a bad offset, with the engine
// positions unchanged.
bool LookupDictionaryEntry(const RingSystemKey& key, int32_t& entryEnd) {
    EngineState& s = Engine();
    uint32_t indexEnd = 0;
    if (!IndexEnd(indexEnd)) return false;
    const size_t entries = (indexEnd - 4) / 22;
    const auto& b = Bytes();
    for (size_t e = 0; e < entries; ++e) {
        const size_t at = 4 + e * 22;
        if (!std::equal(key.bytes.begin(), key.bytes.end(), b.begin() + long(at + 4))) continue;
        uint32_t offset = 0, next = uint32_t(FileSize());
        if (!EntryOffset(indexEnd, e, offset)) return false;
        if (e + 1 < entries && !EntryOffset(indexEnd, e + 1, next)) return false;
        // An entry has no length of its own; it ends where the next one begins, or at the end of
        // the file for the last. The offsets must therefore not fall from one entry to the next.
        if (next < offset) return false;
        entryEnd = int32_t(next);
        s.DictionaryEntryStart = int32_t(offset);
        s.DictionaryPosition = int32_t(offset);
        return true;
    }
    return false;
}

namespace {

bool RefuseRecord() {
    Fail(kDamagedDictionary);
    return false;
}

// Reads the atom block of position p at body offset `at`; false when it does
// not fit or breaks the rules of the pattern tables.
bool ReadAtomBlock(const uint8_t* body, size_t length, size_t& at, int p, PatternAtom& atom) {
    // A block is six fixed bytes, the closure list and four more bytes, so two closures make 12
    // bytes. The first byte of the block is not read.
    if (at + 6 > length) return false;
    atom = PatternAtom{};
    atom.kind = body[at + 1];
    atom.parent = body[at + 2];
    atom.backtrack = body[at + 3];
    atom.element = body[at + 4];
    atom.closureCount = body[at + 5];
    if (atom.kind >= 18 && atom.kind != kPatternTerminator) return false;
    if (atom.closureCount > 7) return false;
    if (p > 1) {
        // Parents, closures and backtrack positions lie before the atom; a
        // backtrack at or after it would retry the same atom for ever.
        if (atom.parent < 1 || atom.parent >= p) return false;
        if (atom.backtrack < 1 || atom.backtrack >= p) return false;
    }
    at += 6;
    if (at + atom.closureCount + 4 > length) return false;
    for (int k = 0; k < atom.closureCount; ++k) {
        const uint8_t c = body[at + size_t(k)];
        // A closure must name an earlier position, so its image is already decided when this atom
        // is tried. For atom 1 no value passes, so it can have no closures.
        if (c < 1 || c >= p) return false;
        atom.closures[size_t(k)] = c;
    }
    at += atom.closureCount;
    atom.minNeighbours = body[at];
    atom.maxNeighbours = body[at + 1];
    atom.unsaturation = body[at + 2];
    atom.neighbourSum = body[at + 3];
    at += 4;
    return true;
}

} // namespace

// Reads the record at position into the engine's pattern tables and its text into nameOut, then
// moves position to the next record. A refused record sets the failure code and leaves position as
// it was, though the tables and nameOut may be partly filled.
bool ReadPatternRecord(NamePart& nameOut, int32_t& position, int32_t sectionEnd) {
    EngineState& s = Engine();
    nameOut.Clear();
    const auto& b = Bytes();
    const int64_t end = std::min<int64_t>(sectionEnd, FileSize());
    if (!s.DictionaryFile.open || position < 0 || int64_t(position) + 2 > end) return RefuseRecord();
    // The record length is stored high byte first, unlike the index numbers, and does not count
    // its own two bytes. Bytes 01 2C (hex) at position 100 give a length of 300, so the next
    // record starts at 402.
    const size_t length = size_t(b[size_t(position)]) << 8 | b[size_t(position) + 1];
    if (int64_t(position) + 2 + int64_t(length) > end || length < 2) return RefuseRecord();
    const uint8_t* body = b.data() + position + 2;
    const int n = body[1];
    if (n < 1 || n > kMaxPatternAtoms) return RefuseRecord();

    PatternWork& w = s.Pattern;
    w.atomCount = uint8_t(n);
    w.skipCount = 0;
    w.image.fill(0);
    w.counter.fill(0);
    size_t at = 2;
    for (int p = 1; p <= n; ++p)
        if (!ReadAtomBlock(body, length, at, p, w.atoms[size_t(p)])) return RefuseRecord();
    w.atoms[size_t(n) + 1] = PatternAtom{};

    if (at >= length) return RefuseRecord();
    const size_t textLength = body[at++];
    if (textLength < 2 || textLength > NamePart::kMax || at + textLength > length) return RefuseRecord();
    for (size_t k = 0; k < textLength; ++k)
        nameOut.Push(body[at + k]);
    at += textLength;
    // The first byte of the text decides what follows it: 0xFE means one charge byte per atom,
    // 0xFD means nothing, and other values mean a two-byte locant per atom.
    w.flag = nameOut[0];
    if (w.flag == 0xFE) {
        if (at + size_t(n) > length) return RefuseRecord();
        for (int p = 1; p <= n; ++p)
            w.atoms[size_t(p)].charge = body[at++];
    } else if (w.flag != 0xFD) {
        if (at + 2 * size_t(n) > length) return RefuseRecord();
        for (int p = 1; p <= n; ++p) {
            w.atoms[size_t(p)].locant = {body[at], body[at + 1]};
            at += 2;
        }
    }
    position += int32_t(length) + 2;
    return true;
}

// Numbers the chosen atoms from 1 in rising order of their structure numbers. The matchers work on
// these target numbers; g.atom leads back to the structure. Rebuilding also forgets which atoms
// earlier group matches consumed.
void BuildTargetGraph(const AtomSet& atomSet) {
    EngineState& s = Engine();
    TargetGraph& g = s.Target;
    g = TargetGraph{};
    g.source = atomSet;
    std::array<uint8_t, kMaxAtoms + 1> targetOf{};
    for (int a = 1; a <= s.AtomCount; ++a) {
        if (!atomSet.Has(a)) continue;
        const int t = ++g.count;
        targetOf[size_t(a)] = uint8_t(t);
        g.atom[size_t(t)] = uint8_t(a);
        g.element[size_t(t)] = s.AtomElement[size_t(a)];
        g.charge[size_t(t)] = s.AtomChargeRead[size_t(a)];
        if (s.RingAtoms.Has(a)) g.ringAtoms.Add(t);
    }
    for (int t = 1; t <= g.count; ++t) {
        const int a = g.atom[size_t(t)];
        int sum = 0;
        for (int u = 1; u <= g.count; ++u) {
            // Only bonds between chosen atoms count, so an atom's neighbour count and unsaturation
            // here can be lower than in the full structure.
            const uint8_t code = Bond(a, g.atom[size_t(u)]);
            if (u == t || code == 0) continue;
            if (g.neighbourCount[size_t(t)] >= 7) break;
            g.neighbours[size_t(t)][g.neighbourCount[size_t(t)]++] = uint8_t(u);
            sum += BondOrderOf(code);
        }
        // Bond orders above one per neighbour: an atom with one double and one single bond has 3 -
        // 2 = 1.
        g.unsaturation[size_t(t)] = uint8_t(sum - g.neighbourCount[size_t(t)]);
    }
    for (int t = 1; t <= g.count; ++t)
        for (int k = 0; k < g.neighbourCount[size_t(t)]; ++k)
            g.neighbourSum[g.neighbours[size_t(t)][size_t(k)]] += g.element[size_t(t)];
}

namespace {

enum class Matcher { kGroup, kRing };

bool IsAttachmentKind(uint8_t kind) {
    return kind >= 6 && kind <= 15;
}

bool InRange(const PatternAtom& pa, int count) {
    return count >= pa.minNeighbours && count <= pa.maxNeighbours;
}

bool SumMatches(const PatternAtom& pa, const TargetGraph& g, int t) {
    // A pattern sum of 0 accepts every atom. Otherwise only the low byte is compared, so a target
    // sum of 260 counts as 4.
    return pa.neighbourSum == 0 || pa.neighbourSum == uint8_t(g.neighbourSum[size_t(t)]);
}

bool ChargeMatches(const PatternAtom& pa, const TargetGraph& g, int t) {
    return Engine().IgnoreCharges || pa.charge == g.charge[size_t(t)];
}

// The image test of pattern atom 1.
bool FirstAtomMatches(Matcher m, const PatternAtom& pa, const TargetGraph& g, int t) {
    const uint8_t e = g.element[size_t(t)];
    // 170 is the mark MatchGroupPattern puts on consumed atoms, so they cannot start another
    // match. Unlike later positions, atom 1 has no wildcard: element 0 is compared like any other
    // value.
    if (e == 170 || e != pa.element) return false;
    if (!SumMatches(pa, g, t) || !InRange(pa, g.neighbourCount[size_t(t)])) return false;
    if (m == Matcher::kRing) return true;
    return g.unsaturation[size_t(t)] == pa.unsaturation && ChargeMatches(pa, g, t);
}

bool BondedInTarget(const TargetGraph& g, int t, int u) {
    for (int k = 0; k < g.neighbourCount[size_t(t)]; ++k)
        if (g.neighbours[size_t(t)][size_t(k)] == u) return true;
    return false;
}

// The test of a neighbour t of the parent's image for position p.
bool NeighbourMatches(Matcher m, int p, int t) {
    const EngineState& s = Engine();
    const TargetGraph& g = s.Target;
    const PatternWork& w = s.Pattern;
    const PatternAtom& pa = w.atoms[size_t(p)];
    const uint8_t e = g.element[size_t(t)];
    const bool fragment = pa.kind <= 1;
    if (m == Matcher::kRing) {
        if (fragment) {
            if (e == 170 || (pa.element != 0 && e != pa.element)) return false;
            if (!SumMatches(pa, g, t) || !InRange(pa, g.neighbourCount[size_t(t)])) return false;
            // The parent bond is given by the way t was found; closures are the further bonds that
            // close rings. Each one needs a matched position whose image is bonded to t, so a
            // skipped position fails the test.
            for (int k = 0; k < pa.closureCount; ++k) {
                const int img = w.image[pa.closures[size_t(k)]];
                if (img == 0 || !BondedInTarget(g, t, img)) return false;
            }
            return true;
        }
        if (pa.kind == 8 || pa.kind == 9) return !s.FarRingAtoms.Has(g.atom[size_t(t)]);
        return false;
    }
    if (fragment || pa.kind == 6 || pa.kind == 7) {
        if (g.unsaturation[size_t(t)] != pa.unsaturation) return false;
        if (!SumMatches(pa, g, t) || !InRange(pa, g.neighbourCount[size_t(t)])) return false;
        if (fragment) return e != 170 && (pa.element == 0 || e == pa.element) && ChargeMatches(pa, g, t);
        // The consumed mark is not tested for kinds 6 and 7, so a kind 6 position may lie on an
        // atom that an earlier group has taken.
        return pa.kind == 6 || e == 1;
    }
    // Element 10 limits the position to ring atoms, but only while GroupPass is 0. In other passes
    // every neighbour is accepted.
    if (pa.kind == 8 || pa.kind == 9) return s.GroupPass != 0 || pa.element != 10 || g.ringAtoms.Has(t);
    return false;
}

bool HasMatchingRule(uint8_t kind) {
    return kind <= 1 || (kind >= 6 && kind <= 9);
}

// Skips are pushed in rising position order, so popping from the top until a position before from
// is met removes exactly the later ones. Each pop gives back the neighbour that the skip took from
// the parent's limit.
void UndoSkipsFrom(int from) {
    PatternWork& w = Engine().Pattern;
    while (w.skipCount > 0 && w.skips[w.skipCount - 1][0] >= from) {
        --w.skipCount;
        ++w.atoms[w.skips[w.skipCount][1]].maxNeighbours;
    }
}

// The number of neighbours still to try for position p. It is 0 when the parent was skipped, since
// there is then no image to search around.
int ParentCounter(int p) {
    const EngineState& s = Engine();
    const int img = s.Pattern.image[s.Pattern.atoms[size_t(p)].parent];
    return img ? s.Target.neighbourCount[size_t(img)] : 0;
}

// Positions 2.. of one match with t as the image of atom 1; true at the
// terminator. Images stay in the position table.
bool ExtendMatch(Matcher m, long& steps) {
    // A depth-first search without recursion. Each position first tries the free neighbours of its
    // parent's image, from last to first, then a skip if its kind is odd, and then jumps back. The
    // counter keeps its place, so a position reached again goes on with the neighbours not yet
    // tried.
    EngineState& s = Engine();
    PatternWork& w = s.Pattern;
    TargetGraph& g = s.Target;
    const int n = w.atomCount;
    int p = 2;
    if (p <= n) w.counter[2] = uint8_t(ParentCounter(2));
    bool resumed = false; // p was reached by a backtrack jump
    while (p >= 2) {
        if (++steps > kMaxMatchSteps) return false;
        if (p > n || w.atoms[size_t(p)].kind == kPatternTerminator) return true;
        PatternAtom& pa = w.atoms[size_t(p)];
        const int parent = pa.parent;
        const int pimg = w.image[size_t(parent)];
        // A position reached again by a backtrack jump either continues with
        // its next neighbour or, when it was skipped, fails for good.
        const bool wasSkipped = resumed && w.image[size_t(p)] == 0;
        resumed = false;
        w.image[size_t(p)] = 0;
        int accepted = 0;
        if (!wasSkipped && HasMatchingRule(pa.kind) && pimg) {
            while (w.counter[size_t(p)] > 0) {
                const int t = g.neighbours[size_t(pimg)][--w.counter[size_t(p)]];
                if (g.inUse[size_t(t)] || !NeighbourMatches(m, p, t)) continue;
                accepted = t;
                break;
            }
        }
        if (accepted) {
            w.image[size_t(p)] = uint8_t(accepted);
            g.inUse[size_t(accepted)] = 1;
            ++p;
            if (p <= n) w.counter[size_t(p)] = uint8_t(ParentCounter(p));
            continue;
        }
        const bool odd = pa.kind & 1;
        if (odd && !wasSkipped) {
            // An odd kind with no matching rule is passed over at no cost to the parent's limit.
            // An even kind with no rule cannot be met and sends the search back.
            if (!HasMatchingRule(pa.kind)) {
                w.image[size_t(p)] = 0;
                ++p;
                if (p <= n) w.counter[size_t(p)] = uint8_t(ParentCounter(p));
                continue;
            }
            PatternAtom& par = w.atoms[size_t(parent)];
            const int have = pimg ? g.neighbourCount[size_t(pimg)] : 0;
            // A skip is allowed only if the parent's image has fewer neighbours than its limit,
            // and it uses up one of them. With a limit of 3 and 2 neighbours, one skip lowers the
            // limit to 2 and a second is refused. When the parent itself was skipped, nothing is
            // counted.
            if (!pimg || have < par.maxNeighbours) {
                if (pimg) {
                    --par.maxNeighbours;
                    w.skips[w.skipCount++] = {uint8_t(p), uint8_t(parent)};
                }
                w.image[size_t(p)] = 0;
                ++p;
                if (p <= n) w.counter[size_t(p)] = uint8_t(ParentCounter(p));
                continue;
            }
        }
        // Back to the backtrack position: its later images are released and
        // the skips from it on undone.
        const int b = pa.backtrack;
        for (int q = b; q < p; ++q) {
            if (w.image[size_t(q)]) g.inUse[w.image[size_t(q)]] = 0;
        }
        // The image of b is kept although its atom was released above: a nonzero value tells the
        // resumed step that b had been matched and not skipped.
        for (int q = b + 1; q <= p; ++q)
            w.image[size_t(q)] = 0;
        UndoSkipsFrom(b);
        // The image of atom 1 is chosen by the caller, so a jump back to it means that this
        // starting atom has failed.
        if (b < 2) return false;
        p = b;
        resumed = true;
    }
    return false;
}

// Frees the target atoms and restores the neighbour limits, so the same pattern can be tried from
// another atom. The image table is left alone because the callers read a found match from it.
void ReleaseImages() {
    EngineState& s = Engine();
    for (int p = 1; p <= s.Pattern.atomCount; ++p)
        if (s.Pattern.image[size_t(p)]) s.Target.inUse[s.Pattern.image[size_t(p)]] = 0;
    UndoSkipsFrom(0);
}

bool MatchFrom(Matcher m, int t, long& steps) {
    EngineState& s = Engine();
    PatternWork& w = s.Pattern;
    w.image.fill(0);
    w.image[1] = uint8_t(t);
    s.Target.inUse[size_t(t)] = 1;
    const bool found = ExtendMatch(m, steps);
    ReleaseImages();
    if (!found) w.image.fill(0);
    return found;
}

} // namespace

// Tries starting atoms from m down to 1 and stops at the first match, leaving it in the image
// table. The step count runs over all starting atoms together, not afresh for each.
bool MatchGroupPattern(int m) {
    EngineState& s = Engine();
    PatternWork& w = s.Pattern;
    TargetGraph& g = s.Target;
    if (w.atomCount < 1) return false;
    m = std::min<int>(m, g.count);
    long steps = 0;
    for (int t = m; t >= 1; --t) {
        if (!FirstAtomMatches(Matcher::kGroup, w.atoms[1], g, t)) continue;
        if (!MatchFrom(Matcher::kGroup, t, steps)) {
            if (steps > kMaxMatchSteps) return false;
            continue;
        }
        for (int p = 1; p <= w.atomCount; ++p) {
            const PatternAtom& pa = w.atoms[size_t(p)];
            const int img = w.image[size_t(p)];
            // Skipped positions have no image. Element 10 and kinds 6 to 15 stay unconsumed, so
            // those atoms remain open to other groups.
            if (!img || pa.element == 10 || IsAttachmentKind(pa.kind)) continue;
            g.element[size_t(img)] = 170;
            s.ConsumedAtoms.Add(g.atom[size_t(img)]);
        }
        return true;
    }
    return false;
}

// Finds one match per call and can be called again for the next. The filters apply only to the
// atom that starts the match: mode 0 needs it in allowed, mode 1 needs it outside the far and near
// ring atoms, and other modes do not filter. No atoms are consumed.
bool MatchRingPattern(int& scanStart, int filterMode, const AtomSet& allowed) {
    EngineState& s = Engine();
    PatternWork& w = s.Pattern;
    TargetGraph& g = s.Target;
    if (w.atomCount < 1) return false;
    long steps = 0;
    for (int t = std::min<int>(scanStart, g.count); t >= 1; --t) {
        const int atom = g.atom[size_t(t)];
        if (filterMode == 0 && !allowed.Has(atom)) continue;
        if (filterMode == 1 && (s.FarRingAtoms.Has(atom) || s.NearRingAtoms.Has(atom))) continue;
        if (!FirstAtomMatches(Matcher::kRing, w.atoms[1], g, t)) continue;
        if (MatchFrom(Matcher::kRing, t, steps)) {
            // The next call goes on below this start: a match at 5 leaves 4. After a failed scan
            // the value is 0, so a further call finds nothing.
            scanStart = t - 1;
            return true;
        }
        if (steps > kMaxMatchSteps) break;
    }
    scanStart = 0;
    return false;
}

} // namespace tavlex
