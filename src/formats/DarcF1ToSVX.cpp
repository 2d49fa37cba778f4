// F1File::ToSVX: the DARC-F1 model as an interchange document, built by
// F1SVXBuilder (page, object IDs, file-wide node list, coordinate frame).
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <optional>

#include "core/kvIsotopes.h"
#include "formats/DarcF1File.h"
#include "formats/FormatShared.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"

namespace {

// Interchange enumeration values used here.
constexpr int32_t kRadicalDoublet = 2;
constexpr int32_t kLabelLeft = 1;
constexpr int32_t kTopologyUnspecified = 0, kTopologyRing = 1, kTopologyChain = 2, kTopologyRingOrChain = 3;
constexpr int32_t kDisplaySolid = 0, kDisplayDash = 1, kDisplayWedgedHashBegin = 3, kDisplayWedgedHashEnd = 4,
                  kDisplayWedgeBegin = 6, kDisplayWedgeEnd = 7, kDisplayWavy = 8;
constexpr int32_t kGraphicSymbol = 7, kSymbolRacemic = 10;
// Orders are single bits, so a choice of orders is their bitwise or: single or double is 3.
constexpr int32_t kOrderSingle = 1, kDarcOrderDouble = 2, kOrderTriple = 4, kDarcOrderAromatic = 128;
// Two to the power 24: the charge sits in the top byte of a 32-bit value, which is why it is
// clamped to 127 either way before the multiplication.
constexpr int32_t kChargeUnit = 16777216;
// One point in fixed form with 16 fraction bits.
constexpr int32_t kPoint = 65536;

struct DarcOrderRow {
    int32_t code, order, display;
};

// Looked up by exact code. The two paired codes both become plain single bonds, so the pairing is
// not carried over.
const DarcOrderRow kOrders[] = {
    {F1Code::Single, kOrderSingle, kDisplaySolid},
    {F1Code::Any, SVXBond::kAnyOrder, kDisplaySolid},
    {F1Code::Aromatic, kDarcOrderAromatic, kDisplayDash},
    {F1Code::SingleOrAromatic, kOrderSingle | kDarcOrderAromatic, kDisplaySolid},
    {F1Code::Double, kDarcOrderDouble, kDisplaySolid},
    {F1Code::SingleOrDouble, kOrderSingle | kDarcOrderDouble, kDisplaySolid},
    {F1Code::DoubleOrAromatic, kDarcOrderDouble | kDarcOrderAromatic, kDisplaySolid},
    {F1Code::Triple, kOrderTriple, kDisplaySolid},
    {F1Code::AnyBits, SVXBond::kAnyOrder, kDisplaySolid},
    {F1Code::PairedFirst, kOrderSingle, kDisplaySolid},
    {F1Code::PairedSecond, kOrderSingle, kDisplaySolid},
};

// Single-bond displays by the stereo value; the first column applies when
// the bond's first atom is the begin node, the second when it is the end node.
struct StereoRow {
    int32_t value, atBegin, atEnd;
};

const StereoRow kStereo[] = {
    {F1Stereo::Wavy, kDisplayWavy, kDisplayWavy},
    {F1Stereo::Hashed, kDisplayWedgedHashBegin, kDisplayWedgedHashEnd},
    {F1Stereo::Wedged, kDisplayWedgeBegin, kDisplayWedgeEnd},
    {6, kDisplayWavy, kDisplayWavy}, // the outside system's wavy code
};

struct NameBit {
    int32_t bit;
    const char* name;
};

// The order of the rows is the order of the names in the label.
const NameBit kQualifiers[] = {
    {0x2000, "MON"}, {0x1000, "FU"},  {0x0400, "LO"},  {0x0200, "MID"}, {0x0100, "HI"},
    {0x0020, "UNS"}, {0x0010, "SAT"}, {0x0002, "BRA"}, {0x0001, "STR"},
};

struct TranslationRow {
    int32_t code, value;
};

const TranslationRow kTranslations[] = {{3, 2}, {30, 1}, {44, 3}}; // Narrow, Broad, Any; else Equal

int32_t ToFixed(double value)
{
    // Written as a negated comparison so that a value that is not a number also ends here instead
    // of reaching the cast, which would be undefined for it.
    if (!(value > -2147483647.0)) return -2147483647;
    if (value > 2147483647.0) return 2147483647;
    return static_cast<int32_t>(value);
}

int32_t DisplayOf(int32_t stereo)
{
    // Values from 8 up are the second atom's form: 32 is 8 times 4, a wedge with its narrow side
    // at the end node, and 4 itself is the same wedge seen from the begin node.
    const bool atEnd = stereo >= F1Stereo::SecondAtomFactor;
    const int32_t value = atEnd ? stereo / F1Stereo::SecondAtomFactor : stereo;
    for (const StereoRow& row : kStereo)
        if (row.value == value) return atEnd ? row.atEnd : row.atBegin;
    return kDisplaySolid;
}

std::string LabelledText(const F1Atom& atom)
{
    std::string text = atom.configurationPrefix == 1 ? "D-" : atom.configurationPrefix == 2 ? "DL-" : "";
    text += atom.symbolText;
    bool first = true;
    for (const NameBit& q : kQualifiers) {
        // Names are parted by semicolons, but the first follows the text directly: symbol "X" with
        // the bits 0x1001 gives "XFU;STR".
        if (!(atom.qualifiers & q.bit)) continue;
        if (!first) text += ';';
        text += q.name;
        first = false;
    }
    return text;
}

std::string IsotopeLabel(const F1Atom& atom)
{
    const int32_t d = atom.hydrogenIsotopes / 256, t = atom.hydrogenIsotopes % 256;
    // The hydrogen count includes deuterium and tritium, so they are taken off first. For carbon
    // with 4 hydrogens and the word 513, two D and one T, one H is left and the label is "CHD2T".
    // The floor of 0 covers a count smaller than its isotopes.
    const int32_t h = std::max(atom.hydrogenCount - d - t, 0);
    std::string text = Elements_GetByNumber(atom.element).Symbol();
    auto add = [&text](const char* symbol, int32_t count) {
        if (count <= 0) return;
        text += symbol;
        if (count > 1) text += std::to_string(count);
    };
    add("H", h);
    add("D", d);
    add("T", t);
    return text;
}

// The hydrogen count a neutral plain carbon has without being told; none
// when one of its bonds is of any order.
std::optional<double> ImpliedCarbonHydrogens(const F1Atom& atom)
{
    double sum = 0;
    for (const F1Bond& bond : atom.bonds) {
        if (bond.code == F1Code::AnyBits) return std::nullopt;
        if (bond.code == F1Code::Triple) sum += 3;
        else if (bond.code == F1Code::Double) sum += 2;
        else if (bond.code & 6) sum += 1.5;
        else sum += 1;
    }
    return 4 - sum;
}

} // namespace

