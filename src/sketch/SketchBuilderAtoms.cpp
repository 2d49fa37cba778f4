// Atom and bond objects of a built sketch: the property records of every
// interchange node and bond, element lists, R-groups made of long element
// lists and anonymous alternatives, abbreviations and dative bonds.
#include <cstring>

#include "core/kvIsotopes.h"
#include "core/kvPeriodicTable.h"
#include "formats/FormatShared.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "sketch/SketchBuilder.h"
#include "sketch/SketchBuilderShared.h"

using namespace sketch_build;

namespace {

// Pairs a label, matched whole and case-sensitively, with the number written to the atom's record
// 23 where an ordinary atom has its element number. The table's numbers start at 104, and a new
// entry must not use 0, because SpecialTypeOf returns 0 for "no match".
struct SpecialType {
    const char* label;
    int32_t type;
};

// Labels written with an atom type of their own.
const SpecialType kSpecialTypes[] = {
    {"D", 104},   {"T", 105},   {"R", 106},   {"X", 107},   {"Gly", 108}, {"Ala", 109}, {"Val", 110},
    {"Leu", 111}, {"Ile", 112}, {"Ser", 113}, {"Thr", 114}, {"Asp", 115}, {"Asn", 116}, {"Glu", 117},
    {"Gln", 118}, {"Lys", 119}, {"Hyl", 120}, {"His", 121}, {"Arg", 122}, {"Phe", 123}, {"Tyr", 124},
    {"Trp", 125}, {"Thy", 126}, {"Cys", 127}, {"Cst", 128}, {"Met", 129}, {"Pro", 130}, {"Q", 257},
    {"A", 258},   {"*", 259},
};

int32_t SpecialTypeOf(const std::string& label)
{
    for (const SpecialType& entry : kSpecialTypes)
        if (label == entry.label) return entry.type;
    return 0;
}

// True for the listed labels and for an R followed by a digit. Only the second character is
// tested, so "R1" and "R12" pass while "Rh" and "Rb" stay element symbols.
bool IsGenericLabel(const std::string& text)
{
    for (const char* generic : {"L", "A", "*", "R", "Pol", "LP", "Lp", "lp"})
        if (text == generic) return true;
    return text.size() >= 2 && text[0] == 'R' && text[1] >= '0' && text[1] <= '9';
}

// Codes outside 1 to 3 collapse to 0. ConvertAtomProperties writes record 28 for a nonzero radical
// value, so an unlisted one still leaves a record, holding 0.
int32_t RadicalCode(int32_t radical) { return radical >= 1 && radical <= 3 ? radical : 0; }

// True when the node states hydrogens other than its element's first valence at or above its bonds
// leaves it (a ring nitrogen of aromatic bonds with its hydrogen, indole's): a reader would not
// find them from the bonds, so the sketch carries them in the atom's valence.
bool StatesOtherHydrogens(const SVXNode& node)
{
    // A negative hydrogen count means that the node states none, and without a real element there
    // are no valences to compare with.
    if (node.NumHydrogens < 0 || node.Element <= 0) return false;
    // Takes the stated hydrogens back out of the valence sum, leaving the part due to the bonds.
    // With valences 3 and 5, a bond part of 3 and one stated hydrogen, the normal valence is 3 and
    // leaves room for 0, so the result is true; a bond part of 2 leaves room for exactly 1 and
    // gives false.
    const int32_t bonds = SVXNode_ValenceSum(node, false) - node.NumHydrogens;
    const ElementValences& valences = Elements_GetByNumber(node.Element).Valences(node.Charge >> 24);
    if (valences.count <= 0) return false;
    int32_t normal = -1;
    // Takes the first listed value that is large enough, so the choice depends on the order of the
    // list. The second bound keeps the index inside the array whatever count says.
    for (int i = 0; i < valences.count && i < ElementValences::kMaxValues; ++i)
        if (valences.values[i] >= bonds) {
            normal = valences.values[i];
            break;
        }
    // When every valence is below the bond part, normal stays -1 and the answer is false: there is
    // no expected hydrogen count to differ from.
    return normal >= 0 && normal - bonds != node.NumHydrogens;
}

int32_t BondTypeCode(int32_t order)
{
    // Orders without a case, 4096 among them, become type 1. ConvertBond tests for 4096 separately
    // afterwards and may change the type through ApplyDativeCharges.
    switch (order) {
    case 2: return 2;
    case 3: return 5;
    case 4: return 3;
    case 256: return 3;
    case 128: return 4;
    case 129: return 6;
    case 130: return 7;
    case -1: return 8;
    default: return 1;
    }
}

std::string Symbol(int32_t element)
{
    // An element number outside 1 to 255 gives an empty string instead of a table lookup, so a
    // node with element 0 ends up with an empty label.
    if (element < 1 || element > 255) return std::string();
    return Elements_GetByNumber(element).Symbol();
}

// The value of a byte or word child of that code, or fallback.
int32_t ChildValue(const MDLSketchObj* object, int32_t code, int32_t fallback)
{
    if (!object) return fallback;
    // The fallback covers three cases: no object, no child of that code, and a child that is
    // neither a byte nor a word record. A dynamic_cast of a null child is null, so a missing child
    // needs no test of its own.
    const MDLSketchObj* child = object->FindChildOfType(code);
    if (const auto* byte = dynamic_cast<const MDLSketchByte*>(child)) return byte->value;
    if (const auto* word = dynamic_cast<const MDLSketchWord*>(child)) return word->value;
    return fallback;
}

// Adds delta to the atom's charge record, made with 16 + delta when absent.
void ShiftCharge(MDLSketchObj* atom, int32_t delta)
{
    // Record 27 holds the charge plus 16, the same bias ConvertAtomProperties uses. An atom
    // without the record counts as neutral, so a delta of -1 creates it with 15, and a later +1
    // brings it to 16.
    if (!atom) return;
    if (auto* charge = dynamic_cast<MDLSketchByte*>(atom->FindChildOfType(27)))
        charge->value += delta;
    else
        AddByte(*atom, 27, 16 + delta);
}

} // namespace

