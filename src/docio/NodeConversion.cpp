// Atoms from interchange nodes: position, label display, colour, query data, the label from the
// element list or generic nickname (or a pending label from the element data), stereo, child
// texts, and the structure behind a contracted label.
#include <algorithm>
#include <string>

#include "docio/DocumentProperties.h"
#include "docio/SVXReadContext.h"
#include "docio/portable/PropertyText.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "interchange/SVXTags.h"
#include "text/LabelParser.h"
#include "text/UndoAssignObjectsToParser.h"

namespace {

// Geometry value at which ConvertNode keeps a node's BondOrdering ids in tetrahedralOrderings.
constexpr int32_t kTetrahedral = 7;

// Reads the low 16 bits as a signed number, so a stored 0xFFFF comes back as -1 and not 65535;
// absent is returned only when the property is missing, not when it is zero.
int32_t Value16(const CSVXObject& record, uint16_t tag, int32_t absent) {
    return record.HasProperty(tag) ? static_cast<int16_t>(record.GetPropertyValue(tag)) : absent;
}

// Same rule for one byte: 0xFF gives -1. CheckQueryValues then decides whether a negative value is
// allowed for the field.
int8_t Value8(const CSVXObject& record, uint16_t tag, int8_t absent) {
    return record.HasProperty(tag) ? static_cast<int8_t>(record.GetPropertyValue(tag) & 0xFF) : absent;
}

// LabelDisplay, else HDot, else HDash; otherwise the code stays.
int32_t LabelDisplayCode(const CSVXObject& record, int32_t code) {
    if (record.HasProperty(SVXProp::LabelDisplay)) {
        static const int32_t kCodes[] = {NodeType::LabelAuto,  NodeType::LabelLeft,  NodeType::LabelCentre,
                                         NodeType::LabelRight, NodeType::LabelAbove, NodeType::LabelBelow};
        const uint32_t value = record.GetPropertyValue(SVXProp::LabelDisplay);
        // The value is an index into kCodes, so 2 gives LabelCentre; 6 and above would run past
        // the table and fall back to LabelAuto.
        return value < 6 ? kCodes[value] : NodeType::LabelAuto;
    }
    if (record.HasProperty(SVXProp::HDot)) return NodeType::HydrogenDot;
    if (record.HasProperty(SVXProp::HDash)) return NodeType::HydrogenDash;
    return code;
}

// Out-of-range query values are brought back to their defaults.
void CheckQueryValues(SVAtom* atom) {
    if (atom->substituentMode < 0 || atom->substituentMode > 3) atom->substituentMode = 0;
    if (atom->implicitHydrogens != 0 && atom->implicitHydrogens != 1) atom->implicitHydrogens = 1;
    // Here -1 is a legal value and the default for an absent property, unlike the neighbouring
    // fields, where a negative value is reset to 0 or 1.
    if (atom->ringBondCount < -1 || atom->ringBondCount > 4) atom->ringBondCount = -1;
    if (atom->unsaturation < 0 || atom->unsaturation > 2) atom->unsaturation = 0;
    if (atom->reactionChange != 0 && atom->reactionChange != 1) atom->reactionChange = 0;
    if (atom->reactionStereo < 0 || atom->reactionStereo > 2) atom->reactionStereo = 0;
    if (atom->translation < 0 || atom->translation > 3) atom->translation = 0;
    if (atom->abnormalValence != 0 && atom->abnormalValence != 1) atom->abnormalValence = 0;
}

// A missing property gives an empty string, which ReadNodeLabel takes as having no nickname to
// show.
std::string RunPrefixedText(const CSVXObject& record, uint16_t tag, bool swap) {
    const CSVXProperty* property = record.FindProperty(tag);
    if (!property) return {};
    return ReadRunPrefixedText(property->Bytes().data(), static_cast<uint32_t>(property->Bytes().size()), swap);
}

// Returns null when the atom yields no label, so a caller that goes on to use the label has to
// test it first.
SVAtomLabel* MakeLabel(SVAtom* atom, const std::string& text) {
    SVAtomLabel* label = atom->CreateLabel(nullptr);
    if (label) label->SetText(text);
    return label;
}

// The contracted structure of a node is converted only when its fragments hold nodes and every
// node without a position is an external connection point.
bool ContractedStructureIsComplete(const CSVXObject& record) {
    bool hasNodes = false;
    for (const auto& fragment : record.ChildrenOfTag(SVXObj::Fragment)) {
        for (const auto& node : fragment.second->ChildrenOfTag(SVXObj::Node)) {
            hasNodes = true;
            const CSVXObject& n = *node.second;
            // A node without a NodeType counts as Element here, so one that also lacks a position
            // makes the whole structure incomplete.
            if (!n.HasProperty(SVXProp::p) &&
                Value16(n, SVXProp::NodeType, SVXNodeType::Element) != SVXNodeType::ExternalConnectionPoint)
                return false;
        }
        if (!hasNodes) return false;
    }
    return hasNodes;
}

// The parser kind from the analysis: the first kind other than 0, 7 and 8, or the last found
// while they are all 1.
int32_t ParserKindOf(const std::vector<int32_t>& kinds) {
    // For example {7, 1, 3, 5} gives 3: 7 is skipped, 1 is held provisionally, and 3 ends the
    // search. {1, 1} gives 1, and {0, 8} or an empty list gives 0.
    int32_t kind = 0;
    for (int32_t k : kinds) {
        if (k == 0 || k == 7 || k == 8) continue;
        kind = k;
        if (k != 1) break;
    }
    return kind;
}

} // namespace

