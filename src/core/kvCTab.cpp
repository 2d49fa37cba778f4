// Building the connection table: checks and repairs, neighbour lists and
// sets, the valence and hydrogen model, dative bonds, and the perception
// entry with its re-entry guard.
#include "core/kvCTab.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvErr.h"
#include "core/host/host.h"
#include "core/kvGlobals.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvDelocAtom.h"
#include "core/kvPerceptionEngine.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace {

// The changed byte used when the caller passes none.
uint8_t s_privateChanged = 0;

// Tables built so far in the whole process. It is a mere count that orders no other data, so
// relaxed access is enough.
std::atomic<uint64_t> s_builds{0};

// The largest int16_t, as atoms and bonds are numbered in 16 bits. An int16_t loop counter can
// still reach this count and stop there without overflowing.
constexpr int kMaxIndex = 32767;
// Imported hydrogen counts above this are read as this many, so that no sum
// of the valence model can overflow.
constexpr int kMaxImportedHydrogens = 32767;
// Ten steps of 200 ms: one call of WaitWhileBusy lasts about two seconds at most, apart from the
// overshoot of the sleeps.
constexpr int kWaitSteps = 10;
constexpr int kWaitMilliseconds = 200;

const kvPeriodicTable& PeriodicTable() {
    return kvPeriodicTable::Instance();
}

// A negative count means that none was stated and is read as zero here; ComputeHydrogens looks at
// the raw value to tell the two apart.
int ImportedHydrogens(const kvAtom* atom) {
    return std::clamp(atom->GetNumImportedHs(), 0, kMaxImportedHydrogens);
}

bool InElementRange(int t) {
    return t >= 1 && t <= 103;
}

// The allowed valence of an element for a demand; codes the table does not
// hold have no valences.
int AllowedValence(int element, int demand) {
    if (!PeriodicTable().IsValid(element)) return 0;
    return PeriodicTable().ValenceFor(element, demand);
}

int StandardValence(int element) {
    if (element < 0 || element > 103) return 0;
    return kvPeriodicTable::NormalValence(element);
}

double AtomicMass(int element) {
    if (!PeriodicTable().IsValid(element)) return 0.0;
    return PeriodicTable().MassOf(element).Value();
}

// Element codes (type minus charge) whose first aromatic bond adds one more
// to the bond-order sum, and those whose third aromatic bond takes it back.
constexpr int kAddsOnFirstAromatic[] = {5, 6, 7, 14, 15, 32, 33, 51, 83};
// With both rules, a nitrogen (7) with three aromatic bonds sums to 2, 3, 3, while a carbon (6),
// which is only in the first list, sums to 2, 3, 4.
constexpr int kTakesBackOnThirdAromatic[] = {5, 7, 15, 33, 51};

template <size_t N> bool IsOneOf(const int (&codes)[N], int t) {
    return std::find(std::begin(codes), std::end(codes), t) != std::end(codes);
}

void Sleep(int milliseconds) {
    if (kvHost_Sleep)
        kvHost_Sleep(milliseconds);
    else
        host::Sleep(milliseconds);
}

} // namespace

// --- kvNeighbourList ----------------------------------------------------

kvNeighbourList::kvNeighbourList(const kvNeighbourList& other) {
    *this = other;
}

// A heap block holds the atoms in its first half and the bonds in its second, starting at the
// capacity. Both halves are copied whole, so the capacity must be taken over with them. A list
// without a block drops any block this one had, so that the inline arrays are used again.
kvNeighbourList& kvNeighbourList::operator=(const kvNeighbourList& other) {
    if (this == &other) return *this;
    m_count = other.m_count;
    m_capacity = other.m_capacity;
    if (other.m_heap) {
        m_heap = std::make_unique<int16_t[]>(2 * m_capacity);
        std::copy(other.m_heap.get(), other.m_heap.get() + 2 * m_capacity, m_heap.get());
    } else {
        m_heap.reset();
        std::copy(other.m_inlineAtoms, other.m_inlineAtoms + 4, m_inlineAtoms);
        std::copy(other.m_inlineBonds, other.m_inlineBonds + 4, m_inlineBonds);
    }
    return *this;
}

// Makes room for one more entry and answers whether the list moved to a new block. The capacity
// grows by half, for example 4, 6, 9, 13. The old entries are copied before the block and capacity
// are replaced, because Atoms and Bonds still have to find the old storage.
bool kvNeighbourList::EnsureCapacity() {
    if (m_count < m_capacity) return false;
    const int capacity = m_capacity * 3 / 2;
    auto block = std::make_unique<int16_t[]>(2 * capacity);
    std::copy(Atoms(), Atoms() + m_count, block.get());
    std::copy(Bonds(), Bonds() + m_count, block.get() + capacity);
    m_heap = std::move(block);
    m_capacity = capacity;
    return true;
}

