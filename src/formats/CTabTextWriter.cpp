// Connection-table text from an interchange document: the table build shared
// by the text writers, and the connection-table text itself.
#include "formats/CTabTextWriter.h"

#include "core/kvIsotopes.h"
#include "formats/AbbreviationEnds.h"
#include "formats/AromaticKekule.h"
#include "formats/FormatShared.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Positions and lengths of the document are fixed point with 16 fraction bits: 98304 stands for
// 1.5.
constexpr double kFixedOne = 65536.0;
constexpr double kWrittenBondLength = 1.5;

// The working maps of one build.
using TextBuild = AbbreviationEnds;

// Gives an empty string unless there is exactly one text, so several texts count as no label.
std::string TextLabelOf(const SVXNode& node) {
    const SVXChildRange texts = node.FindChildrenByTag(SVXObj::Text);
    if (texts.size() != 1) return std::string();
    return static_cast<const SVXText*>(texts.begin()->second.get())->Text.str;
}

struct DoublePositionRow {
    int32_t svx;
    int32_t code;
};

constexpr DoublePositionRow kDoublePositions[] = {{0, 2},      {1, 0},     {2, 1},
                                                  {0x100, 10}, {0x101, 8}, {0x102, 9}};

// The 0x100 flag adds 8 to the code: 1 gives 0 and 0x101 gives 8. A value outside the table gives
// -1, which BondTypeText writes as 0.
int32_t DoublePositionCode(int32_t value) {
    for (const DoublePositionRow& row : kDoublePositions)
        if (row.svx == value) return row.code;
    return -1;
}


// The hydrogens an element node carries: its stated count, else what its
// element's valence leaves after its bonds (less a radical's share).
int32_t ImpliedHydrogens(const SVXNode& node) {
    // A stated count is returned without looking at valence or radical. Otherwise a nitrogen with
    // an expected valence of 3 and one single bond gets 2, or 1 with radical code 2. An atom
    // without a known valence gets 0, as does one whose bonds exceed it.
    if (node.NumHydrogens >= 0) return node.NumHydrogens;
    const int32_t valence = SVXNode_ValenceSum(node, true);
    if (valence < 0) return 0;
    const int32_t radical = node.Details().Radical;
    const int32_t count =
        valence - SVXNode_ValenceSum(node, false) - (radical == 1 || radical == 3 ? 2 : radical == 2 ? 1 : 0);
    return std::max(count, 0);
}

// Numbers the bond from 1 and keeps bondCount in step with the list. The caller should fill in the
// returned bond before appending another, as growing the list can move its elements.
ffTextBond& AppendBond(ffTextStructure& table) {
    table.bonds.emplace_back();
    table.bonds.back().number = int32_t(table.bonds.size());
    table.bondCount = int32_t(table.bonds.size());
    return table.bonds.back();
}

// A stereo hydrogen mark becomes an explicit H atom away from the bonds.
void AddStereoHydrogen(ffTextStructure& table, ffTextAtom& atom, const SVXNode& node) {
    const bool dot = node.Details().HydrogenDotOrDash == SVXProp::HDot;
    // The hydrogen that becomes an atom here is taken out of both counts. Otherwise
    // WithExplicitHydrogens would add it a second time. A count of 0, or -1 for not stated, stays
    // as it is.
    if (atom.hydrogens > 0) --atom.hydrogens;
    if (atom.impliedHydrogens > 0) --atom.impliedHydrogens;
    int32_t distance = 0;
    // Gives the direction that the atom's bonds leave open and, through the pointer, the bond
    // length in fixed point.
    const double angle = SVXNode_OpenDirection(node, &distance);
    const double length = distance / kFixedOne;
    ffTextAtom h;
    h.number = int32_t(table.atoms.size()) + 1;
    h.symbol = "H";
    h.x = atom.x + length * std::cos(angle);
    h.y = atom.y + length * std::sin(angle);
    // Copied before the push below, since atom refers to an element of table.atoms and growing
    // that list can leave the reference dangling.
    const int32_t from = atom.number;
    table.atoms.push_back(h);
    table.atomCount = int32_t(table.atoms.size());
    ffTextBond& bond = AppendBond(table);
    bond.atom1 = from;
    bond.atom2 = h.number;
    bond.order = 1;
    // Display 6 for a dot and 3 for a dash make BondTypeText write the single-bond types 7 and 4.
    bond.display = dot ? 6 : 3;
}