// Wraps the label in brackets and appends the range: "CH2" with 1 and 4 becomes "[CH2]1-4". Equal
// bounds leave the label untouched, so an ordinary node with the default 1 and 1 gets no suffix.
void SetRepeatCountSuffix(SVAtomLabel& label, int32_t first, int32_t last) {
    if (first == last) return;
    const std::string text = label.Text();
    // The runs are copied before SetText and written back at the end, so the styling does not
    // depend on what SetText does to them.
    std::vector<SVLabelRun> runs = label.Runs();
    label.SetText("[" + text + "]" + std::to_string(first) + "-" + std::to_string(last));
    const uint8_t face = runs.empty() ? 0 : runs.front().face;
    // The opening bracket moves the text by one character, so later runs shift by 1, while the
    // first stays where it is and so covers the bracket too.
    for (size_t i = 1; i < runs.size(); ++i) runs[i].start += 1;
    if (runs.empty()) runs.push_back(SVLabelRun{});
    // The new run starts right after the closing bracket, at the text length plus the two
    // brackets: for "CH2" that is 3 + 2 = 5, the first digit. It keeps the first run's face apart
    // from the two bits changed here.
    runs.push_back(SVLabelRun{static_cast<int32_t>(text.size()) + 2, static_cast<uint8_t>((face | 0x20) & ~0x40)});
    label.SetRuns(runs);
}

// Converts one node record in a fixed order: the atom is created and linked first, then its query
// data and label are read, then child texts, and last the contracted structure, which needs a
// label to hang on.
void SVXReadContext::ConvertNode(const CSVXObject& record, SVDrawing& drawing) {
    SVAtom* atom = CreateNodeAtom(record, drawing);
    if (record.HasProperty(SVXProp::Z))
        NoteDrawingOrder(atom, static_cast<int32_t>(record.GetPropertyValue(SVXProp::Z)));
    // Set before the node type is examined, so that an external connection point can override the
    // display code below.
    atom->nodeType = LabelDisplayCode(record, atom->nodeType);
    Link(&record, atom);
    if (record.HasProperty(SVXProp::color)) atom->SetColor(MapColor(record.GetPropertyValue(SVXProp::color)));
    if (record.GetPropertyValue(SVXProp::Geometry) == kTetrahedral && record.HasProperty(SVXProp::BondOrdering)) {
        // The ids are stored as read, in file order and without being matched to bonds; more ids
        // for the same atom would be appended.
        const CSVXValues<int32_t> ids = record.FindPropertyAs<CSVXINT32Array>(SVXProp::BondOrdering)->Values();
        std::vector<int32_t>& ordering = tetrahedralOrderings[atom];
        ordering.insert(ordering.end(), ids.begin(), ids.end());
    }
    if (record.HasProperty(SVXProp::AtomNumber)) atom->SetNumberText(RunPrefixedText(record, SVXProp::AtomNumber, swap_));
    ReadNodeQueryData(record, atom);

    // A record without a NodeType is treated as Element and so takes the ReadNodeLabel branch.
    const int32_t t = Value16(record, SVXProp::NodeType, SVXNodeType::Element);
    if (t == SVXNodeType::ExternalConnectionPoint) {
        atom->nodeType = NodeType::ConnectionPoint;
    } else if (t == SVXNodeType::Unspecified || t == SVXNodeType::Element || t == SVXNodeType::ElementList ||
               t == SVXNodeType::ElementListNickname || t == SVXNodeType::GenericNickname ||
               t == SVXNodeType::LinkNode) {
        ReadNodeLabel(record, atom, t);
    } else if (t == SVXNodeType::NamedAlternativeGroup && record.HasProperty(SVXProp::AltGroupID)) {
        altGroupReferences[atom] = static_cast<int32_t>(record.GetPropertyValue(SVXProp::AltGroupID));
    }
    if (record.HasProperty(SVXProp::AS)) atom->SetStereoDescriptor(static_cast<int8_t>(record.GetPropertyValue(SVXProp::AS)));
    ConvertChildTexts(record, atom, drawing, t);
    // Tested after ReadNodeLabel and ConvertChildTexts because either may have given the atom its
    // label. An atom that still has none at this point does not get its fragments converted.
    if (t != SVXNodeType::AnonymousAlternativeGroup && atom->Label() &&
        record.CountChildren(SVXObj::Fragment) > 0)
        ConvertContractedLabel(record, atom, drawing);
    ConvertTags(record, atom, drawing);
    ApplyObjectProperties(atom, record);
}