void kvNeighbourList::Append(int16_t atom, int16_t bond) {
    EnsureCapacity();
    Atoms()[m_count] = atom;
    Bonds()[m_count] = bond;
    ++m_count;
}

void kvNeighbourList::Swap(int p, int q) {
    std::swap(Atoms()[p], Atoms()[q]);
    std::swap(Bonds()[p], Bonds()[q]);
}

// --- Building -----------------------------------------------------------

// The first diagnostic of a build; later ones are dropped.
struct kvCTab::Diagnostics {
    std::unique_ptr<kvErr> warning;

    // Takes ownership of err in both cases, so the caller must not use it afterwards.
    void Collect(kvErr* err) {
        if (warning)
            delete err;
        else
            warning.reset(err);
    }
};

kvCTab::kvCTab(kvMolecule* molecule, kvErrDisposition fatalErr, kvErrDisposition warnErr, bool repair,
               uint8_t* changed)
    : m_molecule(molecule), m_repair(repair), m_changedFlag(changed ? changed : &s_privateChanged) {
    s_builds.fetch_add(1, std::memory_order_relaxed);
    // The table counts as bad until Build has run through, so a fatal error leaves it marked. A
    // collected diagnostic also leaves it marked, even when the problem was repaired, although the
    // table is then complete.
    m_bad = true;
    m_numAtoms = molecule->GetNA();
    m_numBonds = molecule->GetNB();
    *m_changedFlag = 0;
    Diagnostics diag;
    if (!Build(fatalErr, diag)) return;
    m_bad = diag.warning != nullptr;
    // The warning is handed over only now, when the table is finished. After a fatal error it is
    // discarded with diag and never delivered.
    if (diag.warning) kvErr_Deliver(warnErr, diag.warning.release());
}

uint64_t kvCTab::BuildsSoFar() {
    return s_builds.load(std::memory_order_relaxed);
}

kvCTab::~kvCTab() {
    if (m_busy && m_busyThread == std::this_thread::get_id()) {
        // Deleted from inside its own perception: waiting could never end.
        // Tell the running Perceive that the table is gone.
        if (m_deletedFlag) *m_deletedFlag = true;
    } else {
        while (WaitWhileBusy()) {
        }
    }
}

// The order of the steps matters. CheckAtoms comes first because later steps use every atom
// without a null test, and ConnectBonds proves the bond ends to be in range before they index
// anything. ClassifyAtoms needs the complete neighbour lists, and AssignDativeBonds needs the
// donor and acceptor sets that ClassifyAtoms fills.
bool kvCTab::Build(kvErrDisposition fatalErr, Diagnostics& diag) {
    if (m_numAtoms < 0 || m_numAtoms > kMaxIndex) return kvErr_Deliver(fatalErr, new kvErr(2012, m_numAtoms));
    if (m_numBonds < 0 || m_numBonds > kMaxIndex) return kvErr_Deliver(fatalErr, new kvErr(2013, m_numBonds));

    // These casts lose nothing, since both counts were just checked against kMaxIndex.
    const int16_t na = static_cast<int16_t>(m_numAtoms);
    const int16_t nb = static_cast<int16_t>(m_numBonds);
    // Each list starts empty in place (assign would copy an empty list into every slot).
    m_neighbours.clear();
    m_neighbours.resize(size_t(m_numAtoms));
    m_bondEnds.assign(size_t(m_numBonds), {int16_t(-1), int16_t(-1)});
    m_bondOrderSums.assign(m_numAtoms, 0);
    m_valences.assign(m_numAtoms, Valences());
    m_hydrogens.assign(m_numAtoms, Hydrogens());
    m_dativeCounts.assign(m_numAtoms, 0);
    m_abnormalValenceAtoms.Resize(na);
    m_acceptorAtoms.Resize(na);
    m_donorCandidates.Resize(na);
    m_dativeBonds.Resize(nb);
    m_importedHConsistentAtoms.Resize(na);

    if (!CheckAtoms(fatalErr, diag)) return false;
    if (!ConnectBonds(fatalErr, diag)) return false;
    m_hydrogenAtoms.Resize(na);
    m_hydrogenBonds.Resize(nb);
    SortNeighbourLists();
    AssignKekuleForms();
    ClassifyAtoms();
    AssignDativeBonds();
    return true;
}

void kvCTab::SetChanged() {
    *m_changedFlag = 1;
}