std::optional<SVXPoint> SketchBuilder::AtomPosition(const SVXNode& node, const SVXObject& container) const {
    if (node.KnownPosition()) return node.Position();
    // The container is itself a node when ConvertAnonymousAlternatives walks a node's children;
    // for a fragment inside a node, the node is the container's parent. The nearest known position
    // wins, and with none the callers leave out the position record.
    if (const SVXNode* owner = AsNode(&container); owner && owner->KnownPosition()) return owner->Position();
    if (const SVXNode* owner = AsNode(container.Parent()); owner && owner->KnownPosition())
        return owner->Position();
    return std::nullopt;
}

// Fills atom from the node and dispatches on its type. False means that the node is not to be
// written as an atom, but atom may already hold its number record by then, so it is not
// necessarily untouched.
bool SketchBuilder::ConvertNode(const SVXNode& node, MDLSketchObj& atom, const SVXObject& container, Walk& walk,
                                int32_t depth)
{
    if (!node.Details().AtomNumber.empty()) AddString(atom, 36, node.Details().AtomNumber);
    // A working copy, since a generic label overrides the document's type. A node of type 4
    // labelled "A" is handled as type 1, and ConvertAtomProperties then finds 258 for it in the
    // special table.
    int32_t nodeType = node.NodeType;
    std::string label = NodeLabelText(node);
    if (nodeType == 13 && IsGenericLabel(node.Details().GenericNickname)) {
        label = node.Details().GenericNickname;
    } else if (nodeType != 9 && IsGenericLabel(label)) {
        nodeType = 1;
    } else if (label.empty() && nodeType == 7) {
        // An unlabelled node of type 7 is known by its nickname, which can also match the special
        // table: "Gly" gives 108.
        label = node.Details().GenericNickname;
    } else {
        label = Symbol(node.Element);
    }
    if (nodeType < 0 || nodeType > 13) return false;

    switch (nodeType) {
    case 1:
    case 7:
    case 13:
        ConvertAtomProperties(node, atom, nodeType, label);
        break;
    case 2: {
        size_t count = node.Details().ElementList.size();
        // Up to five elements fit in the atom's own list record; a longer list becomes an R-group
        // that the atom refers to. An empty list adds neither, and the atom gets just the common
        // records.
        if (count > 5) {
            ConvertLongElementList(node, atom, container);
        } else if (count > 0) {
            AddWord(atom, 23, node.Details().ElementListExcludes ? 271 : 270);
            auto list = std::make_unique<MDLSketchCountedWords>(24);
            // The readable form of the list goes in record 232 beside the numeric one: elements 7
            // and 8 give "[N, O]", or "NOT [N, O]" when excluded.
            std::string symbols = node.Details().ElementListExcludes ? "NOT [" : "[";
            for (size_t i = 0; i < count; ++i) {
                list->values.push_back(node.Details().ElementList[i]);
                symbols += (i ? ", " : "") + Symbol(node.Details().ElementList[i]);
            }
            atom.AddChild(std::move(list));
            AddString(atom, 232, symbols + "]");
        }
        break;
    }
    case 3:
    case 11:
        return false;
    case 8:
        ConvertAnonymousAlternatives(node, atom, depth);
        break;
    case 9:
        if (node.Details().AltGroupID < 1) {
            ConvertLabelOrAbbreviation(node, atom, walk, depth);
        } else {
            // Registers the key with a null record, since the atom needs only the number here. The
            // type word packs that number above 275: group 2 is written as 2275.
            int32_t number = RegisterRGroup(static_cast<uint32_t>(node.Details().AltGroupID), nullptr);
            AddWord(atom, 23, number * 1000 + 275);
        }
        break;
    case 12: {
        // A node of type 12 is kept as an atom only inside a container whose parent is a node of a
        // type other than 8. Elsewhere it is dropped, and AddCommonAtomEnd marks the atoms next to
        // it instead.
        const SVXNode* owner = AsNode(container.Parent());
        if (!owner || owner->NodeType == 8) return false;
        walk.connectionPoints.push_back(&node);
        break;
    }
    default:
        ConvertLabelOrAbbreviation(node, atom, walk, depth);
        break;
    }
    AddCommonAtomEnd(node, atom, container);
    return true;
}