// Serves one conversion. The document tree owns the objects made here, and the builder keeps plain
// pointers to them while it works. Atoms must be converted in file order, main structure first,
// because a node's place in m_nodes is its atom number less 1.
class F1SVXBuilder {
public:
    explicit F1SVXBuilder(const F1File& file) : m_file(file) {}
    std::unique_ptr<SVXDocument> Build();

private:
    // Maps file coordinates to the page: the left edge and the top become 0 and y is turned to run
    // downward. With scale 3, an atom 10 units right of minX lands at 30 points, 1966080 in fixed
    // form.
    struct Frame {
        double minX = 0, maxX = 0, minY = 0, maxY = 0, scale = 30.0;
        SVXPoint Map(double x, double y) const
        {
            return SVXPoint{ToFixed((x - minX) * scale * kPoint), ToFixed((maxY - y) * scale * kPoint)};
        }
    };
    // The list pointer leads into the file's own record, so the model must stay alive and
    // unchanged until the attachments are resolved.
    struct PendingAttachments {
        SVXNode* node;
        const std::vector<int32_t>* atoms;
    };

    uint32_t NextID() { return ++m_lastID; }
    void MakeFrame();
    void ConvertStructure(const F1Structure& s, SVXObject& parent);
    std::vector<int32_t> FragmentStarts(const F1Structure& s) const;
    std::vector<std::string> RatioLabels(const F1Structure& s) const;
    const F1VariableAttachment* VariableAttachmentOf(const F1Structure& s, const F1Atom& atom) const;
    SVXNode* ConvertAtom(const F1Structure& s, const F1Atom& atom, SVXFragment& fragment);
    void SetLabel(const F1Structure& s, const F1Atom& atom, SVXNode& node);
    void SetProperties(const F1Atom& atom, SVXNode& node) const;
    void ConvertBonds(const F1Structure& s, const F1Atom& atom, SVXFragment& fragment);
    SVXNode* NodeOf(int32_t number) const;
    void FinishFragment(SVXFragment* fragment) const;
    void ResolveAttachments() const;
    bool InRing(const F1Structure& s, const F1Bond& entry);