// A missing atom is fatal unless repair is allowed; then a carbon at the origin takes its place,
// which keeps the numbering of the other atoms and the bonds that refer to them.
bool kvCTab::CheckAtoms(kvErrDisposition fatalErr, Diagnostics& diag) {
    for (int16_t i = 0; i < m_numAtoms; ++i) {
        if (!m_molecule->GetAtom(i)) {
            kvErr* err = kvErr::Format(".e.Atom %d is undefined", static_cast<int>(i));
            if (!m_repair) return kvErr_Deliver(fatalErr, err);
            m_molecule->SetAtom(i, kvAtom::Create(kvType_Carbon, 0.0, 0.0));
            SetChanged();
            diag.Collect(err);
        }
        // Must come before the type check, which judges the type that normalising leaves behind.
        NormaliseAtomType(i);
        if (!CheckAtomType(i, fatalErr)) return false;
    }
    return true;
}

namespace {

// The decision on an atom of unknown type when repair is allowed: the host's
// decision callback when one is installed; otherwise the repair goes ahead
// without asking, and the question is only written to the core's log.
int DecideTypeRepair(kvErr* question) {
    const int allowed = kvReport_Abort | kvReport_Ignore;
    if (kvHost_ErrorReport) return question->ReportAndDelete(allowed, kvReport_Ignore);
    kvQuietScope quiet;
    question->ReportAndDelete(allowed, kvReport_Ignore);
    return kvReport_Ignore;
}

} // namespace

// Accepts a known type, or turns an unknown one into carbon when repair is allowed and the answer
// is to ignore the problem. This repair sets the changed byte but collects no diagnostic, so by
// itself it does not mark the table as bad.
bool kvCTab::CheckAtomType(int16_t i, kvErrDisposition fatalErr) {
    kvAtom* atom = m_molecule->GetAtom(i);
    const int type = atom->GetType();
    // The core's own pseudo-element codes are valid atom types even though
    // the periodic table holds no element for them.
    if (PeriodicTable().IsValid(type) || kvIsCorePseudoType(type)) return true;
    if (!m_repair) return kvErr_Deliver(fatalErr, new kvErr(2014, static_cast<int>(i), type));
    const int answer = DecideTypeRepair(new kvErr(2015, static_cast<int>(i), type));
    if (answer != kvReport_Ignore) return kvErr_Deliver(fatalErr, new kvErr(2014, static_cast<int>(i), type));
    // Keeps the lost type readable: an unlabelled atom of type 250 becomes a carbon labelled
    // ?250?. A label that is already there is left alone.
    if (atom->GetLabel().empty()) atom->SetLabel("?" + std::to_string(type) + "?");
    atom->SetType(kvType_Carbon);
    SetChanged();
    return true;
}

// Hydrogen isotopes with type codes of their own become plain hydrogen with mass 2 or 3, so that
// later tests for hydrogen need just one type and the isotope is still known.
void kvCTab::NormaliseAtomType(int16_t i) {
    kvAtom* atom = m_molecule->GetAtom(i);
    switch (atom->GetType()) {
    case kvType_Deuterium:
        atom->SetType(kvType_Hydrogen);
        atom->SetMass(2);
        break;
    case kvType_Tritium:
        atom->SetType(kvType_Hydrogen);
        atom->SetMass(3);
        break;
    case kvType_DelocDummy:
        if (atom->IsDeloc())
            m_delocAtoms.Add(i);
        else
            atom->SetType(kvType_Carbon);
        break;
    default:
        if (atom->IsDeloc()) atom->SetType(kvType_DelocDummy);
        break;
    }
}

void kvCTab::EnsureNeighbourCapacity(int16_t a) {
    if (m_neighbours[a].EnsureCapacity()) m_listsOnHeap = true;
}

// Fills the neighbour lists and m_bondEnds from the molecule's bonds. An undefined bond or an end
// out of range is fatal even when repair is allowed, as there is nothing sensible to connect.
// Self-bonds and doubled bonds are kept and only reported.
bool kvCTab::ConnectBonds(kvErrDisposition fatalErr, Diagnostics& diag) {
    for (int16_t j = 0; j < m_numBonds; ++j) {
        const kvBond* bond = m_molecule->GetBond(j);
        if (!bond) return kvErr_Deliver(fatalErr, kvErr::Format("Bond %d is undefined", static_cast<int>(j)));
        const int16_t a = bond->GetAtom1();
        const int16_t b = bond->GetAtom2();
        if (a < 0 || a >= m_numAtoms)
            return kvErr_Deliver(fatalErr, new kvErr(2011, static_cast<int>(j), static_cast<int>(a)));
        if (b < 0 || b >= m_numAtoms)
            return kvErr_Deliver(fatalErr, new kvErr(2011, static_cast<int>(j), static_cast<int>(b)));
        // Append would grow the list too, but only this call records the move in m_listsOnHeap.
        // For a self-bond the second call finds the room already made.
        EnsureNeighbourCapacity(a);
        EnsureNeighbourCapacity(b);
        // A self-bond has -1 as its second end and gets one list entry instead of two: bond 5 from
        // atom 2 to itself gives the ends 2 and -1.
        m_bondEnds[size_t(j)] = {a, a == b ? int16_t(-1) : b};
        if (a == b) {
            m_neighbours[a].Append(a, j);
            diag.Collect(kvErr::Format(".w.Atom %d is bonded to itself (via bond %d)", static_cast<int>(a),
                                       static_cast<int>(j)));
        } else {
            // The search has to run before bond j is appended, or it would find j itself and
            // report every bond as a duplicate.
            const int16_t earlier = BondBetween(a, b);
            if (earlier >= 0)
                diag.Collect(new kvErr(2017, static_cast<int>(earlier), static_cast<int>(j),
                                       static_cast<int>(a), static_cast<int>(b)));
            m_neighbours[a].Append(b, j);
            m_neighbours[b].Append(a, j);
        }
    }
    return true;
}

