/*
 * Turns the record tree of an MDL sketch into an SVX document with a single page. The constructor
 * of the converter runs the whole job: it converts the top-level molecules, fonts and colours in
 * file order, gathers the remaining loose objects into one more fragment, and then runs the passes
 * that need the finished walk. Within an object list, atoms come before bonds and bonds before
 * S-groups, because the later kinds find the earlier ones by list index through objectMap_. Pen
 * widths, spacings, R-group numbers and atom map numbers are collected in members on the way and
 * evaluated at the end.
 */
#include "sketch/SketchToSVXConverter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "core/kvIsotopes.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "sketch/MDLSketchRecords.h"

namespace {

// Object types of the sketch.
constexpr int32_t kSubsketch = 10;
constexpr int32_t kMol = 12;
constexpr int32_t kRGroupLabel = 17;
constexpr int32_t kBond = 32;
constexpr int32_t kAtom = 33;
constexpr int32_t kSGroup = 34;

// Gives -1 for a record that is not an object, which matches none of the kinds above, so callers
// can compare the result without a check of their own.
int32_t ObjectTypeOf(const MDLSketchObj& record)
{
    const auto* object = dynamic_cast<const MDLSketchObjObj*>(&record);
    return object ? object->objectType : -1;
}

// The value of a byte or word child record of that code, or fallback.
int32_t ChildValue(const MDLSketchObj& parent, int32_t code, int32_t fallback)
{
    // A missing child is a null pointer here; both casts then yield null and the fallback is
    // returned, as it is for a child that is neither a byte nor a word.
    const MDLSketchObj* child = parent.FindChildOfType(code);
    if (const auto* byte = dynamic_cast<const MDLSketchByte*>(child)) return byte->value;
    if (const auto* word = dynamic_cast<const MDLSketchWord*>(child)) return word->value;
    return fallback;
}

// Decides whether a container becomes a group or a fragment: one that holds further molecules or
// subsketches has to be a group.
bool HoldsMoleculeOrSubsketch(const MDLSketchObj& record)
{
    return record.FindObjectOfKind(kMol) || record.FindObjectOfKind(kSubsketch);
}

// Describes an atom type value outside the element range 1 to 103: the text to show and the
// NodeType that replaces the default of 1.
struct SpecialAtomType {
    int32_t value;
    const char* label;
    int32_t nodeType;
};

// An empty label means that no label text is set, so those rows change just the node type.
// ConvertAtom scans the table by value, so the order of the rows does not matter.
const SpecialAtomType kSpecialAtomTypes[] = {
    {104, "D", 1},   {105, "T", 1},   {106, "R", 7},   {107, "X", 7},   {108, "Gly", 4}, {109, "Ala", 4},
    {110, "Val", 4}, {111, "Leu", 4}, {112, "Ile", 4}, {113, "Ser", 4}, {114, "Thr", 4}, {115, "Asp", 4},
    {116, "Asn", 4}, {117, "Glu", 4}, {118, "Gln", 4}, {119, "Lys", 4}, {120, "Hyl", 4}, {121, "His", 4},
    {122, "Arg", 4}, {123, "Phe", 4}, {124, "Tyr", 4}, {125, "Trp", 4}, {126, "Thy", 4}, {127, "Cys", 4},
    {128, "Cst", 4}, {129, "Met", 4}, {130, "Pro", 4}, {131, "Hyp", 4}, {257, "Q", 7},   {258, "A", 7},
    {270, "", 2},    {271, "", 2},    {272, "", 5},
};

// Scans in table order and returns the first match. With {{1, 1}, {2, 0}, {5, 2}} and fallback -1,
// the value 5 gives 2 and the value 3 gives -1.
int32_t MapValue(int32_t value, std::initializer_list<std::pair<int32_t, int32_t>> table, int32_t fallback)
{
    for (const auto& [from, to] : table)
        if (from == value) return to;
    return fallback;
}

} // namespace

// ---- Shared conversions -------------------------------------------------------