// Adds the fragment's own atoms, then the contents of its abbreviations, then its bonds, so that
// both ends of a bond are known when it is resolved. The abbreviation is the node being expanded,
// or null at the top level.
void AddFragment(ffTextStructure& table, const SVXFragment& fragment, TextBuild& build,
                 const SVXNode* abbreviation) {
    std::vector<const SVXNode*> expansions;
    for (const auto& [tag, child] : fragment.FindChildrenByTag(SVXObj::Node)) {
        const auto& node = static_cast<const SVXNode&>(*child);
        ffTextAtom atom;
        // Numbers start at 1 and equal the position in the list plus one, which other code here
        // relies on when it indexes with the number minus 1. Skipped nodes use up no number.
        atom.number = int32_t(table.atoms.size()) + 1;
        atom.symbol = Elements_GetByNumber(node.Element).Symbol();
        const std::string label = TextLabelOf(node);
        switch (node.NodeType) {
        case 0:
        case 4:
        case 5:
            if (!node.FindChildrenByTag(SVXObj::Fragment).empty()) {
                expansions.push_back(&node);
                continue;
            }
            // A node without contents to expand is written by its label in place of an element
            // symbol.
            atom.symbol = label;
            break;
        case 1:
            atom.charge = SVXNode_IntegerCharge(node);
            atom.radical =
                (node.Details().Radical >= 1 && node.Details().Radical <= 3) ? node.Details().Radical : 0;
            atom.isotope = node.Details().Isotope;
            atom.hydrogens = node.NumHydrogens;
            // Kept apart from the stated count, because this is the number WithExplicitHydrogens
            // turns into atoms.
            atom.impliedHydrogens = ImpliedHydrogens(node);
            atom.element = true;
            atom.label = label;
            break;
        case 3:
            continue;
        case 12:
            // A connection point never becomes an atom. Within an abbreviation its neighbours are
            // noted as the places where outer bonds attach; at the top level it is simply left
            // out.
            if (abbreviation)
                for (const SVXNode* inner : node.Neighbors())
                    build.abbreviationInner[int32_t(abbreviation->GetObjectID())].push_back(
                        int32_t(inner->GetObjectID()));
            continue;
        default:
            // The symbol keeps the element's value and element stays unset, so the connection
            // table shows the label if there is one.
            atom.label = label;
            break;
        }
        // Contents of an abbreviation may have no position of their own. They are then placed on
        // the abbreviation's node rather than at a meaningless point that would stretch the
        // drawing's bounds.
        const SVXGraphicObject& placed = (!node.KnownPosition() && abbreviation)
                                             ? static_cast<const SVXGraphicObject&>(*abbreviation)
                                             : node;
        atom.x = placed.Position().x / kFixedOne;
        atom.y = placed.Position().y / kFixedOne;
        // Catches the nodes that took an empty label as their symbol above.
        if (atom.symbol.empty()) atom.symbol = "C";
        table.atoms.push_back(atom);
        table.atomCount = int32_t(table.atoms.size());
        build.atomOfNode[int32_t(node.GetObjectID())] = atom.number;
        // Done after the push, because the hydrogen takes the next number and is bonded to an atom
        // already in the list. A node with a drawn label gets no separate hydrogen.
        if (label.empty() && (node.Details().HydrogenDotOrDash == SVXProp::HDot ||
                              node.Details().HydrogenDotOrDash == SVXProp::HDash))
            AddStereoHydrogen(table, table.atoms[size_t(atom.number - 1)], node);
    }
    // The inner atoms need their numbers before the bond loop below resolves bonds that lead to an
    // abbreviation.
    for (const SVXNode* node : expansions) {
        build.abbreviationNode[int32_t(node->GetObjectID())] = node;
        for (const auto& [tag, inner] : node->FindChildrenByTag(SVXObj::Fragment))
            AddFragment(table, static_cast<const SVXFragment&>(*inner), build, node);
    }
    // The text formats have no aromatic bond their readers understand (SMD's reads as double):
    // aromatic bonds are written in their Kekule form.
    const SVXKekuleForm kekule = SVXFragment_KekuleForm(fragment);
    for (const auto& [tag, child] : fragment.FindChildrenByTag(SVXObj::Bond)) {
        const auto& svx = static_cast<const SVXBond&>(*child);
        const int32_t a1 = build.BeginAtom(svx);
        const int32_t a2 = build.EndAtom(svx);
        // Atom numbers start at 1 here, so 0 is as invalid as a negative number.
        if (a1 <= 0 || a2 <= 0) continue;
        ffTextBond& bond = AppendBond(table);
        bond.atom1 = a1;
        bond.atom2 = a2;
        bond.order = svx.Order;
        bond.display = svx.Details().Display;
        bond.display2 = svx.Details().Display2;
        bond.doublePosition = DoublePositionCode(svx.DoublePosition);
        // The bond takes order 1 or 2 from the Kekule form and loses its aromatic line styles,
        // which would otherwise select a different bond type. A bond absent from the form keeps
        // its own order, 0x80 included, and BondTypeText has a case for that.
        if (const auto found = kekule.orders.find(&svx); found != kekule.orders.end()) {
            bond.order = found->second;
            bond.display = bond.display2 = 0;
        }
    }
}