    using RingBonds = std::set<std::pair<int32_t, int32_t>>;
    // Keyed by the structure's address, which holds because the model is const during the
    // conversion.
    std::map<const F1Structure*, RingBonds> m_ringBonds; // filled on first need

    const F1File& m_file;
    SVXPage* m_page = nullptr;
    uint32_t m_lastID = 0;
    Frame m_frame;
    std::vector<SVXNode*> m_nodes; // by atom number - 1
    std::vector<SVXBond*> m_bonds;
    std::vector<PendingAttachments> m_pending;
};

std::unique_ptr<SVXDocument> F1SVXBuilder::Build()
{
    auto document = std::make_unique<SVXDocument>(0);
    m_page = static_cast<SVXPage*>(document->AddChild(std::make_unique<SVXPage>(0)));
    // G-group k takes the ID k + 1, so those IDs are set aside before any other is given out. With
    // three groups they are 2, 3 and 4, the counter starts at 5 and NextID first returns 6.
    m_lastID = uint32_t(m_file.groups.size()) + 2;
    // Needed before any atom is converted, since positions go through the frame.
    MakeFrame();
    ConvertStructure(m_file.main, *m_page);
    for (size_t k = 1; k <= m_file.groups.size(); ++k) {
        SVXObject* group = m_page->AddChild(std::make_unique<SVXNamedAlternativeGroup>(uint32_t(k + 1)));
        group->AddChild(std::make_unique<SVXText>(NextID(), "G" + std::to_string(k)));
        ConvertStructure(m_file.groups[k - 1], *group);
    }
    ResolveAttachments();
    return document;
}

// Scales the first usable bond of the main structure to 30 points, then takes the bounds over the
// main structure and the groups, so that they share one frame.
void F1SVXBuilder::MakeFrame()
{
    double length = 0;
    for (const F1Atom& atom : m_file.main.atoms) {
        for (const F1Bond& bond : atom.bonds) {
            if (bond.partner == 0) continue;
            const F1Atom& partner = m_file.main.AtomByNumber(bond.partner);
            const double d = std::hypot(atom.x - partner.x, atom.y - partner.y);
            // A zero length would make the scale infinite: it is passed over like 1.
            if (d != 1.0 && d > 0) {
                length = d;
                break;
            }
        }
        if (length > 0) break;
    }
    // Without a usable bond the scale stays 30, which suits bonds of length 1.
    if (length > 0) m_frame.scale = 30.0 / length;
    bool first = true;
    auto widen = [&](const F1Atom& atom) {
        if (first) {
            m_frame.minX = m_frame.maxX = atom.x;
            m_frame.minY = m_frame.maxY = atom.y;
            first = false;
        }
        m_frame.minX = std::min(m_frame.minX, atom.x);
        m_frame.maxX = std::max(m_frame.maxX, atom.x);
        m_frame.minY = std::min(m_frame.minY, atom.y);
        m_frame.maxY = std::max(m_frame.maxY, atom.y);
    };
    for (const F1Atom& atom : m_file.main.atoms)
        widen(atom);
    for (const F1Structure& group : m_file.groups)
        for (const F1Atom& atom : group.atoms)
            widen(atom);
    const double extent = std::max(m_frame.maxX - m_frame.minX, m_frame.maxY - m_frame.minY);
    // Fixed-point coordinates hold less than 32768 points, so a wide drawing is shrunk. With an
    // extent of 20000 and a bond of 10, the scale 3 would give 60000 points; it becomes 1.5 and
    // the drawing 30000 points wide.
    if (extent * m_frame.scale > 32767.0) m_frame.scale = 30000.0 / extent;
}

