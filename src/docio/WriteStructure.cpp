// The structure side of a stream write: fragments, atoms as nodes, bonds, and the properties
// every object record ends with.
#include <algorithm>

#include "docio/DocumentWriting.h"
#include "docio/portable/BondTypeToInterchange.h"
#include "document/Document.h"
#include "document/ObjectServices.h"
#include "text/SVAltGroup.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "interchange/SVXTags.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "graphics/ChargeSymbolMap.h"
#include "text/LabelParser.h"
#include "text/SVText.h"

namespace {

// A label that stands for a structure: a nickname or a fragment (abbreviations, formulas).
bool StandsForStructure(int32_t nodeType) {
    // Unspecified counts as well: such a label may still have a structure to spell out, and
    // WriteAtom gives it geometry and query properties besides.
    return nodeType == SVXNodeType::Unspecified || nodeType == SVXNodeType::Nickname ||
           nodeType == SVXNodeType::Fragment;
}

// Runs once for each atom, bond or other object written. A group adds no step of its own, and
// without a host hook nothing happens.
void WriteStep() {
    if (Docio_WriterHost().progressStep) Docio_WriterHost().progressStep();
}

// The charge-symbol map of the atom's drawing, none when there is nothing to map.
const SVChargeSymbolMap* SymbolsOf(SVAtom& atom) {
    // An atom outside a drawing gives null, which the callers take as having no symbols.
    SvSelection* all = atom.GetDrawing() ? Drawing_AllObjects(atom.GetDrawing(), false) : nullptr;
    return all ? Selection_ChargeSymbolMap(*all) : nullptr;
}

// The property is tested because an atom can have a symbol for one value and not the other. A lone
// electron symbol must not make the atom's own stored charge disappear.
bool HasSymbolOf(const SVChargeSymbolMap* map, SVAtom& atom, int32_t property) {
    if (!map) return false;
    for (const SVChargeSymbolEntry* entry : map->EntriesOf(&atom))
        if (entry->property == property) return true;
    return false;
}

// The charge and the radical of an atom without a label: those of the charge and electron
// symbols drawn beside it when it has such symbols (what the screen and the analysis give it),
// else the values it keeps itself.
int32_t PlainAtomCharge(SVAtom& atom) {
    // The symbols replace the stored charge and are not added to it. With a stored charge of 1 and
    // charge symbols that total 2, the result is 2.
    const SVChargeSymbolMap* map = SymbolsOf(atom);
    return HasSymbolOf(map, atom, kChargeSymbolCharge) ? map->TotalCharge(&atom) : atom.charge;
}

int32_t PlainAtomRadical(SVAtom& atom) {
    const SVChargeSymbolMap* map = SymbolsOf(atom);
    return HasSymbolOf(map, atom, kChargeSymbolRadical) ? map->RadicalCode(&atom) : atom.radical;
}

// The ID breaks ties between equal serials, so the order doesn't depend on how the caller's list
// was arranged: serial 5 with ID 4 comes before serial 5 with ID 9.
bool ByWrittenSerial(const SVObject* a, const SVObject* b) {
    const int32_t sa = SVObject::GetSerial(a), sb = SVObject::GetSerial(b);
    return sa != sb ? sa < sb : a->ID() < b->ID();
}

// Any other code gives 0. Both callers test for LabelAuto first and write no property for it.
int32_t LabelDisplay(int32_t code) {
    switch (code) {
    case NodeType::LabelLeft: return 1;
    case NodeType::LabelCentre: return 2;
    case NodeType::LabelRight: return 3;
    case NodeType::LabelAbove: return 4;
    case NodeType::LabelBelow: return 5;
    default: return 0;
    }
}

// The two code sets number the states differently: 1 becomes 2, 2 and above become 1, and 0 or
// less stays 0.
int32_t RadicalToSVX(int32_t code) {
    return code == 1 ? 2 : code > 1 ? 1 : 0;
}

// The parser's single group as an element, or an unspecified label.
bool DefaultLabelNode(SVAtom& atom, int32_t& nodeType, SVXLabelElement& element) {
    // The answer comes back in nodeType and element. Element is filled only when nodeType ends up
    // as Element, and a label that cannot be read is not an error but an unspecified node.
    SVLabelParser* parser = atom.Label() ? atom.Label()->Parser() : nullptr;
    if (!parser && atom.Label() && Objects_LabelServices().makeParser) {
        std::unique_ptr<SVLabelParser> made = Objects_LabelServices().makeParser(&atom);
        if (made) {
            // The parser is the label's reading of its text, made here for the file: no change of
            // the user's, so no step of the undo list (a Copy would have left one that undid nothing).
            SVUndoSuspender quiet(atom.GetDocument());
            // The label takes over the parser, leaving made empty, so the pointer is fetched again
            // from the label. WriteLabelStructure later finds the same parser there.
            atom.Label()->SetParser(std::move(made));
            parser = atom.Label()->Parser();
        }
    }
    // Status 0 parsed; 1 parsed with a hydrogen count to mend, which the group still answers.
    const int32_t status = parser ? parser->ParseResult() : -1;
    // The status test has to come first: a missing parser has status -1, which ends the condition
    // before SingleGroup is called through a null pointer.
    if ((status != 0 && status != 1) || parser->SingleGroup() != 1) {
        // The text layer's parsers say what the label stands for; other kinds stay unspecified.
        auto* classified = dynamic_cast<LabelParser*>(parser);
        // A null parser, or one of another class, fails the cast and counts as unspecified. Any
        // classification besides nickname and fragment is folded into unspecified too.
        const int32_t kind = classified ? classified->Classify() : SVXNodeType::Unspecified;
        nodeType =
            kind == SVXNodeType::Nickname || kind == SVXNodeType::Fragment ? kind : SVXNodeType::Unspecified;
        return true;
    }
    nodeType = SVXNodeType::Element;
    // The element record is the parser's first item when it has items ("OH": oxygen with one
    // hydrogen), else the group the parser answers for.
    auto* textParser = dynamic_cast<LabelParser*>(parser);
    // The items are preferred because they carry isotope, hydrogens and radical of their own,
    // which the group values below don't supply in full.
    if (textParser && !textParser->Fragment().atoms.empty()) {
        const LabelAtom& first = textParser->Fragment().atoms.front();
        element.element = first.atomicNumber;
        element.isotope = first.isotope;
        element.hydrogens = first.hydrogens;
        element.radical = first.radicals;
        element.charge = first.charge;
        return true;
    }
    // GroupValues fills in element, charge and the shown hydrogens. The isotope has to come from
    // the atom, and the radical is set to 0.
    int32_t shown = 0, position = -1, needed = 0;
    parser->GroupValues(element.element, element.charge, shown);
    parser->HydrogenQuery(position, needed);
    element.hydrogens = shown;
    element.isotope = atom.isotope;
    element.radical = 0;
    return true;
}

std::vector<int32_t> BondIDsOf(const std::vector<SVBond*>& bonds) {
    std::vector<int32_t> ids;
    // A null bond keeps its place as 0, since the position in the list carries the meaning: bonds
    // 12, null, 15 give 12, 0, 15.
    for (const SVBond* bond : bonds) ids.push_back(bond ? bond->ID() : 0);
    return ids;
}

} // namespace