bool SketchBuilder::ConvertAtomProperties(const SVXNode& node, MDLSketchObj& atom, int32_t nodeType,
                                          const std::string& label)
{
    // A special label takes precedence over the element. Carbon and element 0 get no type record
    // without one, which is why ApplyDativeCharges reads a missing record 23 as 6.
    if (int32_t special = SpecialTypeOf(label)) {
        AddWord(atom, 23, special);
        AddString(atom, 232, label);
    } else if (node.Element != 0 && node.Element != 6) {
        AddWord(atom, 23, node.Element);
        AddString(atom, 232, Symbol(node.Element));
    }
    const std::string shown = NodeLabelText(node);
    bool labelledCarbon = nodeType != 7 && node.Element == 6 && !shown.empty();
    // The number counts as hidden only when the node has one and its setting is present and false;
    // an absent setting leaves it shown.
    bool numberHidden = !node.Details().AtomNumber.empty() && node.Settings().showAtomNumber.has_value() &&
                        !*node.Settings().showAtomNumber;
    // The code starts at 4, a hidden number adds 4 and a labelled carbon adds 20, giving 4, 8, 24
    // or 28.
    AddWord(atom, 37, numberHidden ? (labelledCarbon ? 28 : 8) : (labelledCarbon ? 24 : 4));
    if (shown != "H" && shown.find('H') != std::string::npos) AddByte(atom, 98, 3);
    // The charge sits in the top byte of the field, so the shift leaves whole units: +1 is stored
    // as 17 and -1 as 15.
    if (node.Charge != 0) AddByte(atom, 27, (node.Charge >> 24) + 16);
    if (node.Details().Radical != 0) AddByte(atom, 28, RadicalCode(node.Details().Radical));
    if (node.Details().Isotope != 0) {
        // The element comes from the label first and from the node only when the label is no
        // symbol, so the mass difference is taken against the element the label names.
        int element = Elements_FromSymbolString(label, nullptr, false);
        if (element == 0) element = node.Element;
        // Stores the difference from the main isotope plus 19; the extra 0.5 makes the truncation
        // round to the nearest. Mass 13 against a main mass of 12 gives 20.5, stored as 20.
        AddByte(atom, 29, Truncated(node.Details().Isotope - Elements_MainIsotopeMass(element) + 19.5));
    }
    // Besides an abnormal valence, this record carries hydrogens that the bonds alone would not
    // reveal. ApplyDativeCharges may later overwrite it with 3.
    if (node.Details().AbnormalValence || StatesOtherHydrogens(node))
        AddByte(atom, 30, SVXNode_ValenceSum(node, false));
    if (node.Details().UnsaturatedBonds == 2) AddFlag(atom, 35);
    if (node.Details().ImplicitHydrogens) AddFlag(atom, 34);
    if (node.Details().HydrogenDotOrDash == SVXProp::HDot ||
        node.Details().HydrogenDotOrDash == SVXProp::HDash) {
        AddByte(atom, 38, node.Details().HydrogenDotOrDash == SVXProp::HDot ? 5 : 6);
        // Five line widths, multiplied before rounding so that the fraction of a thin line is not
        // lost: a line of one point is 10 units and gives 50.
        AddWord(atom, 225, Rounded(ToSketchLength(LineWidth()) * 5));
    }
    // Indexed by the ring bond count: 0 and 1 have the codes -1 and -2, and 2 to 4 stand for
    // themselves. Counts outside 0 to 4 write no record.
    static const int32_t kRingBondCodes[] = {-1, -2, 2, 3, 4};
    if (node.Details().RingBondCount >= 0 && node.Details().RingBondCount <= 4)
        AddByte(atom, 31, kRingBondCodes[node.Details().RingBondCount]);
    // The two kinds of count share record 32 but are coded differently. Free sites are reduced by
    // the neighbours already present and shifted by 3, with 1 for zero; the substituent kinds use
    // 2 for zero, 4 to 9 for one to six, and stay at 9 above that.
    int32_t s = node.Details().SubstituentCount;
    if (node.Details().SubstituentKind == SVXProp::FreeSites)
        AddByte(atom, 32, s == 0 ? 1 : s - static_cast<int32_t>(node.Neighbors().size()) + 3);
    else if (node.Details().SubstituentKind == SVXProp::SubstituentsUpTo ||
             node.Details().SubstituentKind == SVXProp::SubstituentsExactly)
        AddByte(atom, 32, s == 0 ? 2 : s <= 6 ? s + 3 : 9);
    if (auto found = atomMapNumbers_.find(node.GetObjectID()); found != atomMapNumbers_.end())
        AddWord(atom, 96, found->second);
    if (node.Details().RxnStereo == 1 || node.Details().RxnStereo == 2)
        AddByte(atom, 80, node.Details().RxnStereo);
    if (node.Details().RxnChange) AddFlag(atom, 79);
    // A label the program places (on an atom other than a plain carbon) may be turned about: the
    // reader takes an atom without this flag as set to the left, and "HO" drawn to the left of its
    // bond came back as "OH" with its H between the O and the bond.
    if (node.Details().LabelDisplay == 0 && (!shown.empty() || (node.Element != 0 && node.Element != 6)))
        AddFlag(atom, 235);
    return true;
}