// Atom numbers that open a fragment; a variable attachment joins the
// fragments its listed atoms span.
std::vector<int32_t> F1SVXBuilder::FragmentStarts(const F1Structure& s) const
{
    std::vector<int32_t> starts;
    int32_t highest = 0;
    for (const F1Atom& atom : s.atoms) {
        // A fragment opens at an atom whose number is above every number met so far. With bonds
        // 1-2, 2-3 and 4-5 the starts are 1 and 4. An unbonded atom 2 between bonded atoms 1 and 3
        // does not open one, because 3 has already been met.
        if (atom.number > highest) starts.push_back(atom.number);
        highest = std::max(highest, atom.number);
        for (const F1Bond& bond : atom.bonds)
            highest = std::max({highest, bond.atom, bond.partner});
        for (const F1VariableAttachment& record : m_file.variableAttachments) {
            if (record.structureIndex != s.index || record.atom != atom.number) continue;
            // Starts after a listed atom are dropped, which joins their fragments to the one
            // before. With starts 1, 4 and 6, a record at atom 6 that lists atom 2 removes 6 and
            // then 4. The first start always stays.
            for (int32_t listed : record.atoms)
                while (starts.size() > 1 && listed < starts.back())
                    starts.pop_back();
        }
    }
    return starts;
}

std::vector<std::string> F1SVXBuilder::RatioLabels(const F1Structure& s) const
{
    int32_t least = 999;
    for (int32_t value : s.ratios)
        least = std::min(least, value);
    std::vector<std::string> labels;
    // The least ratio gets no text: 1 and 2 give an empty label and "2/1". Equal ratios therefore
    // show nothing.
    for (int32_t value : s.ratios)
        labels.push_back(value == least ? std::string()
                                        : std::to_string(value) + "/" + std::to_string(least));
    return labels;
}

const F1VariableAttachment* F1SVXBuilder::VariableAttachmentOf(const F1Structure& s, const F1Atom& atom) const
{
    for (const F1VariableAttachment& record : m_file.variableAttachments)
        if (record.structureIndex == s.index && record.atom == atom.number) return &record;
    return nullptr;
}

void F1SVXBuilder::ConvertStructure(const F1Structure& s, SVXObject& parent)
{
    const std::vector<int32_t> starts = FragmentStarts(s);
    // Only the main structure has ratios; the address comparison tells it from the groups. Labels
    // go to the fragments in order.
    const std::vector<std::string> labels = &s == &m_file.main ? RatioLabels(s) : std::vector<std::string>();
    size_t nextLabel = 0;
    SVXFragment* fragment = nullptr;
    for (const F1Atom& atom : s.atoms) {
        if (!fragment || std::find(starts.begin(), starts.end(), atom.number) != starts.end()) {
            FinishFragment(fragment);
            fragment = static_cast<SVXFragment*>(parent.AddChild(std::make_unique<SVXFragment>(NextID())));
            // The index moves on even when the label is empty, so each fragment uses up one ratio;
            // the text below is therefore at nextLabel - 1.
            if (nextLabel < labels.size() && !labels[nextLabel++].empty()) {
                const SVXPoint p = m_frame.Map(atom.x, atom.y);
                SVXObject* text = fragment->AddChild(std::make_unique<SVXText>(NextID(), labels[nextLabel - 1]));
                // 15 points to the left of the fragment's first atom and 15 below it, as y runs
                // downward.
                static_cast<SVXText*>(text)->SetPosition(p.x - 15 * kPoint, p.y + 15 * kPoint);
            }
        }
        // The node must exist before its bonds, which look it up by number.
        ConvertAtom(s, atom, *fragment);
        ConvertBonds(s, atom, *fragment);
    }
    FinishFragment(fragment);
    // A structure without atoms has no fragment to hold the symbol and so gets none. Otherwise it
    // goes into the last fragment, at the top right corner of the shared frame.
    if (s.racemic && fragment) {
        auto symbol = std::make_unique<SVXGraphic>(NextID());
        symbol->GraphicType = kGraphicSymbol;
        symbol->SymbolType = kSymbolRacemic;
        const SVXPoint corner = m_frame.Map(m_frame.maxX, m_frame.maxY);
        symbol->SetBounds(SVXRect{corner.y, corner.x, corner.y, corner.x});
        fragment->AddChild(std::move(symbol));
    }
}

void F1SVXBuilder::FinishFragment(SVXFragment* fragment) const
{
    // An order among fewer than two connections says nothing, so it is dropped. The null test lets
    // the caller use this before the first fragment exists.
    if (fragment && fragment->ConnectionOrder.size() < 2) fragment->ConnectionOrder.clear();
}