// Derives the sets from the neighbour lists at the first need. The flag is tested again under the
// lock, because another thread may have built them while this one waited. The release store at the
// end makes the filled sets visible to a thread that reads the flag with acquire.
void kvCTab::BuildSets() const {
    const std::lock_guard<std::mutex> lock(m_setsMutex);
    if (m_setsBuilt.load(std::memory_order_relaxed)) return;
    const auto na = static_cast<int16_t>(m_numAtoms);
    const auto nb = static_cast<int16_t>(m_numBonds);
    m_neighbourAtomSets.Resize(na, na);
    m_heavyNeighbourSets.Resize(na, na);
    m_atomBondSets.Resize(na, nb);
    m_bondAtomSets.Resize(nb, na);
    m_bondNeighbourSets.Resize(nb, nb);
    // Each bond stands in the lists of both its atoms (a bond of an atom to itself once).
    for (int16_t a = 0; a < na && size_t(a) < m_neighbours.size(); ++a) {
        const kvNeighbourList& list = m_neighbours[a];
        for (int j = 0; j < list.Count(); ++j) {
            m_neighbourAtomSets.At(a).Add(list.Atom(j));
            m_atomBondSets.At(a).Add(list.Bond(j));
            m_bondAtomSets.At(list.Bond(j)).Add(a);
        }
    }
    // The hydrogens are known only once ClassifyAtoms has run. Sets made earlier start with all
    // neighbours here, and ClassifyAtoms takes the hydrogens out afterwards.
    for (int16_t a = 0; a < na; ++a) {
        kvSet& heavy = m_heavyNeighbourSets.At(a);
        heavy = m_neighbourAtomSets.At(a);
        if (!m_hydrogenAtoms.IsEmpty()) heavy.Subtract(m_hydrogenAtoms);
    }
    // The neighbours of a bond are all bonds at its ends except itself. In a chain 0-1-2-3 with
    // bonds 0, 1 and 2, the ends of bond 1 hold {0, 1} and {1, 2}, which leaves {0, 2}.
    for (int16_t j = 0; j < nb; ++j) {
        kvSet& around = m_bondNeighbourSets.At(j);
        const kvSet& ends = m_bondAtomSets.At(j);
        for (int16_t a = ends.FirstMember(); a >= 0; a = ends.NextMember(a))
            around |= m_atomBondSets.At(a);
        around.Remove(j);
    }
    m_setsBuilt.store(true, std::memory_order_release);
}

// Orders each list by atom index, so that neighbours 7, 2, 5 are visited as 2, 5, 7. Swap moves
// the atom and its bond together, which keeps the pairs matched.
void kvCTab::SortNeighbourLists() {
    for (int16_t i = 0; i < m_numAtoms; ++i) {
        kvNeighbourList& list = m_neighbours[i];
        for (int p = 0; p + 1 < list.Count(); ++p)
            for (int q = p + 1; q < list.Count(); ++q)
                if (list.Atom(q) < list.Atom(p)) list.Swap(p, q);
    }
}

// Computes each atom's valence and hydrogens and collects acceptors and hydrogen atoms.
// RecomputeAtom must come first in the loop, because the boron test reads the bond-order sum it
// stores: boron is an acceptor only from a sum of 4. Metals with a type code below 11 are left
// out.
void kvCTab::ClassifyAtoms() {
    const kvSet& metals = kvGlobals::Instance().Metals;
    for (int16_t k = 0; k < m_numAtoms; ++k) {
        RecomputeAtom(k);
        const int type = m_molecule->GetAtom(k)->GetType();
        if ((type == kvType_Boron && m_bondOrderSums[k] >= 4) || (type >= 11 && metals.Contains(type)))
            m_acceptorAtoms.Add(k);
        if (type == kvType_Hydrogen) {
            m_hydrogenAtoms.Add(k);
            const kvNeighbourList& list = m_neighbours[k];
            for (int j = 0; j < list.Count(); ++j) {
                m_hydrogenBonds.Add(list.Bond(j));
                // Sets made already (by the Kekule forms) lose the hydrogen here; later ones
                // leave out every hydrogen of m_hydrogenAtoms.
                if (m_setsBuilt.load(std::memory_order_acquire)) m_heavyNeighbourSets.At(list.Atom(j)).Remove(k);
            }
        }
    }
}

