#include "settings/tools/NicknameSource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Element {
    const char* symbol;
    int number;
    int valences[3]; // the usual valences, lowest first, 0 ends
};

// The elements the notation names; the first group also stands without brackets.
constexpr Element kElements[] = {
    {"Cl", 17, {1, 0, 0}}, {"Br", 35, {1, 0, 0}}, {"B", 5, {3, 0, 0}},  {"C", 6, {4, 0, 0}},
    {"N", 7, {3, 5, 0}},   {"O", 8, {2, 0, 0}},   {"P", 15, {3, 5, 0}}, {"S", 16, {2, 4, 6}},
    {"F", 9, {1, 0, 0}},   {"I", 53, {1, 0, 0}},  {"H", 1, {1, 0, 0}},  {"Si", 14, {4, 0, 0}},
    {"Sn", 50, {4, 0, 0}}, {"Se", 34, {2, 0, 0}}, {"Li", 3, {1, 0, 0}}, {"Na", 11, {1, 0, 0}},
    {"K", 19, {1, 0, 0}},  {"Mg", 12, {2, 0, 0}}, {"Zn", 30, {2, 0, 0}}, {"Ge", 32, {4, 0, 0}},
};
constexpr size_t kOrganicCount = 10;

// The coordinates mean something only once placed is set; FreeDirection and PlaceRing skip or fill
// atoms by that flag.
struct Atom {
    const Element* element = nullptr;
    int hydrogens = -1; // -1: from the usual valence
    int charge = 0;
    double x = 0, y = 0;
    bool placed = false;
};

// Here a and b are indexes into the atom list, and order is 1, 2 or 3.
struct Bond {
    int a, b, order;
};

[[noreturn]] void Fail(const std::string& message) {
    throw NicknameSourceError{0, message};
}

// The element with the longest symbol that begins s at the given place.
const Element* Match(const std::string& s, size_t at, size_t count) {
    const Element* best = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const size_t n = std::strlen(kElements[i].symbol);
        if (s.compare(at, n, kElements[i].symbol) == 0 && (!best || n > std::strlen(best->symbol)))
            best = &kElements[i];
    }
    return best;
}

// Reads a formula once from left to right. It keeps a reference to the text, so the string has to
// outlive the reader.
class Reader {
public:
    explicit Reader(const std::string& s) : s_(s) {}
    void Read();
    std::vector<Atom> atoms;
    std::vector<Bond> bonds;

private:
    void ReadBracket();
    void Add(Atom atom);
    const std::string& s_;
    size_t at_ = 0;
    // The atom that the next one bonds to, or -1 before the first atom.
    int previous_ = -1;
    // The order for the next bond or ring digit; it falls back to 1 once used, so a bond sign
    // counts only once.
    int pendingOrder_ = 1;
    // The atoms to return to at each closing parenthesis, innermost last.
    std::vector<int> branches_;
    std::map<int, std::pair<int, int>> rings_; // digit: atom and order
};

void Reader::Add(Atom atom) {
    atoms.push_back(atom);
    const int index = static_cast<int>(atoms.size()) - 1;
    if (previous_ >= 0) bonds.push_back({previous_, index, pendingOrder_});
    previous_ = index;
    pendingOrder_ = 1;
}

// Hydrogens in brackets are taken as written and default to none: "[NH3+]" gives three and charge
// 1, "[O-]" gives none and charge -1. FillHydrogens leaves such atoms alone.
void Reader::ReadBracket() {
    const size_t close = s_.find(']', at_);
    if (close == std::string::npos) Fail("unclosed bracket");
    const std::string inside = s_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    Atom atom;
    atom.element = Match(inside, 0, std::size(kElements));
    if (!atom.element) Fail("unknown element in [" + inside + "]");
    size_t i = std::strlen(atom.element->symbol);
    atom.hydrogens = 0;
    if (i < inside.size() && inside[i] == 'H') {
        atom.hydrogens = 1;
        // The step past the H happens with or without a digit. Only one digit is read, so a second
        // one fails in the sign loop below.
        if (++i < inside.size() && std::isdigit(static_cast<unsigned char>(inside[i])))
            atom.hydrogens = inside[i++] - '0';
    }
    // Each sign counts for one, so "++" is a charge of 2 and "+2" is refused.
    for (; i < inside.size(); ++i) {
        if (inside[i] == '+') ++atom.charge;
        else if (inside[i] == '-') --atom.charge;
        else Fail("unreadable [" + inside + "]");
    }
    Add(atom);
}