// Atoms and bonds go straight to their writers. Everything else except a group is offered to one
// writer after another until one answers true, which means the object was of its kind, even if it
// had nothing to write, like a picture without metafile bits. The host's hook gets only what all
// of them refused.
void SVXDocumentWriter::WriteObject(SVObject& object) {
    switch (object.Kind()) {
    case SVObjectKind::Atom:
        WriteAtom(static_cast<SVAtom&>(object));
        break;
    case SVObjectKind::Bond:
        WriteBond(static_cast<SVBond&>(object));
        break;
    case SVObjectKind::Group:
        break; // written by the object set around their members
    default:
        WriteStep();
        // A text object that WriteTextObject refuses is not dropped; it goes on to the writers
        // below.
        if (object.Kind() == SVObjectKind::Text && WriteTextObject(object)) break;
        if (WriteGraphicObject(object)) break;
        if (WriteSpectrumObject(object)) break;
        if (WriteSequenceObject(object)) break;
        if (WritePictureObject(object)) break;
        if (WriteOleItemObject(object)) break;
        if (WriteTableObject(object)) break;
        if (Docio_WriterHost().writeObject) Docio_WriterHost().writeObject(*this, object);
        break;
    }
}

// Sorts a copy by serial, so the caller's list keeps its order and the members are written in a
// repeatable one. The members' records are nested inside the fragment's, which stays open until
// the last is written. An empty list still gives a fragment, with a default box.
void SVXDocumentWriter::WriteFragment(const std::vector<SVObject*>& objects, int32_t id) {
    std::vector<SVObject*> s = objects;
    std::stable_sort(s.begin(), s.end(), ByWrittenSerial);
    records_.BeginObject(SVXObj::Fragment, static_cast<uint32_t>(id));
    DRect all;
    for (size_t i = 0; i < s.size(); ++i) {
        DRect r;
        s[i]->GetBounds(r);
        // The first box is taken as it is, so that the default rectangle never enters the union.
        // Boxes given as top, left, bottom, right of 10, 10, 20, 20 and 5, 15, 18, 30 join to 5,
        // 10, 20, 30.
        all = i == 0 ? r
                     : DRect{std::min(all.top, r.top), std::min(all.left, r.left), std::max(all.bottom, r.bottom),
                             std::max(all.right, r.right)};
    }
    records_.WriteRect(SVXProp::BoundingBox, all);
    // Only the parent of the caller's first object is asked for tags, so the objects are expected
    // to share one fragment. The tags take their list positions 0, 1 and so on as record IDs.
    if (!objects.empty() && objects.front()->Parent() && objects.front()->Parent()->IsFragment()) {
        const std::vector<SVObject*> tags = Docio_AttachedInWriteOrder(*objects.front()->Parent());
        for (size_t i = 0; i < tags.size(); ++i) WriteObjectTag(*tags[i], static_cast<int32_t>(i));
    }
    std::vector<int32_t> connections;
    for (SVObject* object : s)
        if (object->Kind() == SVObjectKind::Atom && static_cast<SVAtom*>(object)->nodeType == NodeType::ConnectionPoint)
            connections.push_back(object->ID());
    // A single connection point has no order to record.
    if (connections.size() >= 2) records_.WriteIDs(SVXProp::ConnectionOrder, connections);
    for (SVObject* object : s) WriteObject(*object);
    records_.EndObject();
}