SVXNode* F1SVXBuilder::ConvertAtom(const F1Structure& s, const F1Atom& atom, SVXFragment& fragment)
{
    SVXNode* node = static_cast<SVXNode*>(fragment.AddChild(std::make_unique<SVXNode>(NextID())));
    // Exactly one entry is added for each atom; NodeOf and the attachment lists depend on that.
    m_nodes.push_back(node);
    const SVXPoint p = m_frame.Map(atom.x, atom.y);
    node->SetPosition(p.x, p.y);
    node->Element = int16_t(atom.element);
    // A variable attachment point gets no label. Its atoms may lie further on in the file, so the
    // list is only noted here.
    if (const F1VariableAttachment* record = VariableAttachmentOf(s, atom)) {
        node->NodeType = SVXNodeType::VariableAttachment;
        m_pending.push_back(PendingAttachments{node, &record->atoms});
    } else {
        SetLabel(s, atom, *node);
    }
    SetProperties(atom, *node);
    return node;
}

void F1SVXBuilder::SetLabel(const F1Structure& s, const F1Atom& atom, SVXNode& node)
{
    if (atom.element != 0) {
        node.NodeType = SVXNodeType::Element;
        std::string text = atom.symbolText;
        // A text already set, such as "CH4" from the clean-up, goes before the isotope label. An
        // element with neither gets no text object.
        if (atom.hydrogenIsotopes != 0 && text.empty()) text = IsotopeLabel(atom);
        if (!text.empty()) node.AddChild(std::make_unique<SVXText>(NextID(), text));
        return;
    }
    node.AddChild(std::make_unique<SVXText>(NextID(), LabelledText(atom)));
    node.SetDetail(&SVXNodeDetails::LabelDisplay, kLabelLeft);
    // A pseudo-atom "Gk" stands for G-group k, whose group object has the ID k + 1.
    const std::string& text = atom.symbolText;
    // At most two digits pass, so the conversion to a number cannot fail or overflow. "G0", or a
    // number beyond the last group, fails the range test and is treated like any other label.
    if (text.size() >= 2 && text.size() <= 3 && text[0] == 'G' &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int32_t k = std::stoi(text.substr(1));
        if (k >= 1 && k <= int32_t(m_file.groups.size())) {
            node.NodeType = SVXNodeType::NamedAlternativeGroup;
            node.SetDetail(&SVXNodeDetails::AltGroupID, k + 1);
            return;
        }
    }
    for (const F1GroupAttachment& record : m_file.groupAttachments)
        if (record.userIndex == s.index && record.userAtom == atom.number) {
            node.NodeType = SVXNodeType::NamedAlternativeGroup;
            node.SetDetail(&SVXNodeDetails::AltGroupID, s.index);
            return;
        }
    node.NodeType = atom.qualifiers != 0 ? SVXNodeType::GenericNickname : SVXNodeType::Unspecified;
}

void F1SVXBuilder::SetProperties(const F1Atom& atom, SVXNode& node) const
{
    node.Charge = std::clamp(atom.charge, -127, 127) * kChargeUnit;
    // Any positive radical value becomes a doublet; the number itself is not kept.
    if (atom.radical > 0) node.SetDetail(&SVXNodeDetails::Radical, kRadicalDoublet);
    node.SetDetail(&SVXNodeDetails::Isotope, int16_t(atom.isotopeMass));
    if (atom.freeSites > 0) {
        node.SetDetail(&SVXNodeDetails::SubstituentKind, SVXProp::FreeSites);
        // The count is stored in 8 bits, hence the limit of 127.
        node.SetDetail(&SVXNodeDetails::SubstituentCount, int8_t(std::min(atom.freeSites, 127)));
    }
    for (const TranslationRow& row : kTranslations)
        if (row.code == atom.translation) node.SetDetail(&SVXNodeDetails::Translation, row.value);
    // A count of 0 is taken as not given, so the node's hydrogen count is left alone.
    if (atom.hydrogenCount == 0) return;
    const bool plainCarbon = atom.element == 6 && atom.charge == 0 && atom.radical == 0 && atom.isotopeMass == 0;
    if (!plainCarbon) {
        node.NumHydrogens = int16_t(std::clamp(atom.hydrogenCount, -1, 32767));
        return;
    }
    const std::optional<double> implied = ImpliedCarbonHydrogens(atom);
    // The count is written only if it differs from what the bonds imply. A carbon with two single
    // bonds implies 2: a count of 2 is left out, a count of 1 is stored. With a bond of any order
    // nothing is implied and nothing is stored.
    if (implied && *implied != atom.hydrogenCount)
        node.NumHydrogens = int16_t(std::clamp(atom.hydrogenCount, -1, 32767));
}