// Turns the list into an R-group with one member per element, each a nested sketch holding a
// single atom. The atom in the drawing keeps only a reference to the group's number.
void SketchBuilder::ConvertLongElementList(const SVXNode& node, MDLSketchObj& atom, const SVXObject& container)
{
    auto rGroup = Object(12);
    AddByte(*rGroup, 59, 2);
    MDLSketchWord* counter = nullptr;
    // The counter starts one past the number of elements: seven elements give 8.
    std::unique_ptr<MDLSketchObj> sketch =
        NestedSketch(counter, static_cast<int32_t>(node.Details().ElementList.size()) + 1);
    int32_t number = RegisterRGroup(node.GetObjectID(), sketch.get());
    AddWord(atom, 23, number * 1000 + 275);

    auto label = Object(17);
    // Without a text child the label has no box to take.
    std::vector<const SVXObject*> texts = ChildrenWithTag(node, SVXObj::Text);
    if (!texts.empty())
        if (std::optional<SVXRect> box = static_cast<const SVXText*>(texts.front())->Bounds())
            label->AddChild(MDLSketchRect::FromSVXRect(13, *box));
    AddByte(*label, 49, number);
    sketch->AddChild(std::move(label));

    // Looked up once and given to every member atom, so they all start on the spot of the atom
    // they replace.
    const std::optional<SVXPoint> position = AtomPosition(node, container);
    for (int16_t element : node.Details().ElementList) {
        auto member = Object(12);
        MDLSketchWord* memberCounter = nullptr;
        std::unique_ptr<MDLSketchObj> inner = NestedSketch(memberCounter, 1);
        auto memberAtom = Object(33);
        AddWord(*memberAtom, 23, element);
        AddString(*memberAtom, 232, Symbol(element));
        AddWord(*memberAtom, 37, 4);
        if (position)
            memberAtom->AddChild(
                std::make_unique<MDLSketchFloatPair>(22, ToSketchLength(position->x), ToSketchLength(position->y)));
        AddWord(*memberAtom, 208, Rounded(ToSketchLength(MarginWidth())));
        AddByte(*memberAtom, 53, 1);
        AddWord(*memberAtom, 224, Rounded(ToSketchLength(BondLength())));
        inner->AddChild(std::move(memberAtom));
        AddEnd(*inner);
        member->AddChild(std::move(inner));
        sketch->AddChild(std::move(member));
    }
    // The raw pointers kept here and in RegisterRGroup outlive the moves below, since moving a
    // unique_ptr hands over the same object. The sketch must therefore not be copied or rebuilt
    // afterwards.
    layoutList_.push_back(sketch.get());
    AddEnd(*sketch);
    rGroup->AddChild(std::move(sketch));
    target_.AddChild(std::move(rGroup));
    // Counts the group just added to the file. ConvertAnonymousAlternatives does the same, so any
    // new code that adds a group to target_ has to keep the counter in step.
    topCounter_->value++;
}