// Creates the atom and registers it under its record id. A node without a position still gets an
// atom, at the default point, but does not set positionsSeen.
SVAtom* SVXReadContext::CreateNodeAtom(const CSVXObject& record, SVDrawing& drawing) {
    nodesSeen = true;
    DPoint position;
    if (const auto* p = record.FindPropertyAs<CSVXPoint>(SVXProp::p)) {
        positionsSeen = true;
        position = MapPosition(*p);
    }
    SVObject* top = TopContainer();
    // Only a fragment is passed as the parent; with any other container on top, the atom is
    // created without one and handled below.
    SVAtom* atom = drawing.CreateAtom(position, top && top->IsFragment() ? top : nullptr, record.ID());
    if (!atom) throw memFullErr;
    // A node directly in a group: its own fragment joins the group.
    if (top && !top->IsFragment() && atom->Parent()) atom->Parent()->SetParentNoUndo(top);
    // AssignContractedAttachments later finds connection points through this index; if an id
    // occurs twice, the later atom replaces the earlier one.
    atomIndex[record.ID()] = atom;
    atomElements[atom] = record.HasProperty(SVXProp::Element) ? Value16(record, SVXProp::Element, 6) : 6;
    return atom;
}

void SVXReadContext::ReadNodeQueryData(const CSVXObject& record, SVAtom* atom) {
    static const uint16_t kSubstituentTags[] = {SVXProp::FreeSites, SVXProp::SubstituentsUpTo,
                                                SVXProp::SubstituentsExactly};
    // The tags are tried in table order and the first one present wins: a record with both
    // SubstituentsUpTo and SubstituentsExactly gets mode 2 and the count from SubstituentsUpTo.
    for (int32_t kind = 1; kind <= 3; ++kind) {
        const uint16_t tag = kSubstituentTags[kind - 1];
        if (!record.HasProperty(tag)) continue;
        atom->substituentMode = kind;
        atom->substituentCount = static_cast<int8_t>(record.GetPropertyValue(tag));
        break;
    }
    atom->unsaturation = Value8(record, SVXProp::UnsaturatedBonds, 0);
    atom->ringBondCount = Value8(record, SVXProp::RingBondCount, -1);
    atom->reactionStereo = Value8(record, SVXProp::RxnStereo, 0);
    atom->translation = Value8(record, SVXProp::Translation, 0);
    // For this and the next two properties presence alone decides and the stored value is not
    // read. ImplicitHydrogens works the other way round from the others: present means 0, absent
    // means 1.
    atom->implicitHydrogens = record.HasProperty(SVXProp::ImplicitHydrogens) ? 0 : 1;
    atom->abnormalValence = record.HasProperty(SVXProp::AbnormalValence) ? 1 : 0;
    atom->reactionChange = record.HasProperty(SVXProp::RxnChange) ? 1 : 0;
    CheckQueryValues(atom);
}