// Moves the centre of the bounding box to the origin and scales the standard bond length to 1.5.
// With a bond length of 30 the scale is 0.05, so atoms 30 apart end up 1.5 apart.
void NormaliseCoordinates(ffTextStructure& table, const SVXDocument& document) {
    if (table.atoms.empty()) return;
    const int32_t bondLength = document.settings.bondLength.value_or(kStandardBondLengthSVX);
    // A bond length of zero or less would give a useless scale, so 14.4 takes its place.
    const double scale = kWrittenBondLength / (bondLength > 0 ? bondLength / kFixedOne : 14.4);
    double minX = table.atoms[0].x, maxX = minX, minY = table.atoms[0].y, maxY = minY;
    for (const ffTextAtom& a : table.atoms) {
        minX = std::min(minX, a.x);
        maxX = std::max(maxX, a.x);
        minY = std::min(minY, a.y);
        maxY = std::max(maxY, a.y);
    }
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    // A second pass, since the centre is known only after all atoms have been measured.
    for (ffTextAtom& a : table.atoms) {
        a.x = (a.x - cx) * scale;
        a.y = (a.y - cy) * scale;
    }
}

} // namespace

// The title is set even if the document has no page. Scaling comes last, when the atoms of the
// page and of its alternative groups share one set of bounds.
void ffTextStructure_FromSVXDocument(ffTextStructure& table, const SVXDocument& document) {
    table.title = document.name.str;
    const SVXChildRange pages = document.FindChildrenByTag(SVXObj::Page);
    if (pages.empty()) return;
    const SVXObject& page = *pages.begin()->second;
    TextBuild build;
    for (const auto& [tag, fragment] : page.FindChildrenByTag(SVXObj::Fragment))
        AddFragment(table, static_cast<const SVXFragment&>(*fragment), build, nullptr);
    for (const auto& [tag, group] : page.FindChildrenByTag(SVXObj::NamedAlternativeGroup))
        for (const auto& [fragmentTag, fragment] : group->FindChildrenByTag(SVXObj::Fragment))
            AddFragment(table, static_cast<const SVXFragment&>(*fragment), build, nullptr);
    NormaliseCoordinates(table, document);
}