// Settles the node type first, from the label or the atom's own type, and then writes the set of
// properties that fits it. The label text, attached tags and any inner structure become child
// records, so they must all come before EndObject.
void SVXDocumentWriter::WriteAtom(SVAtom& atom) {
    const SVXWriterHost& host = Docio_WriterHost();
    WriteStep();
    records_.BeginObject(SVXObj::Node, static_cast<uint32_t>(atom.ID()));
    WriteDrawingOrder(atom);
    records_.WritePosition(SVXProp::p, atom.position);

    // Element is the starting assumption. The flag parsed tells whether the element values come
    // from the label's reading or from the atom's own fields.
    int32_t t = SVXNodeType::Element;
    bool parsed = false;
    SVXLabelElement element;
    std::vector<int32_t> attachments;
    if (SVAtom::HasLabelText(&atom)) {
        if (atom.LabelObject() && dynamic_cast<SVText*>(atom.LabelObject()))
            WriteText(*static_cast<SVText*>(atom.LabelObject()), SVXObj::Text, true);
        else
            WriteLabelText(atom);
        // A host's labelNode replaces the default reading entirely. The default one may attach a
        // parser to the label, so this has to run before WriteLabelStructure, which looks for that
        // parser.
        parsed = (host.labelNode ? host.labelNode : DefaultLabelNode)(atom, t, element);
        // An alternative group overrides whatever the label text was read as. The comma puts both
        // assignments under the if.
        if (atom.altGroup) t = SVXNodeType::NamedAlternativeGroup, parsed = false;
        if (atom.nodeType != NodeType::LabelAuto) records_.WriteInt8(SVXProp::LabelDisplay, LabelDisplay(atom.nodeType));
    } else if (atom.nodeType == NodeType::HydrogenDot) {
        records_.WriteFlag(SVXProp::HDot);
    } else if (atom.nodeType == NodeType::HydrogenDash) {
        records_.WriteFlag(SVXProp::HDash);
    } else if (atom.nodeType == NodeType::ConnectionPoint) {
        t = SVXNodeType::ExternalConnectionPoint;
    } else if (atom.nodeType == NodeType::AttachmentPoint && atom.attachment) {
        std::vector<SVAtom*> kept;
        // Only atoms that are in the selection are named, so no ID points outside the stream. The
        // kept number decides the type: with three attached atoms and one selected, the node stays
        // a plain element and no attachment list is written.
        for (SVAtom* a : atom.attachment->atoms)
            if (a && selection_->Contains(a)) kept.push_back(a);
        std::stable_sort(kept.begin(), kept.end(), ByWrittenSerial);
        for (SVAtom* a : kept) attachments.push_back(a->ID());
        if (kept.size() > 1)
            t = atom.attachment->variable ? SVXNodeType::VariableAttachment : SVXNodeType::MultiAttachment;
    }
    // A node without this property is an element.
    if (t != SVXNodeType::Element) records_.WriteInt16(SVXProp::NodeType, t);
    if (atom.GetColor() != 3) records_.WriteInt16(SVXProp::color, atom.GetColor());
    records_.WriteInt8(SVXProp::AS, atom.stereoDescriptor);
    records_.WriteString(SVXProp::AtomNumber, atom.numberText);

    // A label read as "OH" also has type Element, but with parsed set, so it takes the next branch
    // and writes the parser's oxygen and hydrogen count instead of the atom's own values.
    const bool plain = t == SVXNodeType::Element && !parsed;
    if (plain) {
        // The element values an unlabelled atom keeps itself.
        if (atom.isotope != 0) records_.WriteInt16(SVXProp::Isotope, atom.isotope);
        if (const int32_t charge = PlainAtomCharge(atom); charge != 0) records_.WriteInt8(SVXProp::Charge, charge);
        if (const int32_t radical = PlainAtomRadical(atom); radical != 0) records_.WriteInt8(SVXProp::Radical, radical);
        WriteAtomGeometry(atom);
        WriteAtomQuery(atom);
    } else if (t == SVXNodeType::Element) {
        WriteElementProperties(element);
        WriteAtomGeometry(atom);
        WriteAtomQuery(atom);
    } else if (StandsForStructure(t)) {
        // Nicknames and fragments skip geometry and query; only an unspecified label keeps them.
        if (t == SVXNodeType::Unspecified) {
            WriteAtomGeometry(atom);
            WriteAtomQuery(atom);
        }
        if (host.writeLabelStructure) host.writeLabelStructure(*this, atom);
        else if (atom.Label()) WriteLabelStructure(atom);
    } else if (t == SVXNodeType::NamedAlternativeGroup) {
        // The bonds are listed in serial order here, not in the stereo order that
        // WriteAtomGeometry uses. With fewer than two bonds there is no order to state.
        records_.WriteInt32(SVXProp::AltGroupID, PageID(atom.altGroup));
        if (atom.bonds.size() >= 2) {
            std::vector<SVBond*> bonds(atom.bonds.begin(), atom.bonds.end());
            std::stable_sort(bonds.begin(), bonds.end(), ByWrittenSerial);
            records_.WriteIDs(SVXProp::BondOrdering, BondIDsOf(bonds));
        }
    } else if (t == SVXNodeType::MultiAttachment || t == SVXNodeType::VariableAttachment) {
        // The count comes before the IDs: atoms 4 and 9 are written as 2, 4, 9.
        SvStorage& s = records_.Scratch();
        OSErr_Check(s.WriteShort(static_cast<int16_t>(attachments.size())));
        for (int32_t id : attachments) OSErr_Check(s.WriteLong(id));
        records_.WriteScratch(SVXProp::Attachments);
    }
    WriteCommonProperties(atom);
    records_.EndObject();
}