void SketchBuilder::ConvertAnonymousAlternatives(const SVXNode& node, MDLSketchObj& atom, int32_t depth)
{
    auto rGroup = Object(12);
    AddByte(*rGroup, 59, 2);
    MDLSketchWord* counter = nullptr;
    std::unique_ptr<MDLSketchObj> sketch = NestedSketch(counter);
    // The node itself is passed as the container, which lets atoms without a position of their own
    // take the node's.
    WalkContainer(node, *sketch, *counter, depth + 1);
    topCounter_->value++;
    AddEnd(*sketch);
    layoutList_.push_back(sketch.get());
    rGroup->AddChild(std::move(sketch));
    // Registration follows the walk, so groups first met inside the alternatives get the lower
    // numbers: if one nested group takes 1, this one becomes 2 and the atom's type word 2275.
    AddWord(atom, 23, RegisterRGroup(node.GetObjectID(), rGroup.get()) * 1000 + 275);
    target_.AddChild(std::move(rGroup));
}

void SketchBuilder::ConvertLabelOrAbbreviation(const SVXNode& node, MDLSketchObj& atom, Walk& walk, int32_t depth)
{
    std::vector<const SVXObject*> fragments = ChildrenWithTag(node, SVXObj::Fragment);
    // With fragments the node is an abbreviation: the label stays on the atom and the contents go
    // into one nested sketch. All fragments share that sketch and its counter, so their numbering
    // runs on from one to the next.
    if (!fragments.empty()) {
        AddWord(atom, 23, 272);
        AddString(atom, 25, NodeLabelText(node));
        if (node.Details().LabelDisplay == 0) AddFlag(atom, 235);
        MDLSketchWord* counter = nullptr;
        std::unique_ptr<MDLSketchObj> sketch = NestedSketch(counter);
        for (const SVXObject* fragment : fragments) {
            WalkContainer(*fragment, *sketch, *counter, depth + 1);
            // Remembers which atom stands for the fragment. The address is kept, so atom must stay
            // where it is for as long as the walk's list is used.
            walk.fragments.emplace_back(fragment, &atom);
        }
        AddEnd(*sketch);
        atom.AddChild(std::move(sketch));
        return;
    }
    std::string label = NodeLabelText(node);
    // The caret records the label's placement: at the end for display 3, in the middle for 2. The
    // half is rounded down, so "COOH" becomes "CO^OH" and "CH3" becomes "C^H3". Abbreviations
    // returned above keep their label unmarked.
    if (node.Details().LabelDisplay == 3) label += "^";
    if (node.Details().LabelDisplay == 2) label.insert(label.size() / 2, "^");
    AddString(atom, 25, label);
    if (node.Details().LabelDisplay == 0) AddFlag(atom, 235);
}