namespace {

// Type texts of single-order bonds by Display.
const char* const kSingleByDisplay[] = {
    "  1  1", "  1  2", "  1  3", "  1  4", "  1  5", "  1  6", "  1  7", "  1  8",
    "  1  9", "  1 10", "  1 11", "  1  9", "  1  9", "  1  2", "  1  2",
};

struct OrderTextRow {
    int32_t order;
    const char* text;
};

constexpr OrderTextRow kOrderTexts[] = {
    {3, "  1 15"},    {4, "  3  1"},      {0x100, "  3  1"}, {8, "  4  1"},     {0x200, "  4  1"},
    {0x10, "  5  1"}, {0x400, "  5  1"},  {0x20, "  6  1"},  {0x800, "  6  1"}, {0x81, "  1 17"},
    {0x82, "  1 16"}, {0x1000, "  1 12"}, {-1, "  1 14"},
};

// Pads to three characters to fit the fixed columns of the bond line: 6 becomes two spaces and a
// 6.
std::string Flags(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", int(value));
    return text;
}

// Gives two columns of three characters, type and style. Single and double orders are handled by
// display, aromatic ones by both displays, and the rest by the table; an order found nowhere is
// written as a plain single bond.
std::string BondTypeText(const ffTextBond& bond) {
    const int32_t o = bond.order;
    const int32_t position = bond.doublePosition < 0 ? 0 : bond.doublePosition;
    // These orders are all written as single bonds. The range check keeps a display beyond the 15
    // entries from reading past the table.
    if (o == 1 || o == 0x40 || o == 0x2000 || o == 0x4000 || o == 0x8000)
        return (bond.display >= 0 && bond.display < 15) ? kSingleByDisplay[bond.display] : "  1  1";
    if (o == 2) {
        const int32_t d = bond.display;
        // The flags add up because the position code and the display use different bits. Position
        // 2 with display 1 gives 6, and position 0 with display 8 gives 32.
        const int32_t flags =
            position + (d == 1 ? 4 : 0) + (d == 5 ? 16 : 0) + ((d == 8 || d == 11 || d == 12) ? 32 : 0);
        return "  2" + Flags(flags);
    }
    // Reached by aromatic bonds that got no Kekule form. Position 2 gives 66, or 6 when only the
    // second line is dashed by display2 1.
    if (o == 0x80) return "  2" + Flags(position + ((bond.display == 0 && bond.display2 == 1) ? 4 : 64));
    for (const OrderTextRow& row : kOrderTexts)
        if (row.order == o) return row.text;
    return "  1  1";
}

// The table with every element atom's implied hydrogens as atoms of their
// own, spread over the widest gap between the atom's bonds at the written
// bond length: readers of the format count only the atoms a file holds.
ffTextStructure WithExplicitHydrogens(const ffTextStructure& table) {
    // The copy grows while the loop reads the given table, so hydrogens added here neither count
    // as neighbours nor receive hydrogens themselves.
    ffTextStructure out = table;
    const double kPi = 3.14159265358979323846;
    for (const ffTextAtom& atom : table.atoms) {
        if (atom.impliedHydrogens <= 0 || atom.symbol == "H") continue;
        std::vector<double> angles;
        for (const ffTextBond& bond : table.bonds) {
            // Becomes 0 when the bond does not touch this atom, which the range check then skips
            // together with ends that name no atom.
            const int32_t other = bond.atom1 == atom.number ? bond.atom2 : bond.atom2 == atom.number ? bond.atom1 : 0;
            if (other < 1 || other > int32_t(table.atoms.size())) continue;
            const ffTextAtom& n = table.atoms[size_t(other - 1)];
            angles.push_back(std::atan2(n.y - atom.y, n.x - atom.x));
        }
        // For an atom without bonds: the hydrogens share the full circle, starting at -90 degrees.
        // Four of them land at -90, 0, 90 and 180 degrees.
        double start = -kPi / 2, gap = 2 * kPi;
        int32_t slots = atom.impliedHydrogens;
        if (!angles.empty()) {
            std::sort(angles.begin(), angles.end());
            // Repeats the first angle one turn later, so the gap between the last bond and the
            // first is measured like the others. A single bond thus leaves a gap of a full turn.
            angles.push_back(angles.front() + 2 * kPi);
            gap = -1;
            for (size_t i = 0; i + 1 < angles.size(); ++i)
                if (angles[i + 1] - angles[i] > gap) {
                    gap = angles[i + 1] - angles[i];
                    start = angles[i];
                }
            ++slots; // between the bonds, not on them
        }
        for (int32_t i = 0; i < atom.impliedHydrogens; ++i) {
            // With bonds at 0 and 120 degrees and one hydrogen, the widest gap is 240 degrees from
            // 120. Two slots put the hydrogen in its middle, at 240. Without bonds the first
            // hydrogen sits on the start itself.
            const double angle = start + gap * (angles.empty() ? i : i + 1) / slots;
            ffTextAtom h;
            h.number = int32_t(out.atoms.size()) + 1;
            h.symbol = "H";
            h.x = atom.x + kWrittenBondLength * std::cos(angle);
            h.y = atom.y + kWrittenBondLength * std::sin(angle);
            out.atoms.push_back(h);
            ffTextBond bond;
            bond.number = int32_t(out.bonds.size()) + 1;
            bond.atom1 = atom.number;
            bond.atom2 = h.number;
            bond.order = 1;
            out.bonds.push_back(bond);
        }
    }
    out.atomCount = int32_t(out.atoms.size());
    out.bondCount = int32_t(out.bonds.size());
    return out;
}

// Ten characters wide with four decimals, so 1.5 is padded with four spaces to "    1.5000".
// Adding 0.0 turns a negative zero into a plain one, which would otherwise print with a minus
// sign.
std::string Coordinate(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%#10.4f", value + 0.0);
    return text;
}

} // namespace

// An element atom is written as its element symbol with its charge as signs
// and its hydrogens as atoms, whatever label the drawing shows for it. The
// atom line has no isotope and no radical field: a mass number is not
// carried, and a radical only through the hydrogens it lacks.
std::string ffTextStructure_WriteConnectionTable(const ffTextStructure& given) {
    // Expanded first, because the count line below must include the added hydrogens and bonds.
    const ffTextStructure table = WithExplicitHydrogens(given);
    const std::string& eol = SVXNewline;
    std::string text = table.title + eol;
    text += std::to_string(table.atoms.size()) + " " + std::to_string(table.bonds.size()) + eol;
    for (const ffTextAtom& a : table.atoms) {
        // The y axis is turned over for this format. Subtracting from 0.0 keeps a zero positive,
        // where a plain minus sign would make it negative.
        text += Coordinate(a.x) + Coordinate(0.0 - a.y) + Coordinate(a.z) + " ";
        // An element atom uses its symbol even when it has a label. Other atoms use the label and
        // fall back to the symbol if it is empty.
        text += a.element || a.label.empty() ? a.symbol : a.label;
        // One sign for each unit of charge: 2 gives "++", -1 gives "-" and 0 gives nothing. The
        // run is capped at 99 signs.
        text += std::string(size_t(std::min(std::abs(a.charge), 99)), a.charge > 0 ? '+' : '-');
        text += eol;
    }
    for (const ffTextBond& b : table.bonds)
        text += std::to_string(b.atom1) + " " + std::to_string(b.atom2) + BondTypeText(b) + eol;
    return text;
}