// Serves labels whose object is not an SVText; the atom must have a label. The text property is
// built in scratch storage before the Text record is opened, and lands in that record because
// WriteScratch follows BeginObject.
void SVXDocumentWriter::WriteLabelText(SVAtom& atom) {
    SVAtomLabel& label = *atom.Label();
    SVObject* object = label.Object();
    const Document& document = *document_;
    // Font and size come from the document's label settings and are the same for every run; a run
    // supplies just its start and face.
    const int32_t font = document.Setting(SVXProp::LabelFont).intValue;
    const double size = document.Setting(SVXProp::LabelSize).doubleValue;
    // The fallback of 15 also keeps the divisor below above zero.
    const int16_t scale = Docio_WriterHost().defaultScale > 0 ? Docio_WriterHost().defaultScale : 15;
    SvStorage& s = records_.Scratch();
    const std::vector<SVLabelRun> runs = label.Runs();
    OSErr_Check(s.WriteShort(static_cast<int16_t>(runs.size())));
    for (const SVLabelRun& run : runs) {
        OSErr_Check(s.WriteShort(static_cast<int16_t>(run.start)));
        OSErr_Check(s.WriteShort(static_cast<int16_t>(font)));
        OSErr_Check(s.WriteShort(run.face));
        // With size 10 and scale 15 this is 200 divided by 15, written as 13.
        OSErr_Check(s.WriteShort(static_cast<int16_t>(Math_RoundDivToShort(static_cast<int32_t>(size) * 20, scale))));
        OSErr_Check(s.WriteShort(3));
    }
    OSErr_Check(s.WriteBytes(label.Text().data(), static_cast<uint32_t>(label.Text().size())));
    // A label without an object of its own borrows the atom's ID, and below it also takes the
    // atom's position and has no bounding box or common properties.
    records_.BeginObject(SVXObj::Text, static_cast<uint32_t>(object ? object->ID() : atom.ID()));
    records_.WriteScratch(SVXProp::Text);
    if (label.Alignment() != NodeType::LabelAuto)
        records_.WriteInt8(SVXProp::LabelAlignment, LabelDisplay(label.Alignment()));
    DPoint position = atom.position;
    if (object) object->GetPosition(position);
    records_.WritePosition(SVXProp::p, position);
    if (object) {
        DRect bounds;
        object->GetBounds(bounds);
        records_.WriteRect(SVXProp::BoundingBox, bounds);
    }
    const double rotation = label.RotationDegrees();
    // Angles are stored in units of 1/65536, so 90 becomes 5898240.
    if (rotation != 0.0) records_.WriteInt32(SVXProp::RotationAngle, static_cast<int32_t>(rotation * 65536.0));
    if (object) WriteCommonProperties(*object);
    records_.EndObject();
}