SVXNode* F1SVXBuilder::NodeOf(int32_t number) const
{
    // Only nodes made so far can be found, so a bond must not ask for an atom that comes later.
    if (number < 1 || number > int32_t(m_nodes.size()))
        throw ffBinaryError("Atom number in bond record is out of range.");
    return m_nodes[size_t(number - 1)];
}

void F1SVXBuilder::ConvertBonds(const F1Structure& s, const F1Atom& atom, SVXFragment& fragment)
{
    for (const F1Bond& entry : atom.bonds) {
        // Each bond is stored at both atoms but made once, from the atom with the higher number,
        // when both nodes exist. Atom 5 with partners 3 and 7 makes the bond to 3 now; the bond to
        // 7 waits for atom 7. External connections, partner 0, have no second entry and are made
        // at once.
        if (entry.partner != 0 && entry.partner >= atom.number) continue;
        SVXNode* self = NodeOf(atom.number);
        SVXNode* begin = self;
        SVXNode* end = nullptr;
        if (entry.partner != 0) {
            end = NodeOf(entry.partner);
        } else {
            // The connection point is an extra node without an atom number. It stays out of
            // m_nodes, where it would shift the numbers of the atoms after it.
            begin = static_cast<SVXNode*>(fragment.AddChild(std::make_unique<SVXNode>(NextID())));
            begin->NodeType = SVXNodeType::ExternalConnectionPoint;
            end = self;
        }
        SVXBond* bond = static_cast<SVXBond*>(fragment.AddChild(std::make_unique<SVXBond>(NextID())));
        bond->Connect(begin, end);
        m_bonds.push_back(bond);
        // The fallback for a code without a row in the table, which then also gets no display from
        // it.
        bond->Order = kOrderSingle;
        for (const DarcOrderRow& row : kOrders)
            if (row.code == entry.code) {
                bond->Order = row.order;
                bond->SetDetail(&SVXBondDetails::Display, row.display);
            }
        // The stereo value replaces the table's display for pure single bonds only. The atom
        // holding the entry is the begin node here, as the columns of kStereo expect.
        if (bond->Order == kOrderSingle && entry.partner != 0)
            bond->SetDetail(&SVXBondDetails::Display, DisplayOf(entry.stereo));
        if (entry.connectionIndex >= 1) {
            std::vector<int32_t>& order = fragment.ConnectionOrder;
            // Connections may come in any order, and gaps hold 0 until filled: if index 2 comes
            // first, the list is 0 followed by that point's ID.
            if (order.size() < size_t(entry.connectionIndex)) order.resize(size_t(entry.connectionIndex), 0);
            const SVXNode* point = begin->NodeType == SVXNodeType::ExternalConnectionPoint ? begin : end;
            order[size_t(entry.connectionIndex - 1)] = int32_t(point->GetObjectID());
        }
        switch (entry.topology) {
        case 0:
            bond->SetDetail(&SVXBondDetails::Topology, kTopologyRingOrChain);
            break;
        case 1:
            // A topology is stored only if it contradicts the drawn structure. A chain demand on a
            // bond outside any ring adds nothing and is left unspecified; on a ring bond it is
            // kept. The ring case below is the mirror image.
            bond->SetDetail(&SVXBondDetails::Topology,
                            InRing(s, entry) ? kTopologyChain : kTopologyUnspecified);
            break;
        case 2:
            bond->SetDetail(&SVXBondDetails::Topology,
                            InRing(s, entry) ? kTopologyUnspecified : kTopologyRing);
            break;
        default:
            bond->SetDetail(&SVXBondDetails::Topology, kTopologyUnspecified);
            break;
        }
    }
}

