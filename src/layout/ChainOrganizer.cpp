/*
 * Cuts the core atoms of a fragment into chains and answers questions about single atoms from
 * them. BuildChains draws start atoms from a shrinking set, lets each Chain grow and settle its
 * ends and turns, and files it through Append, which fills the atom sets and the atom-to-chain
 * index. GetPacket depends on that index, and MirrorTurns keeps the turns in step with a mirrored
 * drawing. BuildChains adds to the chains already held, so Reset has to come first for a new
 * fragment.
 */
#include "layout/ChainOrganizer.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "layout/SDG.h"

ChainOrganizer::ChainOrganizer(SDG* sdg) : m_sdg(sdg) {
    Reset();
}

void ChainOrganizer::Reset() {
    const int na = m_sdg->m_numAtoms;
    mas_chainCoreAtoms = kvSet(na);
    m_chainEndAtoms = kvSet(na);
    mas_terminalCoreAtoms = kvSet(na);
    m_chains.clear();
    m_chainIndex.assign(size_t(na), -1);
}

int ChainOrganizer::ChainOf(int16_t atom) const {
    return atom >= 0 && size_t(atom) < m_chainIndex.size() ? m_chainIndex[size_t(atom)] : -1;
}

void ChainOrganizer::BuildChains(const kvSet& core, bool absolute) {
    mas_chainCoreAtoms = core;
    const kvCTab* ctab = m_sdg->m_ctab;
    kvSet unused = core;
    while (!unused.IsEmpty()) {
        int16_t start = unused.FirstMember();
        for (int16_t a = unused.FirstMember(); a >= 0; a = unused.NextMember(a)) {
            // Extend grows only at the back, so a tip with one unused neighbour is the better
            // start. For a core run 4-2-7, starting at 2 would lose an arm, while 4 yields the
            // whole run. Without a tip the lowest unused atom serves.
            if ((ctab->NeighbourAtomSet(a) & unused).Count() == 1) {
                start = a;
                break;
            }
        }
        Chain chain(m_sdg, absolute);
        // The -1 entry reserves the start end and puts core atoms from index 1 on, which the
        // position tests in Extend rely on.
        chain.atoms = {-1, start};
        chain.turns = {0, 0};
        kvSet free = unused;
        free.Remove(start);
        chain.Extend(free);
        chain.atoms.push_back(-1);
        chain.turns.push_back(0);
        // The order matters: SetEnds alternates from the short turns, and SetDrawnTurns compares
        // the finished turns and needs the end atoms.
        chain.SetShortTurns();
        chain.SetEnds(core);
        chain.SetDrawnTurns();
        // The start atom is always among those removed, so the loop finishes. End atoms stay
        // available, as they may be core atoms of another chain.
        for (int k = 1; k + 1 < chain.Count(); ++k)
            unused.Remove(chain.atoms[size_t(k)]);
        Append(chain);
    }
}

void ChainOrganizer::Append(const Chain& chain) {
    const int index = Count();
    m_chains.push_back(chain);
    const std::vector<int16_t>& atoms = chain.atoms;
    m_chainEndAtoms.Add(atoms.front());
    m_chainEndAtoms.Add(atoms.back());
    mas_terminalCoreAtoms.Add(atoms[1]);
    mas_terminalCoreAtoms.Add(atoms[atoms.size() - 2]);
    // Only interior atoms are indexed; an end atom keeps the index of its own chain, or -1.
    for (size_t k = 1; k + 1 < atoms.size(); ++k)
        m_chainIndex[size_t(atoms[k])] = int16_t(index);
}

bool ChainOrganizer::GetPacket(int16_t atom, ChainPacket& packet) const {
    const int c = ChainOf(atom);
    if (c < 0) return false;
    const Chain& chain = m_chains[size_t(c)];
    // The index holds interior atoms only, so p stops where both p - 1 and p + 1 exist.
    int p = 1;
    while (p + 1 < chain.Count() && chain.atoms[size_t(p)] != atom)
        ++p;
    packet.chain = c;
    packet.position = p;
    packet.turn = chain.turns[size_t(p)];
    packet.turnOrig = chain.drawnTurns.empty() ? 0 : chain.drawnTurns[size_t(p)];
    const int16_t before = chain.atoms[size_t(p - 1)];
    const int16_t after = chain.atoms[size_t(p + 1)];
    // In a chain 5-6-7 with a left turn at 6, clockwise is 7 and counterClockwise is 5; any other
    // turn swaps them.
    packet.clockwise = packet.turn == Chain::kLeft ? after : before;
    packet.counterClockwise = packet.turn == Chain::kLeft ? before : after;
    return true;
}

// Only entries whose own atom was mirrored change sign. drawnTurns is left alone and still
// describes the starting drawing.
void ChainOrganizer::MirrorTurns(const kvSet& atoms) {
    for (Chain& chain : m_chains) {
        bool touched = false;
        for (int k = 1; k + 1 < chain.Count() && !touched; ++k)
            touched = atoms.Contains(chain.atoms[size_t(k)]);
        if (!touched) continue;
        for (int k = 1; k + 1 < chain.Count(); ++k) {
            if (atoms.Contains(chain.atoms[size_t(k)])) chain.NegateTurn(k);
        }
    }
}

namespace {

char TurnLetter(int32_t turn) {
    return turn == Chain::kLeft ? 'L' : turn == Chain::kRight ? 'R' : '?';
}

void DumpTurns(const char* label, const std::vector<int32_t>& turns) {
    kvLog << label;
    // End entries carry no turn and print as a dash; an undecided interior turn prints as a
    // question mark.
    for (size_t k = 0; k < turns.size(); ++k)
        kvLog.Printf("  %c", k == 0 || k + 1 == turns.size() ? '-' : TurnLetter(turns[k]));
}

} // namespace

void ChainOrganizer::Dump() const {
    kvLog << "--------  Chains  -------\n";
    for (int i = 0; i < Count(); ++i) {
        const Chain& chain = m_chains[size_t(i)];
        kvLog.Printf("Chain #%d: ", i);
        kvLog.Printf("#atoms in chain = %2d; mf_isAbsolute = %c\n", chain.Count(),
                     chain.mf_isAbsolute ? 'T' : 'F');
        kvLog << "  atoms: ";
        for (int16_t a : chain.atoms)
            kvLog.Printf("%3d", int(a));
        DumpTurns("\n  turns: ", chain.turns);
        if (!chain.drawnTurns.empty()) DumpTurns("\n OrgTrns:", chain.drawnTurns);
        kvLog << "\n";
    }
    kvLog << "-------------------------\n";
    mas_chainCoreAtoms.Dump("mas_chainCoreAtoms", 24);
    mas_terminalCoreAtoms.Dump("mas_terminalCoreAtoms", 24);
}
