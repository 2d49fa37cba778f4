/*
 * Builds interchange documents from molfile, R-group and reaction models. The two free functions
 * at the end make a document with one page and drive a MolfileToSVX, whose ConvertTable turns a
 * connection table into a fragment: R-groups first, then S-groups, then the remaining atoms and
 * bonds. A TableContext carries the state of one table, above all the node and bond made for each
 * atom and bond number, so that a later step skips what an earlier one converted. Object IDs come
 * from one counter per conversion, and the reaction code relies on the order in which they are
 * drawn.
 */
#include "formats/MolfileToSVX.h"

#include "formats/AromaticKekule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/kvIsotopes.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXObjectTag.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXText.h"

namespace {

constexpr int32_t kGraphicBracket = 6;
constexpr int32_t kMolfileGraphicSymbol = 7;
constexpr int32_t kSymbolAbsolute = 11;
constexpr int32_t kBracketSquare = 3;
constexpr int32_t kBracketRound = 5;
constexpr int32_t kFaceSubscript = 32;
constexpr int32_t kFaceSuperscript = 64;
// Interchange units per molfile unit: a bond of length 1.5 becomes 45 units long. FrameOf lowers
// the scale for tables too large for it.
constexpr double kScale = 30.0;
// Largest whole number that fits the 16.16 fixed-point positions made by Frame::Map.
constexpr double kMaxExtent = 32767.0;

struct IntPair {
    int32_t from, to;
};

// Linear search in which the first match wins. A value missing from the table gives the caller's
// default, so an unknown file code is never an error here.
int32_t Lookup(const IntPair* table, size_t count, int32_t from, int32_t otherwise)
{
    for (size_t i = 0; i < count; ++i)
        if (table[i].from == from) return table[i].to;
    return otherwise;
}

template <size_t N> int32_t Lookup(const IntPair (&table)[N], int32_t from, int32_t otherwise)
{
    return Lookup(table, N, from, otherwise);
}

const IntPair kRingBondCounts[] = {{2, 2}, {3, 3}, {4, 4}, {-2, 1}, {-1, 0}};
const IntPair kReactingCentres[] = {
    {1, 1}, {2, 6}, {4, 2}, {5, 2}, {8, 3}, {9, 3}, {12, 4}, {13, 4}, {15, 5}, {-1, 5},
};
// The target orders are bit flags: 1 single, 2 double, 4 triple, 128 aromatic. Query types combine
// them, so type 5 (single or double) becomes 1 + 2 = 3 and type 6 (single or aromatic) becomes 128
// + 1 = 129.
const IntPair kBondOrders[] = {
    {1, 1}, {2, 2}, {3, 4}, {4, 128}, {5, 3}, {6, 129}, {7, 130}, {8, SVXBond::kAnyOrder},
};
const IntPair kSingleDisplays[] = {{1, 6}, {4, 8}, {6, 3}};
// kSgCOP is absent because ConvertBrackets picks its usage by subtype from kCopolymerUsages.
const IntPair kBracketUsages[] = {
    {kSgSRU, 3},  {kSgMON, 4},  {kSgMER, 5},  {kSgCRO, 10}, {kSgMOD, 12}, {kSgGRA, 11},
    {kSgCOM, 13}, {kSgMIX, 14}, {kSgFOR, 15}, {kSgANY, 18}, {kSgGEN, 17}, {kSgMUL, 16},
};
const IntPair kCopolymerUsages[] = {{kSstCOP, 6}, {kSstALT, 7}, {kSstRAN, 8}, {kSstBLO, 9}};
// Codes 0 and 1 trade places: the model has 0 for head-to-head and 1 for head-to-tail, so copying
// the number would swap the two patterns.
const IntPair kRepeatPatterns[] = {{0, 1}, {1, 0}, {2, 2}};

// Truncates toward zero and saturates at plus or minus 2147483647, since casting a double outside
// the int32_t range is undefined.
int32_t MolfileToFixed(double value)
{
    // The negated comparison also catches NaN, which fails every ordered comparison and must not
    // reach the cast.
    if (!(value > -2147483647.0)) return -2147483647;
    if (value > 2147483647.0) return 2147483647;
    return static_cast<int32_t>(value);
}

// The label with its "\s", "\S" and "\n" escapes removed and turned into
// subscript, superscript and plain style runs.
SVXString StyledLabel(const std::string& label)
{
    SVXString result;
    bool subscript = false, superscript = false;
    for (size_t i = 0; i < label.size(); ++i) {
        const char next = i + 1 < label.size() ? label[i + 1] : '\0';
        // A backslash before any other character, or at the very end of the label, is ordinary
        // text and is copied.
        if (label[i] != '\\' || (next != 's' && next != 'S' && next != 'n')) {
            result.str += label[i];
            continue;
        }
        uint16_t face = 0;
        if (next == 's') {
            subscript = !subscript;
            face = subscript ? kFaceSubscript : 0;
        } else if (next == 'S') {
            superscript = !superscript;
            face = superscript ? kFaceSuperscript : 0;
        } else {
            subscript = superscript = false;
        }
        const uint16_t start = static_cast<uint16_t>(result.str.size());
        // Text ahead of the first escape needs a run of its own. "H\s2\n" gives the text H2 with a
        // default run, a run from 1 with face 32 and a run from 2 with face 0.
        if (result.runs.empty() && start != 0) result.runs.push_back(SVXStyleRun{});
        SVXStyleRun run;
        run.start = start;
        run.face = face;
        result.runs.push_back(run);
        ++i;
    }
    return result;
}

SVXText* AddText(SVXObject& parent, uint32_t id, const std::string& text)
{
    return static_cast<SVXText*>(parent.AddChild(std::make_unique<SVXText>(id, text)));
}

double SquaredDistance(double x1, double y1, double x2, double y2)
{
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

// The smaller squared distance from (x, y) to the two atoms of a bond.
double NearestEndSquared(const MDLConnTab& table, int32_t bond, double x, double y)
{
    const MDLBond& b = table.Bond(bond);
    const MDLAtom& a1 = table.Atom(b.atom1);
    const MDLAtom& a2 = table.Atom(b.atom2);
    return std::min(SquaredDistance(x, y, a1.x, a1.y), SquaredDistance(x, y, a2.x, a2.y));
}

// Needs three corresponding bonds and exactly two brackets (eight coordinates); otherwise the
// answer is false. The first two bonds are measured from the first point of the first bracket, the
// third from the last point of the second. The group counts as flipped when the third distance is
// closer to the second than to the first: squared distances 4, 1 and 1 compare 3 > 0, so true.
bool FlipTest(const MDLConnTab& table, const MDLSGroup& group)
{
    const int32_t* c = group.correspondence;
    if (c[0] == 0 || c[1] == 0 || c[2] == 0 || group.displayCoords.size() != 8) return false;
    const std::vector<double>& d = group.displayCoords;
    const double d1 = NearestEndSquared(table, c[0], d[0], d[1]);
    const double d2 = NearestEndSquared(table, c[1], d[0], d[1]);
    const double d3 = NearestEndSquared(table, c[2], d[6], d[7]);
    return std::fabs(d1 - d3) > std::fabs(d2 - d3);
}

bool Contains(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// ConvertTable knows its table only as an MDLConnTab; this call hands the conversion the
// MDLMolFile, and with it the R-groups.
void MDLMolFile::ConvertRGroups(MolfileToSVX& conversion) const
{
    conversion.ConvertRGroupsOf(*this);
}

// Moves the left edge to 0 and flips y, because molfile y grows upward and page y downward, then
// scales to 16.16 fixed point. With minX 1 and scale 30, x 2.5 becomes 45 units, stored as 45 *
// 65536 = 2949120.
SVXPoint MolfileToSVX::Frame::Map(double x, double y) const
{
    return SVXPoint{MolfileToFixed((x - minX) * scale * 65536.0), MolfileToFixed((maxY - y) * scale * 65536.0)};
}

// The bounding box of the atoms. An empty table keeps the default frame, with bounds of 0 and
// scale 30.
MolfileToSVX::Frame MolfileToSVX::FrameOf(const MDLConnTab& table)
{
    Frame frame;
    if (table.atoms.empty()) return frame;
    frame.minX = frame.maxX = table.atoms[0].x;
    frame.minY = frame.maxY = table.atoms[0].y;
    for (const MDLAtom& atom : table.atoms) {
        frame.minX = std::min(frame.minX, atom.x);
        frame.maxX = std::max(frame.maxX, atom.x);
        frame.minY = std::min(frame.minY, atom.y);
        frame.maxY = std::max(frame.maxY, atom.y);
    }
    const double extent = std::max(frame.maxX - frame.minX, frame.maxY - frame.minY);
    // At scale 30 an extent above about 1092 would leave the fixed-point range. The scale is then
    // chosen to make the longer side 30000 units: an extent of 2000 gives 15.
    if (extent * kScale > kMaxExtent) frame.scale = 30000.0 / extent;
    return frame;
}

void MolfileToSVX::ConvertMolfile(const MDLMolFile& molfile)
{
    // R-group numbers belong to one molfile. A reaction converts several with the same object, and
    // old entries would tie an atom to another member's group.
    m_rgroups.clear();
    TableContext context;
    ConvertTable(context, molfile, m_page, true);
}

// The order of steps matters. R-groups come first so that R atoms can find their group's ID.
// S-groups come before the plain loops so that a superatom's atoms and bonds land in its inner
// fragment. Bonds come last because they need the nodes of both ends. R-group members pass root as
// false and get neither a bond ordering nor the chiral mark.
void MolfileToSVX::ConvertTable(TableContext& c, const MDLConnTab& table, SVXObject& parent, bool root)
{
    c.table = &table;
    // The fragment must draw the first ID of the table: Rxnfile_MakeSVXDocument notes PeekNextID
    // before the conversion and lists that number as the reactant or product.
    c.fragment = static_cast<SVXFragment*>(parent.AddChild(std::make_unique<SVXFragment>(NextID())));
    c.frame = FrameOf(table);
    c.nodes.assign(table.atoms.size(), nullptr);
    c.bonds.assign(table.bonds.size(), nullptr);
    c.aromaticHydrogen = MDL_KekuleForm(table).hydrogenAtom;
    table.ConvertRGroups(*this);
    for (const MDLSGroup& group : table.sgroups)
        ConvertSGroup(c, group);
    for (int32_t i = 1; i <= int32_t(table.atoms.size()); ++i)
        ConvertAtom(c, i);
    for (int32_t i = 1; i <= int32_t(table.bonds.size()); ++i)
        ConvertBond(c, i);
    if (!root) return;
    // The member atoms of a superatom share one node, which therefore turns up here repeatedly;
    // the test for an empty ordering keeps its bonds from being listed again.
    for (SVXNode* node : c.nodes)
        if (node && node->NodeType == SVXNodeType::Fragment && node->bonds.size() > 1 &&
            node->Details().BondOrdering.empty())
            for (const SVXBond* bond : node->bonds)
                node->MutableDetails().BondOrdering.push_back(int32_t(bond->GetObjectID()));
    if (table.chiral) {
        auto symbol = std::make_unique<SVXGraphic>(NextID());
        symbol->GraphicType = kMolfileGraphicSymbol;
        symbol->SymbolType = kSymbolAbsolute;
        // The top right corner of the drawing. The symbol's bounds are a rectangle of no size at
        // that point.
        const SVXPoint corner = c.frame.Map(c.frame.maxX, c.frame.maxY);
        symbol->SetBounds(SVXRect{corner.y, corner.x, corner.y, corner.x});
        c.fragment->AddChild(std::move(symbol));
    }
}

// Adds the node to c.fragment, which is a superatom's inner fragment while ConvertSuperatom runs.
// Atom numbers count from 1, the node list from 0; an atom that already has a node is left alone.
void MolfileToSVX::ConvertAtom(TableContext& c, int32_t number)
{
    if (!c.table->ValidAtom(number) || c.nodes[size_t(number - 1)]) return;
    const MDLAtom& atom = c.table->Atom(number);
    SVXNode* node = static_cast<SVXNode*>(c.fragment->AddChild(std::make_unique<SVXNode>(NextID())));
    c.nodes[size_t(number - 1)] = node;
    if (atom.mappingNumber != 0 && m_collector)
        (*m_collector)[atom.mappingNumber].push_back(int32_t(node->GetObjectID()));
    const SVXPoint position = c.frame.Map(atom.x, atom.y);
    node->SetPosition(position.x, position.y);
    if (atom.rgroupNumber != 0) {
        // An R atom whose number matches no R-group gets no AltGroupID but still receives its
        // label, such as R3.
        for (const auto& [fileNumber, group] : m_rgroups)
            if (fileNumber == atom.rgroupNumber) {
                node->SetDetail(&SVXNodeDetails::AltGroupID, int32_t(group->GetObjectID()));
                break;
            }
        AddText(*node, NextID(), "R" + std::to_string(atom.rgroupNumber));
        return;
    }
    SetAtomProperties(c, *node, atom);
}

namespace {

// The valence field states the atom's whole valence, so its hydrogens are
// exact: the valence less the orders of its bonds (15 stands for valence 0);
// bonds of aromatic or query types leave the count unstated. Without a
// valence, a query hydrogen count of H0 states that the atom has none.
void SetStatedHydrogens(const MDLConnTab& table, int32_t number, SVXNode& node, const MDLAtom& atom)
{
    // Valence 4 with one single and one double bond gives 4 - 3 = 1 hydrogen. Bonds that add up to
    // more than the valence give 0, not a negative count.
    if (atom.valence >= 1 && atom.valence <= 15) {
        int32_t sum = 0;
        for (const MDLBond& bond : table.bonds) {
            if (bond.atom1 != number && bond.atom2 != number) continue;
            if (bond.type < 1 || bond.type > 3) return;
            sum += bond.type;
        }
        const int32_t valence = atom.valence == 15 ? 0 : atom.valence;
        node.NumHydrogens = int16_t(std::clamp(valence - sum, 0, 15));
    } else if (atom.hydrogenCount == 0) {
        node.NumHydrogens = 0;
    }
}

} // namespace

// The atom must be the element inside c.table->atoms and not a copy, because its number is worked
// out from its address in that vector.
void MolfileToSVX::SetAtomProperties(TableContext& c, SVXNode& node, const MDLAtom& atom)
{
    // The charge occupies the top byte, so +1 is stored as 16777216. The clamp keeps the product
    // inside int32_t, which 128 * 16777216 would exceed.
    node.Charge = std::clamp(atom.charge, -127, 127) * 16777216;
    node.NodeType = SVXNodeType::Element;
    char matched = 0;
    node.Element =
        int16_t(Elements_LookupSymbol(atom.symbol.c_str(), int(atom.symbol.size()), &matched, true));
    // An alias is the label only if the lookup consumed the whole symbol; after a partial match
    // the symbol replaces it. A symbol that gives element 0, with neither list nor alias, is shown
    // as text too. A plain element ends with an empty label and gets no text object.
    std::string label = atom.alias;
    if (size_t(matched) != atom.symbol.size()) label = atom.symbol;
    if (node.Element == 0 && atom.atomList.empty() && atom.alias.empty()) label = atom.symbol;
    node.SetDetail(&SVXNodeDetails::Radical, atom.radical);
    node.SetDetail(&SVXNodeDetails::Isotope, int16_t(atom.massNumber));
    node.SetDetail(&SVXNodeDetails::AtomNumber, atom.value);
    node.SetDetail(&SVXNodeDetails::SubstituentCount, int8_t(atom.substitutionCount));
    node.SetDetail(&SVXNodeDetails::RingBondCount, Lookup(kRingBondCounts, atom.ringBondCount, -1));
    node.SetDetail(&SVXNodeDetails::UnsaturatedBonds, atom.unsaturated ? 2 : 0);
    node.SetDetail(&SVXNodeDetails::RxnStereo, atom.inversionRetention);
    node.SetDetail(&SVXNodeDetails::ImplicitHydrogens, atom.h0Designator);
    node.SetDetail(&SVXNodeDetails::RxnChange, atom.exactChange);
    node.SetDetail(&SVXNodeDetails::LinkCountHigh, int16_t(atom.linkRepeat));
    // An atom list, handled further down, replaces this node type.
    if (atom.linkRepeat > 1) node.NodeType = SVXNodeType::LinkNode;
    if (node.Element > 0 && atom.atomList.empty())
        SetStatedHydrogens(*c.table, int32_t(&atom - c.table->atoms.data()) + 1, node, atom);
    // A nitrogen of two aromatic bonds that the ring system needs without a double bond
    // (indole's) carries a hydrogen, which the file cannot state.
    const size_t index = size_t(&atom - c.table->atoms.data());
    // Counts set by SetStatedHydrogens are 0 or more, so a count stated in the file takes
    // precedence over the ring analysis.
    if (node.NumHydrogens < 0 && index < c.aromaticHydrogen.size() && c.aromaticHydrogen[index])
        node.NumHydrogens = 1;
    if (!label.empty()) {
        SVXText* text = AddText(node, NextID(), std::string());
        text->Text = StyledLabel(label);
    }
    if (!atom.atomList.empty()) {
        node.NodeType = SVXNodeType::ElementList;
        node.SetDetail(&SVXNodeDetails::ElementListExcludes, atom.listExcludes);
        for (int32_t element : atom.atomList)
            node.MutableDetails().ElementList.push_back(int16_t(element));
        node.SetDetail(&SVXNodeDetails::LabelDisplay, 1);
    }
    // Neighbours not converted yet (or not in the table) are left out.
    for (int32_t neighbour : {atom.orderNeighbour1, atom.orderNeighbour2}) {
        // The second neighbour is not looked at when the first is absent.
        if (neighbour <= 0) break;
        if (c.table->ValidAtom(neighbour) && c.nodes[size_t(neighbour - 1)])
            c.fragment->ConnectionOrder.push_back(int32_t(c.nodes[size_t(neighbour - 1)]->GetObjectID()));
    }
}

SVXBond* MolfileToSVX::AddBond(SVXFragment& fragment, SVXNode* begin, SVXNode* end)
{
    SVXBond* bond = static_cast<SVXBond*>(fragment.AddChild(std::make_unique<SVXBond>(NextID())));
    bond->Connect(begin, end);
    return bond;
}

// Skips bonds that are already made, such as those inside a superatom, and bonds with an end that
// is out of range or has no node. A bond across a superatom's edge joins the superatom itself,
// because c.nodes holds that node for the member atoms by then.
void MolfileToSVX::ConvertBond(TableContext& c, int32_t number)
{
    if (!c.table->ValidBond(number) || c.bonds[size_t(number - 1)]) return;
    const MDLBond& record = c.table->Bond(number);
    if (!c.table->ValidAtom(record.atom1) || !c.table->ValidAtom(record.atom2)) return;
    SVXNode* begin = c.nodes[size_t(record.atom1 - 1)];
    SVXNode* end = c.nodes[size_t(record.atom2 - 1)];
    if (!begin || !end) return;
    SVXBond* bond = AddBond(*c.fragment, begin, end);
    c.bonds[size_t(number - 1)] = bond;
    bond->Order = Lookup(kBondOrders, record.type, 1);
    // The stereo code is read according to the bond type: stereo 1 gives display 6 on a single
    // bond and sets nothing on a double bond.
    if (record.type == 1)
        bond->SetDetail(&SVXBondDetails::Display, Lookup(kSingleDisplays, record.stereo, 0));
    else if (record.type == 2 && record.stereo == 3)
        bond->SetDetail(&SVXBondDetails::Display, 8);
    else if (record.type == 4)
        bond->SetDetail(&SVXBondDetails::Display, 1);
    bond->SetDetail(&SVXBondDetails::Topology,
                    record.topology == 1 || record.topology == 2 ? record.topology : 0);
    bond->SetDetail(&SVXBondDetails::RxnParticipation, Lookup(kReactingCentres, record.reactingCentre, 0));
}

// Data groups produce no objects. Every type other than kSgDAT and kSgSUP is drawn as brackets.
void MolfileToSVX::ConvertSGroup(TableContext& c, const MDLSGroup& group)
{
    if (group.type == kSgDAT) return;
    if (group.type == kSgSUP)
        ConvertSuperatom(c, group);
    else
        ConvertBrackets(c, group);
}

// Makes a node holding a fragment with the group's atoms and inner bonds, plus one external
// connection point per crossing bond. Invalid and repeated atom numbers are dropped, and a group
// left without atoms makes nothing.
void MolfileToSVX::ConvertSuperatom(TableContext& c, const MDLSGroup& group)
{
    const MDLConnTab& table = *c.table;
    std::vector<int32_t> atoms;
    for (int32_t number : group.atoms)
        if (table.ValidAtom(number) && !Contains(atoms, number)) atoms.push_back(number);
    std::vector<int32_t> crossing;
    for (int32_t number : group.crossingBonds) {
        const MDLBond& bond = table.Bond(number);
        if (table.ValidBond(number) && Contains(atoms, bond.atom1) != Contains(atoms, bond.atom2))
            crossing.push_back(number);
    }
    if (atoms.empty()) return;
    auto innerAtomOf = [&](int32_t bond) {
        const MDLBond& b = table.Bond(bond);
        return Contains(atoms, b.atom1) ? b.atom1 : b.atom2;
    };
    SVXNode* superatom = static_cast<SVXNode*>(c.fragment->AddChild(std::make_unique<SVXNode>(NextID())));
    superatom->NodeType = SVXNodeType::Fragment;
    // The node sits on the member atom of the first crossing bond, so that this bond keeps its
    // drawn direction and length; without crossing bonds it sits on the first member.
    const MDLAtom& anchor = table.Atom(crossing.empty() ? atoms.front() : innerAtomOf(crossing.front()));
    const SVXPoint position = c.frame.Map(anchor.x, anchor.y);
    superatom->SetPosition(position.x, position.y);
    if (!group.subscript.empty()) AddText(*superatom, NextID(), group.subscript);
    SVXFragment* outer = c.fragment;
    // ConvertAtom and ConvertBond add to c.fragment, so it points to the inner fragment for now.
    // It has to be set back at the end, or the rest of the table would land inside the superatom.
    c.fragment = static_cast<SVXFragment*>(superatom->AddChild(std::make_unique<SVXFragment>(NextID())));
    for (int32_t number : atoms)
        ConvertAtom(c, number);
    for (int32_t i = 1; i <= int32_t(table.bonds.size()); ++i)
        if (Contains(atoms, table.Bond(i).atom1) && Contains(atoms, table.Bond(i).atom2)) ConvertBond(c, i);
    // Orders the connection points by the number of the atom outside; a multimap, since one
    // outside atom may have two bonds into the group. Points for outside atoms 9 and 4 are listed
    // as 4, then 9.
    std::multimap<int32_t, int32_t> externalByOuterAtom;
    for (int32_t bond : crossing) {
        const int32_t inner = innerAtomOf(bond);
        const MDLBond& b = table.Bond(bond);
        SVXNode* point = static_cast<SVXNode*>(c.fragment->AddChild(std::make_unique<SVXNode>(NextID())));
        point->NodeType = SVXNodeType::ExternalConnectionPoint;
        AddBond(*c.fragment, point, c.nodes[size_t(inner - 1)]);
        externalByOuterAtom.emplace(b.atom1 == inner ? b.atom2 : b.atom1, int32_t(point->GetObjectID()));
    }
    if (externalByOuterAtom.size() > 1)
        for (const auto& entry : externalByOuterAtom)
            c.fragment->ConnectionOrder.push_back(entry.second);
    // This has to wait until the connection points are bonded to the inner nodes. From here on the
    // member atoms stand for the superatom, which is how the crossing bonds find it.
    for (int32_t number : atoms)
        c.nodes[size_t(number - 1)] = superatom;
    c.fragment = outer;
}

// Draws one bracket for each full set of four coordinates and ignores leftovers. Usage, repeat
// pattern, flip and label go on a single bracket, main; a group without coordinates makes nothing.
void MolfileToSVX::ConvertBrackets(TableContext& c, const MDLSGroup& group)
{
    SVXGraphic* main = nullptr;
    SVXPoint mainCorner;
    for (size_t i = 0; i + 3 < group.displayCoords.size(); i += 4) {
        const std::vector<double>& d = group.displayCoords;
        const SVXPoint p1 = c.frame.Map(d[i], d[i + 1]);
        const SVXPoint p2 = c.frame.Map(d[i + 2], d[i + 3]);
        auto bracket = std::make_unique<SVXGraphic>(NextID());
        bracket->GraphicType = kGraphicBracket;
        bracket->SetBounds(SVXRect{p1.y, p1.x, p2.y, p2.x});
        bracket->BracketType = group.bracketStyle == 1 ? kBracketRound : kBracketSquare;
        SVXGraphic* added = static_cast<SVXGraphic*>(c.fragment->AddChild(std::move(bracket)));
        // Main is the bracket whose second point lies furthest right and, on a tie, lowest on the
        // page, since mapped y grows downward.
        if (!main || p2.x > mainCorner.x || (p2.x == mainCorner.x && p2.y > mainCorner.y)) {
            main = added;
            mainCorner = p2;
        }
    }
    if (!main) return;
    main->BracketUsage = group.type == kSgCOP ? Lookup(kCopolymerUsages, group.subtype, 6)
                                              : Lookup(kBracketUsages, group.type, 0);
    main->PolymerRepeatPattern = Lookup(kRepeatPatterns, group.connectivity, 0);
    if (FlipTest(*c.table, group)) main->PolymerFlipType = 2;
    std::string label = group.subscript;
    // A component number stands in for a missing subscript: component 2 is labelled c2.
    if (label.empty() && group.componentNumber > 0) label = "c" + std::to_string(group.componentNumber);
    if (label.empty()) return;
    auto tag = std::make_unique<SVXObjectTag>(NextID());
    tag->Name = "bracketusage";
    tag->SetValue(label);
    AddText(*tag, NextID(), label);
    main->AddChild(std::move(tag));
}

// Puts one named group on the page per R-group, with its members as fragments inside. Each member
// has its own context, so that atom numbers of different members do not mix, and
// AddAttachmentPoints uses the nodes ConvertTable leaves there.
void MolfileToSVX::ConvertRGroupsOf(const MDLMolFile& molfile)
{
    for (const MDLRGroup& rgroup : molfile.rgroups) {
        SVXNamedAlternativeGroup* group = static_cast<SVXNamedAlternativeGroup*>(
            m_page.AddChild(std::make_unique<SVXNamedAlternativeGroup>(NextID())));
        AddText(*group, NextID(), "R" + std::to_string(rgroup.number));
        for (const MDLConnTab& member : rgroup.members) {
            TableContext context;
            ConvertTable(context, member, *group, false);
            AddAttachmentPoints(context);
        }
        m_rgroups.emplace_back(rgroup.number, group);
    }
}

// Value 1 marks the first attachment, 2 the second and 3 both, in which case two connection points
// are bonded to the same atom. If several atoms carry the same value, the last one counts.
void MolfileToSVX::AddAttachmentPoints(TableContext& member)
{
    int32_t first = 0, second = 0;
    for (const MDLAtom& atom : member.table->atoms) {
        if (atom.attachmentPoint == 1 || atom.attachmentPoint == 3) first = atom.number;
        if (atom.attachmentPoint == 2 || atom.attachmentPoint == 3) second = atom.number;
    }
    for (int32_t number : {first, second}) {
        if (number == 0 || !member.table->ValidAtom(number) || !member.nodes[size_t(number - 1)]) continue;
        SVXNode* point =
            static_cast<SVXNode*>(member.fragment->AddChild(std::make_unique<SVXNode>(NextID())));
        point->NodeType = SVXNodeType::ExternalConnectionPoint;
        AddBond(*member.fragment, point, member.nodes[size_t(number - 1)]);
    }
}

std::unique_ptr<SVXDocument> Molfile_MakeSVXDocument(const MDLMolFile& molfile)
{
    // Document and page take ID 0. The counter hands out 1 first, so converted objects never share
    // it.
    auto document = std::make_unique<SVXDocument>(0);
    SVXPage* page = static_cast<SVXPage*>(document->AddChild(std::make_unique<SVXPage>(0)));
    MolfileToSVX conversion(*page);
    conversion.ConvertMolfile(molfile);
    return document;
}

std::unique_ptr<SVXDocument> Rxnfile_MakeSVXDocument(const MDLRxnFile& rxn)
{
    auto document = std::make_unique<SVXDocument>(0);
    SVXPage* page = static_cast<SVXPage*>(document->AddChild(std::make_unique<SVXPage>(0)));
    std::map<int32_t, std::vector<int32_t>> collector;
    MolfileToSVX conversion(*page, &collector);
    auto step = std::make_unique<SVXReactionStep>(conversion.NextID());
    for (const MDLMolFile& reactant : rxn.reactants) {
        step->ReactionStepReactants.push_back(int32_t(conversion.PeekNextID()));
        conversion.ConvertMolfile(reactant);
    }
    for (const MDLMolFile& product : rxn.products) {
        step->ReactionStepProducts.push_back(int32_t(conversion.PeekNextID()));
        conversion.ConvertMolfile(product);
    }
    // A mapping number is used only if exactly two atoms carry it. Reactants are converted first,
    // so for a number found once on each side nodes[0] belongs to the reactant and nodes[1] to the
    // product.
    for (const auto& [mapping, nodes] : collector)
        if (nodes.size() == 2) step->ReactionStepAtomMap.emplace_back(nodes[0], nodes[1]);
    page->AddChild(std::move(step));
    return document;
}