void SVXDocumentWriter::WriteElementProperties(const SVXLabelElement& e) {
    // Codes 108 and 109 stand for hydrogen with isotope 2 and 3: they are written as element 1
    // plus that isotope, and the record's own isotope field is not used.
    if (e.element == 108 || e.element == 109) {
        records_.WriteInt16(SVXProp::Element, 1);
        records_.WriteInt16(SVXProp::Isotope, e.element == 108 ? 2 : 3);
    } else {
        // Element 6 is left out, so a node without the property is carbon.
        if (e.element != 6) records_.WriteInt16(SVXProp::Element, e.element);
        if (e.isotope != 0) records_.WriteInt16(SVXProp::Isotope, e.isotope);
    }
    // Written even when 0, unlike the charge and radical, so a label that shows no hydrogens says
    // so explicitly.
    records_.WriteInt16(SVXProp::NumHydrogens, e.hydrogens);
    if (e.charge != 0) records_.WriteInt8(SVXProp::Charge, e.charge);
    if (e.radical != 0) records_.WriteInt8(SVXProp::Radical, RadicalToSVX(e.radical));
}

// Geometry and bond ordering go together or not at all; code 0 means there is no stereo
// arrangement to record.
void SVXDocumentWriter::WriteAtomGeometry(SVAtom& atom) {
    std::vector<SVBond*> ordered;
    const int32_t code = SVAtom::ComputeStereoOrdering(&atom, ordered);
    if (code == 0) return;
    records_.WriteInt8(SVXProp::Geometry, code);
    records_.WriteIDs(SVXProp::BondOrdering, BondIDsOf(ordered));
}

void SVXDocumentWriter::WriteAtomQuery(SVAtom& atom) {
    // The mode picks the one tag that carries the count, and any other mode writes none.
    if (atom.substituentMode == 2) records_.WriteInt8(SVXProp::SubstituentsUpTo, atom.substituentCount);
    else if (atom.substituentMode == 3) records_.WriteInt8(SVXProp::SubstituentsExactly, atom.substituentCount);
    else if (atom.substituentMode == 1) records_.WriteInt8(SVXProp::FreeSites, atom.substituentCount);
    // Unset is -1 here, not 0 as for the fields below, so a ring bond count of 0 is a real value
    // and is written.
    if (atom.ringBondCount != -1) records_.WriteInt8(SVXProp::RingBondCount, atom.ringBondCount);
    if (atom.unsaturation != 0) records_.WriteInt8(SVXProp::UnsaturatedBonds, atom.unsaturation);
    if (atom.reactionStereo != 0) records_.WriteInt8(SVXProp::RxnStereo, atom.reactionStereo);
    if (atom.translation != 0) records_.WriteInt8(SVXProp::Translation, atom.translation);
    // This flag is written when the field is 0, the reverse of the two after it, which are written
    // when theirs is 1.
    if (atom.implicitHydrogens == 0) records_.WriteFlag(SVXProp::ImplicitHydrogens);
    if (atom.abnormalValence == 1) records_.WriteFlag(SVXProp::AbnormalValence);
    if (atom.reactionChange == 1) records_.WriteFlag(SVXProp::RxnChange);
}