// Takes one of three ways: a nickname or element list becomes a label at once, element data or
// link counts are queued in pendingLabels, and otherwise no label is made. Isotope, charge and
// radical are taken from the record only when the node has no text of its own.
void SVXReadContext::ReadNodeLabel(const CSVXObject& record, SVAtom* atom, int32_t t) {
    const bool hasText = record.CountChildren(SVXObj::Text) > 0;
    if (!hasText) {
        atom->isotope = static_cast<int16_t>(Value16(record, SVXProp::Isotope, 0));
        if (const CSVXProperty* charge = record.FindProperty(SVXProp::Charge)) {
            const uint32_t word = charge->PayloadWord();
            // A four-byte charge sits in the top byte of the word, any other length in the low
            // byte: 0xFF000000 with length 4 and 0xFF with length 1 both give -1.
            atom->charge = static_cast<int8_t>(charge->Length() == 4 ? word >> 24 : word & 0xFF);
        }
        atom->radical = Value8(record, SVXProp::Radical, 0);
    }
    const int32_t low = Value16(record, SVXProp::LinkCountLow, 1);
    // The upper bound never falls below the lower: a low count of 3 without a high count gives 3
    // and 3, not 3 and 1.
    const int32_t high = std::max(Value16(record, SVXProp::LinkCountHigh, 1), low);
    if (record.HasProperty(SVXProp::GenericNickname) && !hasText) {
        const std::string text = RunPrefixedText(record, SVXProp::GenericNickname, swap_);
        if (text.empty()) return;
        if (SVAtomLabel* label = MakeLabel(atom, text)) SetRepeatCountSuffix(*label, low, high);
        return;
    }
    // NumHydrogens counts by being present, even when it is 0, whereas Element counts only when it
    // differs from 6.
    const bool elementData = atom->charge != 0 || atom->isotope != 0 || atom->radical != 0 ||
                             record.HasProperty(SVXProp::NumHydrogens) ||
                             (record.HasProperty(SVXProp::Element) && record.GetPropertyValue(SVXProp::Element) != 6);
    // A link count makes the label pending even if the node has text or is of another type; the
    // element data does so only for textless Element and LinkNode nodes.
    const bool pending =
        (!hasText && (t == SVXNodeType::Element || t == SVXNodeType::LinkNode) && elementData) ||
        record.HasProperty(SVXProp::LinkCountLow) || record.HasProperty(SVXProp::LinkCountHigh);
    if (!pending) {
        const CSVXProperty* list = record.FindProperty(SVXProp::ElementList);
        if (!hasText && t == SVXNodeType::ElementList && list) {
            const std::string text =
                ElementListLabelText(list->Bytes().data(), static_cast<uint32_t>(list->Bytes().size()));
            if (!text.empty()) MakeLabel(atom, text);
        }
        return;
    }
    SVXPendingLabel label;
    label.atom = atom;
    label.nodeType = t;
    label.element = record.HasProperty(SVXProp::Element) ? Value16(record, SVXProp::Element, 6) : 6;
    // The complement keeps a stated zero apart from an absent count: 0 is stored as -1 and 3 as
    // -4, while 0 means that no count was given.
    label.hydrogenCode = record.HasProperty(SVXProp::NumHydrogens) ? ~Value16(record, SVXProp::NumHydrogens, 0) : 0;
    label.linkLow = low;
    label.linkHigh = high;
    if (label.element != 0) pendingLabels.push_back(label);
}

void SVXReadContext::ConvertChildTexts(const CSVXObject& record, SVAtom* atom, SVDrawing& drawing, int32_t t) {
    for (const auto& child : record.ChildrenOfTag(SVXObj::Text)) {
        Link(child.second.get(), atom);
        // ConvertText may change the display code, so the node's own is put back after each text.
        // Vertex is the exception and becomes LabelAuto, since the atom now has a text to show.
        const int32_t saved = atom->nodeType;
        ConvertText(*child.second, drawing, t == SVXNodeType::GenericNickname);
        atom->nodeType = saved == NodeType::Vertex ? NodeType::LabelAuto : saved;
    }
}