void Reader::Read() {
    while (at_ < s_.size()) {
        const char c = s_[at_];
        if (c == '(') {
            branches_.push_back(previous_);
            ++at_;
        } else if (c == ')') {
            if (branches_.empty()) Fail("unmatched )");
            // The next atom bonds to the one before the parenthesis: "C(C)(C)C" gives the bonds
            // 0-1, 0-2 and 0-3.
            previous_ = branches_.back();
            branches_.pop_back();
            ++at_;
        } else if (c == '-' || c == '=' || c == '#') {
            pendingOrder_ = c == '-' ? 1 : c == '=' ? 2 : 3;
            ++at_;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            const int digit = c - '0';
            ++at_;
            if (previous_ < 0) Fail("ring digit before any atom");
            auto open = rings_.find(digit);
            if (open == rings_.end()) {
                rings_[digit] = {previous_, pendingOrder_};
            } else {
                // The order may stand at either end of the ring bond, and the higher one counts:
                // "=1" at one end and "1" at the other make a double bond.
                const int order = std::max(open->second.second, pendingOrder_);
                bonds.push_back({open->second.first, previous_, order});
                // A closed digit is free again, so a later ring can use it.
                rings_.erase(open);
            }
            pendingOrder_ = 1;
        } else if (c == '[') {
            ReadBracket();
        } else {
            Atom atom;
            atom.element = Match(s_, at_, kOrganicCount);
            if (!atom.element) Fail(std::string("unreadable character ") + c);
            at_ += std::strlen(atom.element->symbol);
            Add(atom);
        }
    }
    // A formula without atoms is refused here too, because the later steps use atom 0 without
    // asking.
    if (!branches_.empty() || !rings_.empty() || atoms.empty()) Fail("unclosed branch or ring");
}

// The hydrogens of every atom from its bonds (the first atom also bonds to the outside).
void FillHydrogens(std::vector<Atom>& atoms, const std::vector<Bond>& bonds) {
    std::vector<int> used(atoms.size(), 0);
    used[0] = 1;
    for (const Bond& b : bonds)
        used[size_t(b.a)] += b.order, used[size_t(b.b)] += b.order;
    for (size_t i = 0; i < atoms.size(); ++i) {
        Atom& a = atoms[i];
        if (a.hydrogens >= 0) continue;
        a.hydrogens = -1;
        // The lowest valence that holds the bonds is taken. Sulfur in "S(=O)(=O)C" uses 1 + 2 + 2
        // + 1 = 6, so 2 and 4 are passed over and 6 leaves no hydrogens.
        for (int v : a.element->valences)
            if (v && v >= used[i]) {
                a.hydrogens = v - used[i];
                break;
            }
        if (a.hydrogens < 0) Fail(std::string("too many bonds at ") + a.element->symbol);
    }
}

// Works on the caller's lists by reference and writes the coordinates straight into the atoms.
// Both lists have to outlive it and keep their size.
class Layout {
public:
    Layout(std::vector<Atom>& atoms, const std::vector<Bond>& bonds, double length);
    void Run();

private:
    std::vector<std::vector<int>> Rings() const;
    std::vector<int> Path(int from, int to, int skipA, int skipB) const;
    void PlaceRing(const std::vector<int>& ring);
    void PlaceChain(int atom);
    double FreeDirection(int atom) const;
    std::vector<Atom>& atoms_;
    const std::vector<Bond>& bonds_;
    double length_;
    std::vector<std::vector<int>> neighbours_;
    std::vector<std::vector<int>> rings_;
};

Layout::Layout(std::vector<Atom>& atoms, const std::vector<Bond>& bonds, double length)
    : atoms_(atoms), bonds_(bonds), length_(length), neighbours_(atoms.size()) {
    for (const Bond& b : bonds) {
        neighbours_[size_t(b.a)].push_back(b.b);
        neighbours_[size_t(b.b)].push_back(b.a);
    }
    // This has to follow the loop above, because Path walks the neighbour lists.
    rings_ = Rings();
}

// The shortest path between two atoms that does not use the bond skipA-skipB.
std::vector<int> Layout::Path(int from, int to, int skipA, int skipB) const {
    std::vector<int> parent(atoms_.size(), -2);
    std::vector<int> queue{from};
    parent[size_t(from)] = -1;
    for (size_t q = 0; q < queue.size(); ++q) {
        const int a = queue[q];
        for (int n : neighbours_[size_t(a)]) {
            if ((a == skipA && n == skipB) || (a == skipB && n == skipA) || parent[size_t(n)] != -2) continue;
            parent[size_t(n)] = a;
            queue.push_back(n);
        }
    }
    std::vector<int> path;
    // Walks back from the goal, so the path runs from to to from; it stays empty when the goal was
    // not reached. Neighbours in the result are bonded, which PlaceRing needs.
    for (int a = to; a >= 0 && parent[size_t(to)] != -2; a = parent[size_t(a)])
        path.push_back(a);
    return path;
}