void SVXDocumentWriter::WriteBond(SVBond& bond) {
    const SVXWriterHost& host = Docio_WriterHost();
    WriteStep();
    records_.BeginObject(SVXObj::Bond, static_cast<uint32_t>(bond.ID()));
    WriteDrawingOrder(bond);
    // Without a host hook no bond counts as delocalised.
    const bool delocalised = host.isDelocalised && host.isDelocalised(bond);
    WriteBondOrderDisplay(bond.order, bond.displayType, delocalised);
    if (bond.GetColor() != 3) records_.WriteInt16(SVXProp::color, bond.GetColor());
    // A single bond with display 13 is written from its other end. Atom IDs and label indices must
    // swap together, or an index would refer to the wrong end's label: with atom1 as 4 and atom2
    // as 7, B is 7 and E is 4.
    const bool reversed = bond.order == 1 && bond.displayType == 13;
    const SVAtom* begin = reversed ? bond.atom2 : bond.atom1;
    const SVAtom* end = reversed ? bond.atom1 : bond.atom2;
    records_.WriteInt32(SVXProp::B, begin ? begin->ID() : 0);
    records_.WriteInt32(SVXProp::E, end ? end->ID() : 0);
    const int8_t beginIndex = reversed ? bond.labelIndex2 : bond.labelIndex1;
    const int8_t endIndex = reversed ? bond.labelIndex1 : bond.labelIndex2;
    // Index 0 is a valid attachment and is written; a negative one means there is none.
    if (beginIndex >= 0) records_.WriteInt8(SVXProp::BeginAttach, beginIndex);
    if (endIndex >= 0) records_.WriteInt8(SVXProp::EndAttach, endIndex);
    if (bond.topology != 0) records_.WriteInt8(SVXProp::Topology, bond.topology);
    if (bond.reactionParticipation != 0) records_.WriteInt8(SVXProp::RxnParticipation, bond.reactionParticipation);
    records_.WriteInt8(SVXProp::BS, bond.stereoDescriptor);
    std::vector<SVBond*> circular;
    if (SVBond::ComputeCircularOrdering(&bond, circular)) records_.WriteIDs(SVXProp::BondCircularOrdering, BondIDsOf(circular));
    WriteCommonProperties(bond);
    records_.EndObject();
}

// Shared with WriteLabelExpansion, which passes false for delocalised. Order 1, display 0 and
// double position 0 are left out, so a plain single bond adds no property.
void SVXDocumentWriter::WriteBondOrderDisplay(int32_t order, int32_t display, bool delocalised) {
    const SVXBondKind kind = BondTypeToInterchange(order, display, delocalised);
    if (kind.order != 1) records_.WriteInt16(SVXProp::Order, kind.order);
    if (kind.display != 0) records_.WriteInt16(SVXProp::Display, kind.display);
    if (kind.doublePosition != 0) records_.WriteInt16(SVXProp::DoublePosition, kind.doublePosition);
    // The test uses the caller's order, not the converted one in kind.
    if (order == 2 && kind.display2) records_.WriteInt8(SVXProp::Display2, 1);
}

// Must run while the object's record is still open, because the tags are nested in it as child
// records.
void SVXDocumentWriter::WriteCommonProperties(SVObject& object) {
    const SVXWriterHost& host = Docio_WriterHost();
    // Attached objects are object tags; each takes its place in the list as its record ID and
    // keeps its own document ID.
    const std::vector<SVObject*> tags = Docio_AttachedInWriteOrder(object);
    for (size_t i = 0; i < tags.size(); ++i) WriteObjectTag(*tags[i], static_cast<int32_t>(i));
    // Only a hidden object carries the property, so its absence means visible.
    if (!object.IsVisible()) records_.WriteInt8(SVXProp::Visible, 0);
    if (object.IgnoresWarnings()) records_.WriteFlag(SVXProp::IgnoreWarnings);
    if (host.warning) {
        // Only an object that has a warning carries the property.
        const std::string warning = host.warning(object);
        if (!warning.empty()) records_.WriteString(SVXProp::Warning, warning);
    }
    WriteSettings(object.OwnSettings(), document_);
}