// Converts the fragments behind the label into the drawing, claims the objects this added for the
// atom, and gives the label a parser built from them. Connection points are only noted by id here
// and resolved in AssignContractedAttachments.
void SVXReadContext::ConvertContractedLabel(const CSVXObject& record, SVAtom* atom, SVDrawing& drawing) {
    if (!ContractedStructureIsComplete(record)) return;
    const std::vector<int32_t> bondOrdering =
        record.HasProperty(SVXProp::BondOrdering) ? record.FindPropertyAs<CSVXINT32Array>(SVXProp::BondOrdering)->Values().ToVector()
                                                  : std::vector<int32_t>{};
    const int32_t before = drawing.CountObjects();
    // The flag is cleared for the nested conversion and then restored, so that the hidden
    // structure does not affect what the context records about the drawing itself.
    const bool savedChemistry = hasChemistry;
    hasChemistry = false;
    std::vector<int32_t> connectionOrder;
    for (const auto& fragment : record.ChildrenOfTag(SVXObj::Fragment)) {
        ConvertChild(*fragment.second, drawing);
        if (const auto* ids = fragment.second->FindPropertyAs<CSVXINT32Array>(SVXProp::ConnectionOrder))
            connectionOrder.insert(connectionOrder.end(), ids->Values().begin(), ids->Values().end());
    }
    hasChemistry = savedChemistry;
    const int32_t after = drawing.CountObjects();
    if (after == before) return;

    std::vector<SVObject*> collected;
    int32_t index = 0;
    for (SVObject* object : drawing.Objects()) {
        const int32_t position = index++;
        // New objects are recognised by their place in the list: with 10 objects before and 14
        // after, those at 10 to 13 are taken. This relies on the conversion adding objects at the
        // end.
        if (position < before || position >= after) continue;
        // An object that already has an owner keeps it, so structure claimed by a contracted label
        // nested inside this one is not claimed again.
        if (object->Kind() == SVObjectKind::Group || labelOwners.count(object)) continue;
        labelOwners[object] = atom;
        if (!object->Parent() && atom->Parent()) object->SetParentNoUndo(atom->Parent());
        collected.push_back(object);
    }
    SVXParserAssignment assignment;
    assignment.atom = atom;
    assignment.labelText = atom->Label()->Text();
    // The two lists are paired by position: connection order {12, 15} with bond ordering {40, 41}
    // ties point 12 to bond 40 and point 15 to bond 41. Surplus entries in the longer list are
    // ignored.
    for (size_t i = 0; i < std::min(bondOrdering.size(), connectionOrder.size()); ++i)
        assignment.connections[connectionOrder[i]] = bondOrdering[i];
    parserAssignments.push_back(assignment);

    const SVXReadServices& services = Docio_ReadServices();
    // Without a parser factory the label stays plain text, though the objects are already
    // converted and owned by the atom.
    if (!services.makeContractedParser) return;
    const int32_t kind = services.analysisKinds ? ParserKindOf(services.analysisKinds(collected)) : 0;
    std::unique_ptr<SVLabelParser> parser = services.makeContractedParser(collected, atom, kind);
    if (!parser) return;
    // This has to come before SetParser, because the parser is moved into the label there and
    // parser.get() would then be null.
    if (Document* document = drawing.GetDocument())
        document->AddUndoCommand(std::make_unique<UndoAssignObjectsToParser>(
            document, parser.get(), SVObjectSet(collected.begin(), collected.end())));
    SVAtomLabel* label = atom->Label();
    // The alignment is saved and set again so that installing the parser cannot change it.
    const int32_t alignment = label->Alignment();
    label->SetParser(std::move(parser));
    label->SetAlignment(alignment);
}

// Turns the noted id pairs into atom and bond pointers, so it has to run once both atomIndex and
// bondIndex are filled; a pair with an unknown id is skipped.
void SVXReadContext::AssignContractedAttachments() {
    for (const SVXParserAssignment& assignment : parserAssignments) {
        SVAtomLabel* label = assignment.atom ? assignment.atom->Label() : nullptr;
        auto* parser = label ? dynamic_cast<LabelParserContracted*>(label->Parser()) : nullptr;
        // Passes over assignments whose label never received a contracted parser, for instance
        // because no factory was available.
        if (!parser) continue;
        std::map<SVAtom*, SVBond*> ends;
        for (const auto& [pointID, bondID] : assignment.connections) {
            const auto point = atomIndex.find(pointID);
            const auto bond = bondIndex.find(bondID);
            if (point == atomIndex.end() || bond == bondIndex.end()) continue;
            auto* crossing = dynamic_cast<SVBond*>(bond->second);
            // Only a bond that meets the label atom stands for one of its connection points.
            if (crossing && (crossing->atom1 == assignment.atom || crossing->atom2 == assignment.atom))
                ends[point->second] = crossing;
        }
        // If no pair could be resolved, the parser's existing attachments are left alone instead
        // of being replaced by an empty map.
        if (!ends.empty()) parser->SetAttachmentMap(std::move(ends));
    }
    // Emptying the list makes a second call do nothing.
    parserAssignments.clear();
}