// One smallest ring for every bond that closes a ring of the spanning tree.
std::vector<std::vector<int>> Layout::Rings() const {
    std::vector<std::vector<int>> rings;
    const size_t treeBonds = atoms_.size() - 1;
    for (size_t i = treeBonds; i < bonds_.size(); ++i) {
        std::vector<int> ring = Path(bonds_[i].a, bonds_[i].b, bonds_[i].a, bonds_[i].b);
        if (ring.size() >= 3) rings.push_back(ring);
    }
    return rings;
}

// Tries twelve directions 30 degrees apart and takes the one whose nearest placed bond is farthest
// away. Atom 0 starts with only 180 degrees taken and gets 0; with 0 taken as well the next is 90,
// and then 270.
double Layout::FreeDirection(int atom) const {
    const Atom& a = atoms_[size_t(atom)];
    std::vector<double> taken;
    if (atom == 0) taken.push_back(kPi); // the bond to the atom that carries the label
    for (int n : neighbours_[size_t(atom)])
        if (atoms_[size_t(n)].placed)
            taken.push_back(std::atan2(atoms_[size_t(n)].y - a.y, atoms_[size_t(n)].x - a.x));
    double best = 0, bestGap = -1;
    for (int step = 0; step < 12; ++step) {
        const double angle = step * kPi / 6;
        double gap = 10;
        for (double t : taken) {
            // The remainder brings the difference into half a turn either way, so 350 and 10
            // degrees count as 20 apart.
            double d = std::fabs(std::remainder(angle - t, 2 * kPi));
            gap = std::min(gap, d);
        }
        // The small margin keeps rounding from deciding between equal gaps, so the first direction
        // tried wins.
        if (gap > bestGap + 1e-9) bestGap = gap, best = angle;
    }
    return best;
}

// Puts the ring on a regular polygon whose sides have the bond length. For six atoms and a length
// of 20 the radius is also 20. A ring already complete is left as it is, so Run may call this
// again for each of its atoms.
void Layout::PlaceRing(const std::vector<int>& ring) {
    const size_t n = ring.size();
    std::vector<size_t> placed;
    for (size_t i = 0; i < n; ++i)
        if (atoms_[size_t(ring[i])].placed) placed.push_back(i);
    if (placed.size() == n) return;
    const double radius = length_ / (2 * std::sin(kPi / double(n)));
    double cx, cy, start;
    if (placed.size() >= 2) {
        // A fused ring: on the far side of the shared bond from the atoms already there.
        size_t i = placed[0], j = placed[1];
        // When the shared bond joins the two ends of the list, say indexes 0 and 5 of six, the
        // start becomes 5, so that (5 + 1) % 6 gives 0, its partner.
        if (placed.size() == 2 && j == n - 1 && i == 0) std::swap(i, j);
        const Atom& p = atoms_[size_t(ring[i])];
        const Atom& q = atoms_[size_t(ring[(i + 1) % n])];
        const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
        double nx = -(q.y - p.y), ny = q.x - p.x;
        const double norm = std::hypot(nx, ny);
        nx /= norm, ny /= norm;
        double sx = 0, sy = 0;
        int count = 0;
        // Sums where the placed neighbours of p lie, seen from the middle of the bond. The other
        // end of the bond adds nothing to the test below, as it lies at right angles to the
        // normal.
        for (int k : neighbours_[size_t(ring[i])])
            if (atoms_[size_t(k)].placed) sx += atoms_[size_t(k)].x - mx, sy += atoms_[size_t(k)].y - my, ++count;
        if (count && sx * nx + sy * ny > 0) nx = -nx, ny = -ny;
        const double apothem = radius * std::cos(kPi / double(n));
        cx = mx + nx * apothem, cy = my + ny * apothem;
        start = std::atan2(p.y - cy, p.x - cx);
        const double next = std::atan2(q.y - cy, q.x - cx);
        // Follows the turn from p to q, so that the remaining atoms go on round the same way.
        const double sign = std::remainder(next - start, 2 * kPi) > 0 ? 1 : -1;
        for (size_t k = 0; k < n; ++k) {
            Atom& a = atoms_[size_t(ring[(i + k) % n])];
            if (a.placed) continue;
            const double angle = start + sign * double(k) * 2 * kPi / double(n);
            a.x = cx + radius * std::cos(angle), a.y = cy + radius * std::sin(angle), a.placed = true;
        }
        return;
    }
    const size_t i = placed.empty() ? 0 : placed[0];
    Atom& entry = atoms_[size_t(ring[i])];
    entry.placed = true;
    // The centre goes in the freest direction, which turns the entry atom towards the bonds it
    // already has.
    const double direction = FreeDirection(ring[i]);
    cx = entry.x + radius * std::cos(direction), cy = entry.y + radius * std::sin(direction);
    // Seen from the centre, the entry atom lies the opposite way. For a six-ring at atom 0 with
    // length 20, the centre is (20, 0) and the next atom, at 240 degrees, lands near (10, -17).
    start = direction + kPi;
    for (size_t k = 1; k < n; ++k) {
        Atom& a = atoms_[size_t(ring[(i + k) % n])];
        const double angle = start + double(k) * 2 * kPi / double(n);
        a.x = cx + radius * std::cos(angle), a.y = cy + radius * std::sin(angle), a.placed = true;
    }
}