// --- Valence and hydrogen model -----------------------------------------

void kvCTab::RecomputeAtom(int16_t a) {
    // The count starts from zero because ComputeBondOrderSum adds to it. The three steps build on
    // each other: the valence needs the sum and the dative counts, and the hydrogens need the
    // valence and the sum. The atom sets are only added to, so a caller who recomputes an atom
    // must first remove entries that may no longer hold.
    m_dativeCounts[a] = 0;
    ComputeBondOrderSum(a);
    StoreValence(a);
    ComputeHydrogens(a);
}

// Adds up the orders of the atom's bonds and counts its dative bonds on the way. The aromatic
// rules look at the type minus the charge, so a nitrogen with charge +1 (7 - 1 = 6) is treated
// like carbon.
void kvCTab::ComputeBondOrderSum(int16_t a) {
    const kvAtom* atom = m_molecule->GetAtom(a);
    const int t = atom->GetType() - atom->GetCharge();
    const kvNeighbourList& list = m_neighbours[a];
    int sum = 0;
    int aromatic = 0;
    // Atoms of a delocalised system with a Kekule form count the double bond
    // that form gives them; others follow the per-element rule.
    const int kekule = a < int16_t(m_kekuleDouble.size()) ? m_kekuleDouble[size_t(a)] : -1;
    for (int j = list.Count() - 1; j >= 0; --j) {
        const int16_t b = list.Bond(j);
        const kvBond* bond = m_molecule->GetBond(b);
        const bool reinterpreted = m_dativeBonds.Contains(b);
        const int order = reinterpreted ? kvBond_Dative : bond->GetOrder();
        if (order >= 1 && order <= 4) {
            sum += order;
        } else if (order == kvBond_Delocalised) {
            ++aromatic;
            sum += 1;
            if (kekule >= 0) {
                // Added once per atom, at its first aromatic bond: with a value of 1 and two
                // aromatic bonds the sum is 1 + 1 + 1 = 3.
                if (aromatic == 1) sum += kekule;
            } else if (aromatic == 1 && IsOneOf(kAddsOnFirstAromatic, t)) {
                sum += 1;
            } else if (aromatic == 3 && IsOneOf(kTakesBackOnThirdAromatic, t)) {
                sum -= 1;
            }
        } else if (order == kvBond_Dative) {
            sum += 1;
            // In a bond drawn as dative the first atom is the donor. A reinterpreted single bond
            // may be drawn either way round, so there the donor is the end that is not an
            // acceptor.
            const bool donor = (bond->GetOrder() == kvBond_Dative && bond->GetAtom1() == a) ||
                               (reinterpreted && !m_acceptorAtoms.Contains(a));
            // Two counts share one number: each bond the atom donates adds 256 and each one it
            // accepts adds 1, so two donated and one accepted make 513.
            m_dativeCounts[a] += donor ? 256 : 1;
        } else {
            // The remaining orders, such as those of query bonds, count as one.
            sum += 1;
        }
    }
    m_bondOrderSums[a] = static_cast<uint8_t>(sum);
}