namespace {

// The bonds of a structure that lie on a ring (those that are not bridges),
// found in one depth-first walk instead of one search a bond.
std::set<std::pair<int32_t, int32_t>> FindRingBonds(const F1Structure& s)
{
    const size_t n = s.atoms.size();
    std::vector<std::vector<size_t>> next(n);
    std::set<std::pair<size_t, size_t>> edges;
    for (size_t i = 0; i < n; ++i)
        for (const F1Bond& bond : s.atoms[i].bonds) {
            if (bond.atom <= 0 || bond.partner <= 0 || bond.partner == s.atoms[i].number) continue;
            // Turns the file-wide number into an index in this structure; the wide type keeps the
            // subtraction from overflowing. Partners outside the structure are passed over.
            const int64_t j = int64_t(bond.partner) - s.atomOffset - 1;
            if (j < 0 || j >= int64_t(n)) continue;
            // The pair is ordered, so the entries at both atoms count as one edge. Without this a
            // bond would look like a ring of two atoms.
            if (edges.insert({std::min(i, size_t(j)), std::max(i, size_t(j))}).second) {
                next[i].push_back(size_t(j));
                next[size_t(j)].push_back(i);
            }
        }
    // order is the turn in which an atom was first visited, -1 for not yet; low is the earliest
    // turn that can be reached from it or from the atoms below it without going back over the edge
    // it came by.
    std::vector<int32_t> order(n, -1), low(n, 0);
    std::set<std::pair<size_t, size_t>> bridges;
    int32_t counter = 0;
    for (size_t root = 0; root < n; ++root) {
        if (order[root] >= 0) continue;
        struct Frame { size_t v, parent, edge; };
        // The explicit stack takes the place of recursion, so a long chain cannot exhaust the call
        // stack. The parent n, which is no valid index, marks a root.
        std::vector<Frame> stack{{root, n, 0}};
        order[root] = low[root] = counter++;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.edge < next[f.v].size()) {
                const size_t w = next[f.v][f.edge++];
                // The way back to the parent is the edge just walked and proves no ring.
                if (w == f.parent) continue;
                if (order[w] >= 0) {
                    low[f.v] = std::min(low[f.v], order[w]);
                } else {
                    order[w] = low[w] = counter++;
                    // This may move the stack's storage and leave f dangling, so f must not be
                    // used after it in this round.
                    stack.push_back({w, f.v, 0});
                }
                continue;
            }
            // Copied before the pop destroys the entry that f refers to.
            const Frame done = f;
            stack.pop_back();
            if (done.parent == n) continue;
            low[done.parent] = std::min(low[done.parent], low[done.v]);
            // Nothing below the atom reaches its parent or anything earlier, so the edge is a
            // bridge. In a triangle 0-1-2 with a tail 2-3, atom 3 has low 3 > order 2 and the tail
            // is a bridge, while atom 2 has low 0 and edge 1-2 stays on the ring.
            if (low[done.v] > order[done.parent])
                bridges.insert({std::min(done.v, done.parent), std::max(done.v, done.parent)});
        }
    }
    std::set<std::pair<int32_t, int32_t>> rings;
    // Numbers rise with the index, so the smaller one stays first, as the lookup in InRing
    // expects.
    for (const auto& [a, b] : edges)
        if (!bridges.count({a, b})) rings.insert({s.atoms[a].number, s.atoms[b].number});
    return rings;
}

} // namespace

bool F1SVXBuilder::InRing(const F1Structure& s, const F1Bond& entry)
{
    auto found = m_ringBonds.find(&s);
    // The walk is done once for each structure, and only if some bond asks for a chain or ring
    // topology. An external connection has partner 0, is never in the set and so counts as outside
    // a ring.
    if (found == m_ringBonds.end()) found = m_ringBonds.emplace(&s, FindRingBonds(s)).first;
    return found->second.count({std::min(entry.atom, entry.partner), std::max(entry.atom, entry.partner)}) > 0;
}

// Variable attachments name atoms anywhere in the file; they are resolved
// once every node exists.
void F1SVXBuilder::ResolveAttachments() const
{
    for (const PendingAttachments& pending : m_pending)
        for (int32_t number : *pending.atoms) {
            // Checked against the nodes of the whole file, so a record may name atoms of another
            // structure. One bad number throws and ends the conversion.
            if (number < 1 || number > int32_t(m_nodes.size()))
                throw ffBinaryError("Atom number in variable attachment record is out of range.");
            pending.node->MutableDetails().Attachments.push_back(
                int32_t(m_nodes[size_t(number - 1)]->GetObjectID()));
        }
}

std::unique_ptr<SVXDocument> F1File::ToSVX() const
{
    // The builder lives only for this call. If it throws, the partly built document is released
    // with it and the caller gets nothing.
    F1SVXBuilder builder(*this);
    return builder.Build();
}