void Layout::PlaceChain(int atom) {
    for (int n : neighbours_[size_t(atom)]) {
        if (atoms_[size_t(n)].placed) continue;
        // Asked anew for each neighbour, because the one just placed has taken a direction.
        const double d = FreeDirection(atom);
        Atom& a = atoms_[size_t(n)];
        a.x = atoms_[size_t(atom)].x + length_ * std::cos(d);
        a.y = atoms_[size_t(atom)].y + length_ * std::sin(d);
        a.placed = true;
    }
}

void Layout::Run() {
    atoms_[0].placed = true;
    std::vector<int> queue{0};
    std::vector<bool> queued(atoms_.size(), false);
    queued[0] = true;
    for (size_t q = 0; q < queue.size(); ++q) {
        const int atom = queue[q];
        // Rings come before chains. Otherwise PlaceChain would put ring atoms down as ordinary
        // neighbours, and the polygon could not be drawn around them.
        for (const auto& ring : rings_)
            if (std::find(ring.begin(), ring.end(), atom) != ring.end()) PlaceRing(ring);
        PlaceChain(atom);
        // Looks at all atoms, since a ring also places some that are not neighbours of this one.
        // The queued flags let each atom in once, so the loop ends.
        for (size_t i = 0; i < atoms_.size(); ++i)
            if (atoms_[i].placed && !queued[i]) queued[i] = true, queue.push_back(int(i));
    }
}

// The carriage return is stripped too, so files with Windows line ends read the same.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

} // namespace

Nickname NicknameSource_Fragment(const std::string& name, const std::string& notation, double bondLength) {
    Reader reader(notation);
    reader.Read();
    // Has to come before the items are built: a count still at -1 would become a huge size in the
    // assign below.
    FillHydrogens(reader.atoms, reader.bonds);
    Layout(reader.atoms, reader.bonds, bondLength).Run();
    Nickname n;
    NicknameDefinition& d = n.definition;
    d.name = name;
    for (const Atom& a : reader.atoms) {
        NicknameItem item;
        item.element = a.element->number;
        // Places are rounded to whole units, so a drawn bond can differ slightly from bondLength.
        item.x = std::round(a.x);
        item.y = std::round(a.y);
        item.charge = static_cast<int8_t>(a.charge);
        LabelAtom hydrogen;
        hydrogen.atomicNumber = 1;
        hydrogen.symbol = "H";
        item.fragment.atoms.assign(size_t(a.hydrogens), hydrogen);
        d.items.push_back(item);
        n.nodeTypes.push_back(1);
    }
    for (const Bond& b : reader.bonds)
        d.links.push_back(NicknameLink{1, int16_t(b.a), int16_t(b.b), uint8_t(b.order)});
    d.attachmentCount = 1;
    return n;
}

// The first bad line ends the reading, and nothing is returned for the lines before it. Fields
// after the second are ignored.
std::vector<Nickname> NicknameSource_Read(const std::string& text, double bondLength) {
    std::vector<Nickname> out;
    std::istringstream lines(text);
    std::string line;
    // Skipped lines are counted as well, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        line = Trim(line);
        // Only the first character is tested, so a "#" inside a formula is still a triple bond.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, notation;
        fields >> name >> notation;
        try {
            if (notation.empty()) Fail("no fragment after the name");
            out.push_back(NicknameSource_Fragment(name, notation, bondLength));
        } catch (NicknameSourceError& e) {
            e.line = number;
            e.message = name + ": " + e.message;
            throw;
        }
    }
    return out;
}