int32_t SketchToSVXConverter::ToSVXCoordinate(double value)
{
    // One sketch unit is 6553.6 SVX units, so 2.0 becomes 13107.2 and is cut to 13107.
    double scaled = value * 6553.6;
    // Written as a negated test so that NaN lands here too and becomes 0. Values past either end
    // are clamped first, because casting a double that does not fit into int32_t is undefined.
    if (!(scaled > -2147483648.0)) return std::isnan(scaled) ? 0 : INT32_MIN;
    if (scaled > 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(scaled);
}

// Returns the index of the record's colour in the document's table, adding it when needed, or -1
// when the record is null or not a colour. Callers that can meet -1 test for it before they set an
// object's colour.
int32_t SketchToSVXConverter::ColorIndexForRecord(const MDLSketchObj* record)
{
    const auto* colour = dynamic_cast<const MDLSketchColor*>(record);
    if (!colour) return -1;
    auto widen = [](int32_t c) {
        // Widens 8 bits to 16 so that both ends of the range are kept: 0 stays 0 and 255 becomes
        // 255 * 256 + 255 = 65535. From 128 up the low byte is filled, below that it is 0, so 127
        // gives 32512.
        c &= 0xFF;
        return static_cast<uint16_t>(c * 256 + (c >= 128 ? 255 : 0));
    };
    SVXColor value{widen(colour->red), widen(colour->green), widen(colour->blue)};
    return document_->colorTable.FindOrAddColor(value);
}

// Finds a font by exact name or appends it, so a name gets one table entry however often the
// sketch repeats it. An empty name gives -1 and leaves the table alone.
int32_t SketchToSVXConverter::FontIdForName(const std::string& name)
{
    if (name.empty()) return -1;
    for (SVXFontTableEntry& entry : document_->fontTable.fonts) {
        if (entry.name != name) continue;
        entry.charSet = charset_;
        return entry.fontID;
    }
    SVXFontTableEntry entry;
    // The ID is the number of fonts present before the new one is added, so it has to be read
    // before AddFont.
    entry.fontID = static_cast<uint16_t>(document_->fontTable.fonts.size());
    entry.charSet = charset_;
    entry.name = name;
    document_->fontTable.AddFont(entry);
    return entry.fontID;
}

int32_t SketchToSVXConverter::FontIdForRecord(const MDLSketchObj* record)
{
    const auto* font = dynamic_cast<const MDLSketchFont*>(record);
    return font ? FontIdForName(font->name) : -1;
}

// ---- The walk -----------------------------------------------------------------

SketchToSVXConverter::SketchToSVXConverter(const MDLSketchFile& file)
{
    // Has to be set before any record is converted, because FontIdForName stamps charset_ on each
    // entry it finds or adds.
    charset_ = file.encoding == SketchEncoding::BinaryBigEndian ? 10000 : 1252;
    encoding_ = file.encoding;
    document_ = std::make_unique<SVXDocument>(0);
    // The document owns the page; page_ is a plain pointer into it, which the conversion methods
    // use to add objects directly to the page from any depth.
    page_ = static_cast<SVXPage*>(document_->AddChild(std::make_unique<SVXPage>(0)));
    SVXDrawingSettings& settings = document_->settings;
    // Records act in file order: a later font or colour record replaces the settings of an earlier
    // one, and a molecule is converted with the label style in force at that point.
    for (const auto& record : file.children) {
        if (record->type == 3 && ObjectTypeOf(*record) == kMol) {
            ConvertMolecule(*record);
        } else if (const auto* font = dynamic_cast<const MDLSketchFont*>(record.get()); font && record->type == 11) {
            uint16_t id = static_cast<uint16_t>(FontIdForRecord(font));
            uint16_t size = SketchFontSizeToSVX(font->size);
            settings.captionStyle.font = id;
            settings.captionStyle.face = static_cast<uint16_t>(font->style);
            settings.captionStyle.size = size;
            settings.labelStyle.font = id;
            // Labels take the same style as captions with bits 0x20 and 0x40 set as well, so a
            // style of 1 becomes 0x61.
            settings.labelStyle.face = static_cast<uint16_t>(font->style | 0x60);
            settings.labelStyle.size = size;
            settings.hasCaptionStyle = settings.hasLabelStyle = true;
        } else if (record->type == 88) {
            uint16_t colour = static_cast<uint16_t>(ColorIndexForRecord(record.get()));
            settings.labelStyle.color = settings.captionStyle.color = colour;
        } else if (record->type == 89) {
            // Called for its side effect: the colour is entered in the table, and the index is not
            // needed.
            ColorIndexForRecord(record.get());
        }
    }
    // Collects the top-level objects that are not molecules. The true argument makes
    // ConvertObjectList skip the molecules, which the loop above has already placed on the page.
    // The fragment is dropped when nothing was converted.
    auto fragment = std::make_unique<SVXFragment>(NextID());
    if (ConvertObjectList(*fragment, file, true)) page_->AddChild(std::move(fragment));
    // These passes wait for the end of the walk because the group for an R number, a pen width or
    // the second atom of a map number may sit in any later molecule.
    LinkRGroupAtoms();
    ApplySettings();
    LabelAtoms();
    AddReactionStep();
}

// Picks the container by content: a value of 2 in record 59 makes a named alternative group, a
// nested list with molecules or subsketches makes a plain group, and the rest become fragments.
// The container is filled first and then handed to the page.
void SketchToSVXConverter::ConvertMolecule(const MDLSketchObj& mol)
{
    std::unique_ptr<SVXObject> container;
    const MDLSketchObj* sub = mol.FindChildOfType(19);
    if (ChildValue(mol, 59, 0) == 2) {
        container = std::make_unique<SVXNamedAlternativeGroup>(NextID());
        NoteRGroup(*container, mol);
    }
    else if (sub && HoldsMoleculeOrSubsketch(*sub))
        container = std::make_unique<SVXGroup>(NextID());
    else
        container = std::make_unique<SVXFragment>(NextID());
    ConvertContainer(*container, mol);
    page_->AddChild(std::move(container));
}

// Converts the children of a molecule or subsketch and calls itself for nested ones. Objects held
// in a list record of type 19 go through ConvertObjectList, which resolves index references;
// objects that are direct children are handled here.
void SketchToSVXConverter::ConvertContainer(SVXObject& container, const MDLSketchObj& object)
{
    for (const auto& child : object.children) {
        if (child->type == 19) {
            ConvertObjectList(container, *child, false);
            continue;
        }
        if (child->type != 3) continue;
        if (std::unique_ptr<SVXGraphicObject> drawing = ConvertDrawing(*child)) {
            // The drawing is moved into the container, so the map keeps the pointer that AddChild
            // returns.
            objectMap_[child.get()] = container.AddChild(std::move(drawing));
            continue;
        }
        int32_t kind = ObjectTypeOf(*child);
        if (kind != kMol && kind != kSubsketch) continue;
        if (ChildValue(*child, 59, 0) == 2) {
            auto group = std::make_unique<SVXNamedAlternativeGroup>(NextID());
            NoteRGroup(*group, *child);
            ConvertContainer(*group, *child);
            // An alternative group goes on the page itself, however deep its molecule is nested,
            // whereas an ordinary molecule stays inside its parent container.
            page_->AddChild(std::move(group));
        } else {
            auto fragment = std::make_unique<SVXFragment>(NextID());
            ConvertContainer(*fragment, *child);
            container.AddChild(std::move(fragment));
        }
    }
}

// Converts one object list in three passes and returns true if anything came of it. The
// constructor uses the result to decide whether to keep its fragment.
bool SketchToSVXConverter::ConvertObjectList(SVXObject& container, const MDLSketchObj& list, bool topLevel)
{
    bool result = false;
    // Bonds, S-groups and attachment lists name objects by their position among the type 3
    // records. With records of types 3, 11, 3, object index 1 is the third record. Objects that
    // are not converted must still be counted, or the later numbers would shift.
    IndexMap index;
    for (const auto& child : list.children)
        if (child->type == 3) index.push_back(child.get());
    AttachSlots slots;
    for (const MDLSketchObj* object : index) {
        int32_t kind = ObjectTypeOf(*object);
        if (std::unique_ptr<SVXGraphicObject> drawing = ConvertDrawing(*object)) {
            objectMap_[object] = container.AddChild(std::move(drawing));
            result = true;
        } else if (kind == kRGroupLabel) {
            if (std::unique_ptr<SVXText> text = ConvertRGroupLabel(*object)) {
                container.AddChild(std::move(text));
                result = true;
            }
        } else if (kind == kAtom) {
            std::unique_ptr<SVXNode> node = ConvertAtom(*object, index, slots);
            objectMap_[object] = container.AddChild(std::move(node));
            result = true;
        } else if (kind == kSubsketch) {
            auto group = std::make_unique<SVXGroup>(NextID());
            ConvertContainer(*group, *object);
            // A subsketch is placed on the page, not in the current container.
            page_->AddChild(std::move(group));
            result = true;
        } else if (kind == kMol && !topLevel) {
            const MDLSketchObj* sub = object->FindChildOfType(19);
            std::unique_ptr<SVXObject> inner;
            if (HoldsMoleculeOrSubsketch(*object) || (sub && HoldsMoleculeOrSubsketch(*sub)))
                inner = std::make_unique<SVXGroup>(NextID());
            else
                inner = std::make_unique<SVXFragment>(NextID());
            ConvertContainer(*inner, *object);
            container.AddChild(std::move(inner));
            result = true;
        }
    }
    // Needs a pass of its own after the atoms: a bond may be stored ahead of its atoms, and
    // Converted would then not find its ends.
    for (const MDLSketchObj* object : index) {
        if (ObjectTypeOf(*object) != kBond) continue;
        if (std::unique_ptr<SVXBond> bond = ConvertBond(*object, index)) {
            objectMap_[object] = container.AddChild(std::move(bond));
            result = true;
        }
    }
    // Runs last of the three passes because S-groups look up both nodes and bonds.
    for (const MDLSketchObj* object : index) {
        if (ObjectTypeOf(*object) != kSGroup) continue;
        // Types from 3 up are drawn as brackets; the lower ones, including 0 for a missing record,
        // go to ConvertStructureGroup, which accepts 1 and 2.
        if (ChildValue(*object, 54, 0) >= 3) {
            if (ConvertBracketGroup(*object, index, object->FindChildOfType(164))) result = true;
        } else if (ConvertStructureGroup(container, *object, index)) {
            result = true;
        }
    }
    AddAttachmentPoints(container, slots);
    return result;
}

// Records which group stands for an R number, for LinkRGroupAtoms. The label is looked for in the
// molecule first and then in its nested list; without a label or a number record nothing is noted.
void SketchToSVXConverter::NoteRGroup(const SVXObject& group, const MDLSketchObj& mol)
{
    const MDLSketchObj* label = mol.FindObjectOfKind(kRGroupLabel);
    if (!label)
        if (const MDLSketchObj* sub = mol.FindChildOfType(19)) label = sub->FindObjectOfKind(kRGroupLabel);
    if (label && label->FindChildOfType(49)) rGroupIDs_.emplace(ChildValue(*label, 49, 0), group.GetObjectID());
}

void SketchToSVXConverter::LinkRGroupAtoms()
{
    // Atoms whose number has no group are left without a link.
    for (const auto& [node, number] : rGroupAtoms_) {
        const auto found = rGroupIDs_.find(number);
        if (found != rGroupIDs_.end())
            node->SetDetail(&SVXNodeDetails::AltGroupID, static_cast<int32_t>(found->second));
    }
}

// Returns the SVX object made from the list entry at that index, or null when the index is out of
// range or the entry was not converted. Callers pass the result through dynamic_cast, which
// accepts null and also rejects an object of the wrong kind.
SVXObject* SketchToSVXConverter::Converted(const IndexMap& index, int32_t objectIndex) const
{
    if (objectIndex < 0 || static_cast<size_t>(objectIndex) >= index.size()) return nullptr;
    auto found = objectMap_.find(index[static_cast<size_t>(objectIndex)]);
    return found == objectMap_.end() ? nullptr : found->second;
}

std::unique_ptr<SVXText> SketchToSVXConverter::ConvertRGroupLabel(const MDLSketchObj& object)
{
    const MDLSketchObj* number = object.FindChildOfType(49);
    if (!number) return nullptr;
    // A number record of 3 gives the text R3. Without that record there is no label, and the
    // caller adds nothing.
    std::string label = "R" + std::to_string(ChildValue(object, 49, 0));
    const SVXTextStyle& labelStyle = document_->settings.labelStyle;
    // Starts from the document's label style; a font or colour record of the object's own then
    // replaces the matching parts.
    SVXStyleRun run{0, labelStyle.font, labelStyle.face, labelStyle.size, 0};
    if (const auto* font = dynamic_cast<const MDLSketchFont*>(object.FindChildOfType(11))) {
        run.font = static_cast<uint16_t>(FontIdForRecord(font));
        run.face = static_cast<uint16_t>(font->style);
        run.size = SketchFontSizeToSVX(font->size);
    }
    if (const MDLSketchObj* colour = object.FindChildOfType(88))
        run.color = static_cast<uint16_t>(ColorIndexForRecord(colour));
    auto text = std::make_unique<SVXText>(NextID(), label);
    text->Text.runs.push_back(run);
    // Placed where the sketch drew it, as a text object is.
    if (const auto* rect = dynamic_cast<const MDLSketchRect*>(object.FindChildOfType(13))) {
        const SVXRect box = rect->ToSVXRect();
        text->SetBounds(box);
        // The text position lies one font size below the top of the box. Size is in twentieths, so
        // 200 moves it down by 200 * 65536 / 20 = 655360. The product is formed in 64 bits, since
        // a size of 40000 would already overflow 32, and before the division, since 65536 / 20 is
        // not whole.
        text->SetPosition(box.left, static_cast<int32_t>(box.top + int64_t(run.size) * 65536 / 20));
    }
    return text;
}

// ---- Atoms and bonds ----------------------------------------------------------

std::unique_ptr<SVXNode> SketchToSVXConverter::ConvertAtom(const MDLSketchObj& atom, const IndexMap& index,
                                                          AttachSlots& slots)
{
    // Fills the node from the atom's child records in file order. What concerns its label is
    // gathered in entry and queued in labelEntries_, because labels are made after the settings
    // are final.
    auto node = std::make_unique<SVXNode>(NextID());
    node->SetDetail(&SVXNodeDetails::LabelDisplay, 1);
    AtomLabelEntry entry;
    int32_t massDifference = 0;
    for (const auto& child : atom.children) {
        const MDLSketchObj* record = child.get();
        // Stays 0 for a record that is neither a byte nor a word, so value is defined in each case
        // below.
        int32_t value = 0;
        if (const auto* byte = dynamic_cast<const MDLSketchByte*>(record)) value = byte->value;
        if (const auto* word = dynamic_cast<const MDLSketchWord*>(record)) value = word->value;
        const auto* text = dynamic_cast<const MDLSketchString*>(record);
        switch (record->type) {
        case 11: entry.font = dynamic_cast<const MDLSketchFont*>(record); break;
        case 19: {
            auto fragment = std::make_unique<SVXFragment>(NextID());
            ConvertObjectList(*fragment, *record, false);
            node->AddChild(std::move(fragment));
            node->NodeType = 5;
            break;
        }
        case 22:
            if (const auto* point = dynamic_cast<const MDLSketchFloatPair*>(record))
                node->SetPosition(ToSVXCoordinate(point->x), ToSVXCoordinate(point->y));
            break;
        case 23:
            node->NodeType = 1;
            if (value >= 1 && value <= 103) {
                node->Element = static_cast<int16_t>(value);
            } else if (value > 1000 && value % 1000 == 275) {
                // The R number is coded in the thousands: 1275 gives R1 and 12275 gives R12. The
                // node is also remembered so that LinkRGroupAtoms can tie it to its group once all
                // groups are known.
                entry.rGroupNumber = value / 1000;
                entry.labelText = "R" + std::to_string(entry.rGroupNumber);
                rGroupAtoms_.emplace_back(node.get(), entry.rGroupNumber);
            } else {
                const SpecialAtomType* special = nullptr;
                for (const SpecialAtomType& type : kSpecialAtomTypes)
                    if (type.value == value) special = &type;
                if (!special) {
                    // An unknown value keeps NodeType 1 and shows this text; the break leaves the
                    // switch, as there is no table row to apply.
                    entry.labelText = "unk";
                    break;
                }
                node->NodeType = special->nodeType;
                if (value == 271) node->SetDetail(&SVXNodeDetails::ElementListExcludes, true);
                if (*special->label) entry.labelText = special->label;
            }
            break;
        case 24:
            if (const auto* list = dynamic_cast<const MDLSketchCountedWords*>(record)) {
                node->MutableDetails().ElementList.clear();
                for (int32_t element : list->values)
                    node->MutableDetails().ElementList.push_back(static_cast<int16_t>(element));
            }
            break;
        case 25:
            if (text && !text->text.empty()) entry.labelText = text->text;
            break;
        // Charges are stored with an offset of 16 and go into the top byte: 17 means +1 and gives
        // 1 << 24, 15 means -1 and gives 0xFF000000. The shift is done unsigned because shifting a
        // negative value left is undefined before C++20.
        case 27: node->Charge = static_cast<int32_t>(static_cast<uint32_t>(value - 16) << 24); break;
        case 28:
            node->SetDetail(&SVXNodeDetails::Radical, value);
            break;
        // Stored with an offset of 19, so 20 means one mass unit more. It is applied after the
        // loop, because the record that sets the element may come later.
        case 29: massDifference = value - 19; break;
        case 30: entry.valence = value; break;
        case 31:
            node->MutableDetails().RingBondCount =
                MapValue(value, {{1, 1}, {2, 0}, {5, 2}, {6, 3}, {7, 4}}, -1);
            break;
        case 32:
            // Value 1 means zero free sites, 2 means exactly zero substituents, and 4 to 9 mean
            // exactly 1 to 6. Other values leave the node unchanged.
            if (value == 1) {
                node->SetDetail(&SVXNodeDetails::SubstituentKind, SVXProp::FreeSites);
                node->SetDetail(&SVXNodeDetails::SubstituentCount, 0);
            } else if (value == 2 || (value >= 4 && value <= 9)) {
                node->SetDetail(&SVXNodeDetails::SubstituentKind, SVXProp::SubstituentsExactly);
                node->SetDetail(&SVXNodeDetails::SubstituentCount,
                                static_cast<int8_t>(value == 2 ? 0 : value - 3));
            }
            break;
        case 34:
            node->SetDetail(&SVXNodeDetails::ImplicitHydrogens, true);
            break;
        case 35:
            node->SetDetail(&SVXNodeDetails::UnsaturatedBonds, 2);
            break;
        case 36:
            if (text) node->SetDetail(&SVXNodeDetails::AtomNumber, text->text);
            break;
        case 37: entry.displayFlags = value; break;
        case 38:
            if (value == 5 || value == 6) {
                node->SetDetail(&SVXNodeDetails::HydrogenDotOrDash,
                                value == 5 ? SVXProp::HDot : SVXProp::HDash);
                node->SetDetail(&SVXNodeDetails::LabelDisplay, 0);
            }
            break;
        case 53:
            // The two bits are independent: a value of 3 puts this atom in both slots, and
            // AddAttachmentPoints then gives it two points. A later atom with the same bit takes
            // over the slot.
            if (value & 1) slots.slot[0] = node.get();
            if (value & 2) slots.slot[1] = node.get();
            break;
        case 60:
            if (const auto* list = dynamic_cast<const MDLSketchCountedWords*>(record); list && list->values.size() >= 2)
                for (int32_t objectIndex : list->values)
                    entry.attachments.push_back(objectIndex >= 0 && static_cast<size_t>(objectIndex) < index.size()
                                                    ? index[static_cast<size_t>(objectIndex)]
                                                    : nullptr);
            break;
        case 79:
            node->SetDetail(&SVXNodeDetails::RxnChange, true);
            break;
        case 80:
            node->SetDetail(&SVXNodeDetails::RxnStereo, value);
            break;
        case 88: {
            int32_t colour = ColorIndexForRecord(record);
            entry.color = colour;
            if (colour >= 0) node->SetForegroundColor(static_cast<uint16_t>(colour));
            break;
        }
        // Gathers the IDs of the nodes that share a map number, in the order they are converted;
        // AddReactionStep pairs them.
        case 96: atomMapNumbers_[value].push_back(static_cast<int32_t>(node->GetObjectID())); break;
        case 98: entry.hydrogenDisplay = value; break;
        case 208: marginWidths_.push_back(value); break;
        case 232:
            if (text) {
                int element = Elements_FromSymbolString(text->text, nullptr, false);
                node->Element = static_cast<int16_t>(element);
                // Text that is no element symbol is kept as the label, so it still shows although
                // Element is 0.
                if (element == 0 && !text->text.empty()) entry.labelText = text->text;
            }
            break;
        case 235:
            node->SetDetail(&SVXNodeDetails::LabelDisplay, 0);
            break;
        case 257: entry.lowAttachment = true; break;
        default: break;
        }
    }
    if (massDifference != 0) {
        // The added 0.5 makes the cast round to the nearest whole mass: 34.97 with a difference of
        // 2 gives 37.47, stored as 37. A result that does not fit the 16-bit field is stored as 0.
        double mass = Elements_MainIsotopeMass(node->Element) + massDifference + 0.5;
        node->SetDetail(&SVXNodeDetails::Isotope,
                        static_cast<int16_t>(mass > 0 && mass < 32768 ? static_cast<int32_t>(mass) : 0));
    }
    // A font or colour alone does not queue an entry; there must be something that affects the
    // label itself.
    bool anything = entry.valence >= 0 || entry.displayFlags >= 0 || entry.hydrogenDisplay >= 0 ||
                    !entry.labelText.empty() || !entry.attachments.empty() || entry.lowAttachment ||
                    entry.rGroupNumber >= 0;
    if (anything) {
        entry.node = node.get();
        labelEntries_.push_back(std::move(entry));
    }
    return node;
}

std::unique_ptr<SVXBond> SketchToSVXConverter::ConvertBond(const MDLSketchObj& record, const IndexMap& index)
{
    // Returns null when the two ends cannot be resolved to nodes, and the caller then adds no
    // bond. Widths and spacings read on the way still count towards the document settings.
    auto bond = std::make_unique<SVXBond>(NextID());
    bool connected = false;
    bool alternate = false;
    // Held back until all records are read, because the display and alternate records that decide
    // its meaning may follow it.
    std::optional<int32_t> spacing;
    for (const auto& child : record.children) {
        int32_t value = 0;
        if (const auto* byte = dynamic_cast<const MDLSketchByte*>(child.get())) value = byte->value;
        if (const auto* word = dynamic_cast<const MDLSketchWord*>(child.get())) value = word->value;
        switch (child->type) {
        case 5: penWidths_.push_back(value); break;
        case 39:
            if (const auto* atoms = dynamic_cast<const MDLSketchWordPair*>(child.get())) {
                auto* begin = dynamic_cast<SVXNode*>(Converted(index, atoms->first));
                auto* end = dynamic_cast<SVXNode*>(Converted(index, atoms->second));
                // The first pair whose two atoms both resolve wins; later pairs are ignored.
                if (begin && end && !connected) {
                    bond->Connect(begin, end);
                    connected = true;
                }
            }
            break;
        case 40:
            // Values not listed become 1; a value of 3, for example, becomes 4 and a value of 5
            // becomes 3. Value 4 also sets the display, which record 41 may still change.
            bond->Order = MapValue(value, {{2, 2}, {3, 4}, {4, 128}, {5, 3}, {6, 129}, {7, 130}, {8, -1}}, 1);
            if (value == 4) bond->SetDetail(&SVXBondDetails::Display, 1);
            break;
        case 41:
            bond->MutableDetails().Display =
                MapValue(value, {{1, 6}, {3, 8}, {4, 8}, {6, 3}}, bond->Details().Display);
            break;
        case 43:
            bond->MutableDetails().Topology = MapValue(value, {{1, 1}, {2, 2}}, 0);
            break;
        case 44:
            bond->MutableDetails().RxnParticipation = MapValue(
                value, {{1, 1}, {2, 6}, {4, 2}, {5, 2}, {8, 3}, {9, 3}, {12, 4}, {13, 4}, {15, 5}, {-1, 5}},
                0);
            break;
        case 46: bond->DoublePosition = MapValue(value, {{1, 257}, {2, 258}, {3, 256}}, bond->DoublePosition); break;
        case 82: alternate = value == 1; break;
        case 88: {
            int32_t colour = ColorIndexForRecord(child.get());
            if (colour >= 0) bond->SetForegroundColor(static_cast<uint16_t>(colour));
            break;
        }
        case 206: hashSpacings_.push_back(value); break;
        case 207: spacing = value; break;
        default: break;
        }
    }
    // The same record holds a wedge's width, which is no spacing of a double bond's lines (with
    // it, a wedged alanine's C=O came back with its second line more than twice as far off).
    const bool wedge = !alternate && (bond->Details().Display == 3 || bond->Details().Display == 6);
    if (spacing && !wedge) bondSpacings_.push_back(*spacing);
    if (alternate && (bond->Details().Display == 3 || bond->Details().Display == 6)) {
        // Switches the two wedge displays to their alternate forms, 3 to 1 and 6 to 5. The flag
        // also tells ApplySettings to keep the median pen width as the line width.
        bond->SetDetail(&SVXBondDetails::Display, bond->Details().Display == 3 ? 1 : 5);
        alternateStereo_ = true;
    }
    if (!connected) return nullptr;
    return bond;
}

// ---- Structure groups ---------------------------------------------------------

bool SketchToSVXConverter::RemoveLabelEntry(const SVXNode* node)
{
    // ConvertAtom queues at most one entry for a node, so erasing the first match is enough.
    // Returns whether there was one.
    auto found = std::find_if(labelEntries_.begin(), labelEntries_.end(),
                              [node](const AtomLabelEntry& entry) { return entry.node == node; });
    if (found == labelEntries_.end()) return false;
    labelEntries_.erase(found);
    return true;
}

// Handles link nodes and the attachment points of abbreviated groups. Returns true when a queued
// label was removed, not whenever a node was changed.
bool SketchToSVXConverter::ConvertStructureGroup(SVXObject& container, const MDLSketchObj& group,
                                                 const IndexMap& index)
{
    int32_t groupType = ChildValue(group, 54, 0);
    if (groupType != 1 && groupType != 2) return false;
    if (groupType == 2 && !group.FindChildOfType(61)) return false;
    // Each pair holds a bond index and then an atom index. Record 164 takes precedence over the
    // flat list of record 51, where an odd last value is dropped: five values give two pairs.
    std::vector<std::pair<int32_t, int32_t>> pairs;
    const auto* newAttach = dynamic_cast<const MDLSketchSGroupNewAtch*>(group.FindChildOfType(164));
    if (newAttach) {
        for (const MDLSketchSGroupAtchData& entry : newAttach->entries) pairs.emplace_back(entry.words[0], entry.words[1]);
    } else if (const auto* attach = dynamic_cast<const MDLSketchCountedWords*>(group.FindChildOfType(51))) {
        for (size_t i = 0; i + 1 < attach->values.size(); i += 2) pairs.emplace_back(attach->values[i], attach->values[i + 1]);
    }
    const auto* repeat = dynamic_cast<const MDLSketchWord*>(group.FindChildOfType(244));
    bool result = false;
    auto* fragment = dynamic_cast<SVXFragment*>(&container);
    for (const auto& [bondIndex, atomIndex] : pairs) {
        auto* node = dynamic_cast<SVXNode*>(Converted(index, atomIndex));
        auto* bond = dynamic_cast<SVXBond*>(Converted(index, bondIndex));
        // A repeat record makes the atom of the first pair a link node with that upper count; the
        // break ignores the remaining pairs.
        if (groupType == 1 && repeat) {
            if (node) {
                node->NodeType = SVXNode::kLinkNode;
                node->SetDetail(&SVXNodeDetails::LinkCountHigh, static_cast<int16_t>(repeat->value));
            }
            break;
        }
        if (!bond) continue;
        // Takes the end of the bond opposite the atom named in the pair: for a bond from A to B
        // and atom A, that is B.
        SVXNode* outer = bond->BeginNode() == node ? bond->EndNode() : bond->BeginNode();
        if (!outer) continue;
        // The outer atom becomes the same kind of node as AddAttachmentPoints creates, so its
        // queued label is taken out before LabelAtoms runs.
        outer->NodeType = 12;
        if (RemoveLabelEntry(outer)) result = true;
        // The order matters just with several attachments, so it is recorded when record 164 lists
        // more than one and the container is a fragment. The IDs follow the order of the entries.
        if (newAttach && newAttach->entries.size() > 1 && fragment)
            fragment->ConnectionOrder.push_back(static_cast<int32_t>(outer->GetObjectID()));
    }
    return result;
}

// Gives each filled slot a new node of type 12, bonded to the marked atom, in slot order. The node
// is added to the container first so that the bond can be connected to the pointer AddChild
// returns.
void SketchToSVXConverter::AddAttachmentPoints(SVXObject& container, const AttachSlots& slots)
{
    for (SVXNode* atom : slots.slot) {
        if (!atom) continue;
        auto point = std::make_unique<SVXNode>(NextID());
        point->NodeType = 12;
        auto* added = static_cast<SVXNode*>(container.AddChild(std::move(point)));
        auto bond = std::make_unique<SVXBond>(NextID());
        bond->Connect(atom, added);
        container.AddChild(std::move(bond));
    }
}

// ---- Settings and the reaction step ---------------------------------------------

void SketchToSVXConverter::ApplySettings()
{
    SVXDrawingSettings& settings = document_->settings;
    // Takes its list by value, so sorting leaves the collected member as it was. With an even
    // count it picks the upper middle: 1, 2, 3, 4 gives 3. The list must not be empty, which the
    // callers check.
    auto median = [](std::vector<int32_t> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    if (!marginWidths_.empty()) settings.marginWidth = ToSVXCoordinate(median(marginWidths_));
    if (!hashSpacings_.empty()) settings.hashSpacing = ToSVXCoordinate(median(hashSpacings_));
    // A spacing from the file: multiplied in 64 bits, then kept to the setting's 16 bits.
    if (!bondSpacings_.empty()) settings.bondSpacing = static_cast<uint16_t>(int64_t{median(bondSpacings_)} * 10);
    // Without pen widths the line and bold widths keep their defaults. Settings that do not depend
    // on pen widths have to be applied above this return.
    if (penWidths_.empty()) return;
    int32_t line = ToSVXCoordinate(median(penWidths_));
    int32_t bold = ToSVXCoordinate(*std::max_element(penWidths_.begin(), penWidths_.end()));
    settings.lineWidth = line;
    if (bold != line) {
        settings.boldWidth = bold;
        // When the widest pen differs from the median it is taken as the bold width, and the line
        // width becomes two thirds of it: a widest pen of 3 gives 19660 and a line of 13106.
        // Doubling in 64 bits avoids overflow, as the coordinate may be clamped at INT32_MAX.
        if (!alternateStereo_) settings.lineWidth = static_cast<int32_t>((2 * static_cast<int64_t>(bold)) / 3);
    }
}

void SketchToSVXConverter::AddReactionStep()
{
    if (atomMapNumbers_.empty()) return;
    auto step = std::make_unique<SVXReactionStep>(NextID());
    // A number makes a pair when exactly two nodes carry it: nodes 12 and 40 give (12, 40), while
    // a number found once or three times is left out. The step is added even if no pair results.
    for (const auto& [number, nodes] : atomMapNumbers_)
        if (nodes.size() == 2) step->ReactionStepAtomMap.emplace_back(nodes[0], nodes[1]);
    page_->AddChild(std::move(step));
}

std::unique_ptr<SVXDocument> ConvertSketchToSVX(const MDLSketchFile& file)
{
    // The constructor does all the work, so the document is complete here; TakeDocument passes it
    // to the caller before the converter is destroyed.
    SketchToSVXConverter converter(file);
    return converter.TakeDocument();
}