// Finds the valence for the atom's present bonds, with extra further ones assumed, and fills out
// with what this says about the atom. It changes nothing in the table; StoreValence does the
// recording. An early return leaves the flags not yet reached at their defaults.
int kvCTab::ComputeValence(int16_t a, int extra, ValenceOutcome& out) const {
    out = ValenceOutcome();
    const kvAtom* atom = m_molecule->GetAtom(a);
    const kvGlobals& globals = kvGlobals::Instance();
    const int T = atom->GetType();
    // The effective charge: a donated bond counts as +1 and an accepted one as -1. A neutral donor
    // of one dative bond is thus treated like a cation.
    const int Q = atom->GetCharge() + DativeDonorCount(a) - DativeAcceptorCount(a);
    const int hImported = ImportedHydrogens(atom);
    const int R = m_bondOrderSums[a] + hImported + extra;
    const bool element = InElementRange(T);

    // For these atoms the table is not asked, and whatever bonds they have are taken as their
    // valence. They are normal when bonds and charge add up to the standard valence: a bare ion
    // with Q = 2 needs a standard valence of 2.
    if (Q < -1 || Q > 1 || globals.TransitionLikeMetals.Contains(T) ||
        (globals.Metals.Contains(T) && Q != 0 && AtomicMass(T) > 39.9)) {
        out.normal = element && R + Q == StandardValence(T);
        return R;
    }
    int r = 0;
    if (atom->GetRadical() == 1)
        r = 1;
    else if (atom->GetRadical() == 2 || atom->GetRadical() == 3)
        r = 2;
    // Answered before the lookup, with the flags at their defaults and without regard to a
    // radical.
    if (Q == -1 && T == kvType_Carbon) return 3;
    // A charged atom is looked up as the element with as many electrons: nitrogen with +1 as
    // carbon (6), oxygen with -1 as fluorine (9). A bare proton gives 0, for which there is no
    // element, hence the return below.
    const int E = T - Q;
    if (E <= 0) return -r;
    // The radical's share r is part of the demand and is taken off again in the result, so that it
    // is not filled with hydrogens. An allowed valence below the demand marks the atom as
    // exceeded.
    const int S = AllowedValence(E, R + r);
    out.exceeded = R + r > S && element;
    // The imported hydrogens are consistent when the atom would get the same valence without them.
    if (hImported != 0 && !out.exceeded && element)
        out.importedHConsistent = AllowedValence(E, R - hImported + r) == S;
    if (!element) return S - r;
    out.normal = !out.exceeded && S == StandardValence(E) && R + r <= S;
    // A donor candidate is a heteroatom that would match an allowed valence exactly with one bond
    // fewer. A neutral nitrogen with four single bonds is the usual case: R is 4, and 3 is
    // allowed. A stated valence, a radical or a positive effective charge rules the atom out.
    out.donorCandidate = atom->GetValence() == 0 && r == 0 && Q <= 0 && (!out.normal || E >= 15) &&
                         !globals.Metals.Contains(T) && AllowedValence(E, R - 1) == R - 1 &&
                         globals.Heteroatoms.Contains(T);
    // A neutral nitrogen with four neighbours and a bond sum of 4 counts as exceeded even if the
    // table offers it a higher valence. Its donor flag, decided above, is not touched.
    if (T == kvType_Nitrogen && S >= 4 && R - hImported == 4 && NumNeighbours(a) == 4 && Q == 0)
        out.exceeded = true;
    return S - r;
}

// Records the computed valence and the effective one, which follows the valence stated on the atom
// if there is one. A stated valence is held plus one, as 0 means none: 1 states valence 0 and 5
// states valence 4.
void kvCTab::StoreValence(int16_t a) {
    const kvAtom* atom = m_molecule->GetAtom(a);
    const int T = atom->GetType();
    ValenceOutcome out;
    const int v = ComputeValence(a, 0, out);
    Valences& val = m_valences[a];
    val.computed = v;
    val.computedIsStandard = out.normal;
    if (atom->GetValence() != 0) {
        val.effective = atom->GetValence() - 1;
        val.effectiveIsStandard = InElementRange(T) && atom->GetValence() == StandardValence(T) + 1;
    } else {
        val.effective = v;
        val.effectiveIsStandard = out.normal;
    }
    if (out.exceeded) m_abnormalValenceAtoms.Add(a);
    if (out.importedHConsistent) m_importedHConsistentAtoms.Add(a);
    if (out.donorCandidate) m_donorCandidates.Add(a);
}

// Counts the hydrogens drawn as neighbours and derives the implicit ones from the effective
// valence and the bond sum. With valence 4, bond sum 1 and nothing stated, three are implied.
// Query and generic atoms get no more than their imported count.
void kvCTab::ComputeHydrogens(int16_t a) {
    const kvAtom* atom = m_molecule->GetAtom(a);
    const kvGlobals& globals = kvGlobals::Instance();
    const int T = atom->GetType();
    const kvNeighbourList& list = m_neighbours[a];
    int x = 0;
    for (int j = 0; j < list.Count(); ++j)
        if (m_molecule->GetAtom(list.Atom(j))->GetType() == kvType_Hydrogen) ++x;
    const int imported = std::min(atom->GetNumImportedHs(), kMaxImportedHydrogens);
    int H = std::max(0, imported);
    const bool special = atom->IsQuery() || globals.QueryTypes.Contains(T) ||
                         globals.GenericTypes.Contains(T) || (T >= 228 && T <= 233);
    if (!special) {
        const int V = m_valences[a].effective;
        const int B = m_bondOrderSums[a];
        // A stated hydrogen count is the atom's count, not a minimum (in a
        // fragment it stays the least count).
        const int atLeast = std::max(H, V - B);
        const bool stated = imported >= 0 && !m_molecule->IsFragment();
        H = stated ? imported : atLeast;
        // A stated count that leaves places open makes the atom abnormal; with exactly one open it
        // may be a donor. For valence 3, bond sum 1 and one stated hydrogen, two would fit, so the
        // atom enters both sets.
        if (stated && atLeast != imported) {
            m_abnormalValenceAtoms.Add(a);
            if (atLeast == imported + 1) m_donorCandidates.Add(a);
        } else if (B > V) {
            m_abnormalValenceAtoms.Add(a);
            // One bond more than the valence allows, such as 4 against 3, can be explained by a
            // dative bond.
            if (B == V + 1 && globals.Heteroatoms.Contains(T)) m_donorCandidates.Add(a);
        }
    }
    m_hydrogens[a].explicitH = x;
    m_hydrogens[a].implicitH = H;
}