void SketchBuilder::AddCommonAtomEnd(const SVXNode& node, MDLSketchObj& atom, const SVXObject& container)
{
    if (const std::optional<SVXPoint> position = AtomPosition(node, container))
        atom.AddChild(std::make_unique<MDLSketchFloatPair>(22, ToSketchLength(position->x), ToSketchLength(position->y)));
    if (node.ForegroundColor()) atom.AddChild(ColorRecord(88, *node.ForegroundColor()));
    AddWord(atom, 208, Rounded(ToSketchLength(MarginWidth())));

    // This test also guards the static_cast below, which is valid only for a group or fragment.
    // The attachment records are then limited to containers owned by no node or by a node of type
    // 8.
    if (!IsGroupOrFragment(container)) return;
    const SVXNode* owner = AsNode(container.Parent());
    if (owner && owner->NodeType != 8) return;
    const std::vector<int32_t>& order = static_cast<const SVXGroupOrFragment&>(container).ConnectionOrder;
    int32_t slots = 0;
    for (const SVXNode* neighbour : node.Neighbors()) {
        if (neighbour->NodeType != 12) continue;
        auto id = static_cast<int32_t>(neighbour->GetObjectID());
        if (order.empty()) {
            // Without a stated order the first neighbour of type 12 takes bit 1 and any further
            // one bit 2, so two or more give 3. With an order, only the first two IDs in it count
            // and other neighbours are ignored.
            slots = slots == 0 ? 1 : slots | 2;
        } else {
            if (id == order[0]) slots |= 1;
            if (order.size() >= 2 && id == order[1]) slots |= 2;
        }
    }
    if (slots == 0) return;
    AddByte(atom, 53, slots);
    AddWord(atom, 224, Rounded(ToSketchLength(BondLength())));
}