// The effective valence respects one stated on the atom; the computed one comes from the bonds,
// charge and radical alone.
int kvCTab::Valence(int16_t a, bool effective) const {
    return effective ? m_valences[a].effective : m_valences[a].computed;
}

bool kvCTab::IsStandardValence(int16_t a, bool effective) const {
    return effective ? m_valences[a].effectiveIsStandard : m_valences[a].computedIsStandard;
}

// In a fragment only the imported hydrogens count, since open places there may be attachment
// points and are not filled.
int kvCTab::HydrogenCount(int16_t a) const {
    if (m_molecule->IsFragment()) return ImportedHydrogens(m_molecule->GetAtom(a));
    return NumImplicitHydrogens(a);
}

// --- Dative bonds -------------------------------------------------------

std::vector<int16_t> kvCTab::NeighboursIn(int16_t a, const kvSet& atoms) const {
    std::vector<int16_t> found;
    const kvNeighbourList& list = m_neighbours[a];
    for (int j = 0; j < list.Count(); ++j)
        if (atoms.Contains(list.Atom(j))) found.push_back(list.Atom(j));
    // Two bonds between the same atoms list a neighbour twice. Without removing the repeat,
    // AssignDativeBonds would take a single acceptor for two and put off a clear case.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Reinterprets single bonds between donor candidates and acceptors as dative. The first pass links
// the candidates that have just one acceptor; the rounds after it share out the others. The stereo
// code common to the first links then guides the choice in those rounds.
void kvCTab::AssignDativeBonds() {
    std::set<int> codes;
    std::vector<kvBondLink> work;
    // Without an acceptor no candidate gets a dative bond: each would be dropped in turn below.
    if (m_acceptorAtoms.IsEmpty()) {
        m_donorCandidates.Clear();
        m_linkStereo = 0;
        return;
    }
    // The walk goes over a copy, because the loop body removes candidates from the member set.
    const kvSet candidates = m_donorCandidates;
    for (int16_t c = candidates.FirstMember(); c >= 0; c = candidates.NextMember(c)) {
        const std::vector<int16_t> acceptors = NeighboursIn(c, m_acceptorAtoms);
        if (acceptors.empty()) {
            m_donorCandidates.Remove(c);
            continue;
        }
        if (acceptors.size() != 1) continue;
        const int16_t g = acceptors.front();
        const int16_t bond = BondBetween(c, g);
        if (bond >= 0 && m_molecule->GetBond(bond)->GetOrder() == kvBond_Single) {
            codes.insert(m_molecule->GetBond(bond)->GetGStereo());
            work.push_back(kvBondLink{c, g, bond});
        }
    }
    // Only a code shared by all links of the first pass is kept; mixed codes give 0. Wedges, the
    // hollow wedge and the either code are not used as a style and also become 0.
    m_linkStereo = codes.size() == 1 ? *codes.begin() : 0;
    if (m_linkStereo == 1 || m_linkStereo == 2 || m_linkStereo == 3 || m_linkStereo == 6) m_linkStereo = 0;
    for (const kvBondLink& link : work)
        MakeDative(link.m_donor, link.m_acceptor, static_cast<int16_t>(link.m_bond));

    // In each round an acceptor takes at most one donor, so that the donors spread over the
    // acceptors. The rounds end when no candidate is left or a whole round makes no link.
    bool changed = !m_donorCandidates.IsEmpty();
    while (changed && !m_donorCandidates.IsEmpty()) {
        changed = false;
        const kvSet acceptors = m_acceptorAtoms;
        for (int16_t e = acceptors.FirstMember(); e >= 0; e = acceptors.NextMember(e)) {
            int16_t chosen = -1;
            int16_t lastSingle = -1;
            for (const int16_t c : NeighboursIn(e, m_donorCandidates)) {
                const kvBond* bond = m_molecule->GetBond(BondBetween(c, e));
                if (bond->GetOrder() != kvBond_Single) continue;
                lastSingle = c;
                if (chosen < 0 && bond->GetGStereo() == m_linkStereo) chosen = c;
            }
            // The lowest-numbered donor whose bond has the common stereo code wins, else the
            // highest-numbered one with a single bond. Of donors 4, 6 and 9, a match at 6 gives 6
            // and no match gives 9.
            if (chosen < 0) chosen = lastSingle;
            if (chosen < 0) {
                m_acceptorAtoms.Remove(e);
                continue;
            }
            MakeDative(chosen, e, BondBetween(chosen, e));
            changed = true;
        }
    }
}

// Records one dative link and brings both atoms up to date. The molecule's bond keeps its order;
// membership in m_dativeBonds is what makes ComputeBondOrderSum count it as dative, so the bond is
// added before the atoms are recomputed.
void kvCTab::MakeDative(int16_t donor, int16_t acceptor, int16_t bond) {
    // Recomputing can make an atom a candidate again after its link was made. A second request for
    // the same bond then only drops the candidate and does not list the link twice.
    if (m_dativeBonds.Contains(bond)) {
        m_donorCandidates.Remove(donor);
        return;
    }
    m_dativeBonds.Add(bond);
    m_dativeLinks.push_back(kvBondLink{donor, acceptor, bond});
    // Both removals come before RecomputeAtom, which may put the donor back if it still qualifies
    // with its new counts.
    m_donorCandidates.Remove(donor);
    m_abnormalValenceAtoms.Remove(donor);
    RecomputeAtom(donor);
    RecomputeAtom(acceptor);
}

// --- Perception ---------------------------------------------------------

bool kvCTab::WaitWhileBusy() {
    // The answer is true if the table is still busy after all the steps.
    for (int i = 0; i < kWaitSteps && m_busy; ++i)
        Sleep(kWaitMilliseconds);
    return m_busy;
}

bool kvCTab::Perceive(kvErrDisposition err) {
    if (m_perception) return true;
    if (m_busy) {
        // A second request from the thread that runs the perception is a
        // re-entry: waiting for ourselves would only waste the time.
        if (m_busyThread == std::this_thread::get_id() || WaitWhileBusy())
            return kvErr_Deliver(err, new kvErr(2020, "perception"));
        if (m_perception) return true;
    }
    return PerceiveNow(err);
}

bool kvCTab::PerceiveNow(kvErrDisposition err) {
    m_perception.reset();
    const kvPerceptionEngine* engine = &kvPerceptionEngine_Required();
    bool deleted = false;
    // The flag lives on this stack frame, so it can still be read after the engine has caused the
    // table to be deleted. The destructor sets it through m_deletedFlag when it runs on this
    // thread.
    m_deletedFlag = &deleted;
    m_busyThread = std::this_thread::get_id();
    m_busy = true;
    std::unique_ptr<kvErr> failure;
    std::unique_ptr<kvPerception, kvPerceptionDeleter> result;
    // Exceptions end here and become an error object, so that control reaches the lines below,
    // which clear the busy mark.
    try {
        result.reset(engine->perceive(this, err));
    } catch (const kvErr2& e) {
        failure.reset(e.CloneErr());
    } catch (...) {
        failure.reset(kvErr::Format("Unknown percpetion error"));
    }
    // If the table was deleted, no member may be touched any more: only locals are used, and the
    // result is dropped with them.
    if (deleted) return failure ? kvErr_Deliver(err, failure.release()) : false;
    m_deletedFlag = nullptr;
    m_busy = false;
    m_busyThread = std::thread::id();
    m_perception = std::move(result);
    if (failure) return kvErr_Deliver(err, failure.release());
    // The engine can also return no result without throwing, which counts as a failure.
    return m_perception != nullptr;
}

// Asks through the molecule rather than by calling Perceive here. The answer can still be null
// afterwards, so callers test it.
kvPerception* kvCTab::GetPerception(bool ask) {
    if (!m_perception && ask) m_molecule->Perceive(kvErr_ReportNow);
    return m_perception.get();
}

// --- Atom and bond queries ----------------------------------------------

int16_t kvCTab::BondBetween(int16_t a, int16_t b) const {
    // Where several bonds join the two atoms, the first in a's list is returned. -1 means that
    // they are not bonded.
    const kvNeighbourList& list = m_neighbours[a];
    for (int j = 0; j < list.Count(); ++j)
        if (list.Atom(j) == b) return list.Bond(j);
    return -1;
}

// Reads the molecule's bond, not m_bondEnds, so a later swap of the ends by a wedge code shows
// here at once.
int16_t kvCTab::BondAtom1(int16_t bond) const {
    return m_molecule->GetBond(bond)->GetAtom1();
}

int16_t kvCTab::BondAtom2(int16_t bond) const {
    return m_molecule->GetBond(bond)->GetAtom2();
}

void kvCTab::BondAtoms(int16_t bond, int16_t& atom1, int16_t& atom2) const {
    atom1 = BondAtom1(bond);
    atom2 = BondAtom2(bond);
}

// Takes a away from the sum of both ends: for a bond 3-8 and atom 3, 11 - 3 = 8. A self-bond gives
// the atom itself. Atom a must be an end of the bond, as nothing checks it and the result would
// otherwise be meaningless.
int16_t kvCTab::OtherAtom(int16_t bond, int16_t a) const {
    return static_cast<int16_t>(BondAtom1(bond) + BondAtom2(bond) - a);
}