bool SketchBuilder::ConvertBond(const SVXBond& bond, MDLSketchObj& object, Walk& walk)
{
    // Bonds refer to atoms by object ID, while the sketch uses the walk's numbers, so both ends
    // must be numbered before their bond. A bond with an end that has none is refused before
    // anything is added to object.
    auto begin = walk.numbers.find(static_cast<uint32_t>(bond.B));
    auto end = walk.numbers.find(static_cast<uint32_t>(bond.E));
    if (begin == walk.numbers.end() || end == walk.numbers.end()) return false;
    int32_t a = begin->second, b = end->second;
    int32_t display = bond.Details().Display;
    // These displays differ from their partners only in direction, so the ends are swapped and
    // both share a stereo code: 6 and 7 each give 1 with a wedge. The swap comes before the dative
    // lookup, which sees the atoms in written order.
    if (display == 4 || display == 7 || display == 10 || display == 12) std::swap(a, b);

    object.AddChild(std::make_unique<MDLSketchWordPair>(39, a, b));
    AddByte(object, 5, Rounded(ToSketchLength(LineWidth())));
    if (bond.ForegroundColor()) object.AddChild(ColorRecord(88, *bond.ForegroundColor()));

    int32_t type = BondTypeCode(bond.Order);
    if (bond.Order == 4096) {
        // Tests with count before indexing, because operator[] on the map would insert a null
        // entry for a missing number.
        MDLSketchObj* first = walk.objects.count(a) ? walk.objects[a] : nullptr;
        MDLSketchObj* second = walk.objects.count(b) ? walk.objects[b] : nullptr;
        ApplyDativeCharges(first, second, type);
    }
    // Type 1 is expressed by leaving the record out.
    if (type != 1) AddByte(object, 40, type);

    int32_t stereo = 0;
    bool wedge = false;
    switch (display) {
    case 1: case 2: case 13: case 14: stereo = 6; break;
    case 3: case 4: stereo = 6; wedge = true; break;
    case 5: stereo = 1; break;
    case 6: case 7: case 9: case 10: stereo = 1; wedge = true; break;
    case 8: stereo = type == 2 ? 3 : 4; break;
    case 11: case 12: stereo = type == 2 ? 3 : 4; wedge = true; break;
    default: break;
    }
    // Code 3 arises only for type 2, so this keeps stereo marks on single bonds and the one mark
    // that belongs to a double bond; other combinations are left out.
    if (stereo != 0 && (type == 1 || stereo == 3)) AddByte(object, 41, stereo);
    if (display == 5 || display == 1) AddByte(object, 82, 1);
    if (type == 2) {
        // Each side has two document values, 1 and 257 or 2 and 258, that are written alike; 256
        // becomes 3, and anything else leaves the side unstated.
        int32_t side = 0;
        if (bond.DoublePosition == 1 || bond.DoublePosition == 257) side = 1;
        if (bond.DoublePosition == 2 || bond.DoublePosition == 258) side = 2;
        if (bond.DoublePosition == 256) side = 3;
        if (side) AddByte(object, 46, side);
    }
    if (type >= 2) AddWord(object, 207, (BondSpacing() & 0xFFFF) / 10);
    if (wedge) AddWord(object, 207, Rounded(ToSketchLength(BoldWidth()) * 1.5));
    if (stereo == 6) AddWord(object, 206, Rounded(ToSketchLength(HashSpacing())));
    if (bond.Details().Topology == 1 || bond.Details().Topology == 2)
        AddByte(object, 43, bond.Details().Topology);
    // Indexed directly by the participation value. Entry 0 only fills the place, since the range
    // test admits 1 to 6.
    static const int32_t kCentreCodes[] = {0, 1, 4, 8, 12, 15, 2};
    if (bond.Details().RxnParticipation >= 1 && bond.Details().RxnParticipation <= 6)
        AddByte(object, 44, kCentreCodes[bond.Details().RxnParticipation]);
    return true;
}

// Expresses a dative bond, which has no type code of its own, through a double bond, a valence or
// a pair of charges. It reads and alters the records of finished atoms, so both ends must have
// been converted first.
void SketchBuilder::ApplyDativeCharges(MDLSketchObj* first, MDLSketchObj* second, int32_t& bondType)
{
    int32_t firstType = ChildValue(first, 23, 6);
    int32_t secondType = ChildValue(second, 23, 6);
    // For sulfur, selenium, tellurium and polonium as first atom the bond becomes double and no
    // charge changes.
    if (firstType == 16 || firstType == 34 || firstType == 52 || firstType == 84) {
        bondType = 2;
    } else if (secondType == 6 && Element_IsMetal(firstType)) {
        if (!second) return;
        // From a metal to carbon, the carbon's valence is set to 3, replacing any value written
        // earlier. A charge is lowered only where a record exists; unlike ShiftCharge, this branch
        // does not create one.
        if (auto* valence = dynamic_cast<MDLSketchByte*>(second->FindChildOfType(30)))
            valence->value = 3;
        else
            AddByte(*second, 30, 3);
        if (auto* charge = dynamic_cast<MDLSketchByte*>(second->FindChildOfType(27)); charge && charge->value > 0)
            charge->value -= 1;
    } else {
        // In the remaining cases the bond stays single and the charges move: from a neutral
        // nitrogen to a neutral boron, the records become 17 and 15. The sum over both atoms is
        // unchanged, and a missing atom is passed over.
        ShiftCharge(first, 1);
        ShiftCharge(second, -1);
    }
}
