// Atom and bond property changes with undo: node-type changes, the value snapshots and their
// records, the rewriting of a label's hydrogen count, and the choice of a label's alignment.
#include "document/PropertyChanges.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

#include "core/kvIsotopes.h"
#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVDrawing.h"

// Changes atom and bond properties so that each step can be undone, and keeps labels in line with
// them. Snapshot structs copy values out of an atom or bond; the undo records wrap them, and a
// record's Undo posts the opposite record before it restores, which gives redo. SetNodeType is the
// central path: it posts records, drops or refreshes the label, and then updates bonds.
// ReparseLabel rewrites the hydrogen count in a label's text, shifting runs and bond indexes with
// it. Two function-held globals steer this: the check returned here can switch rewriting off, and
// the conversion depth holds back bond updates.
HydrogenRewriteCheck& Objects_HydrogenRewriteOff() {
    static HydrogenRewriteCheck check = nullptr;
    return check;
}

// SetNodeType calls UpdateBonds only while this is 0, so whoever raises it must lower it again by
// the same amount.
int16_t& Objects_ConversionDepth() {
    static int16_t depth = 0;
    return depth;
}

// --- Snapshots -------------------------------------------------------------------------------

UndoAtomValues::UndoAtomValues(SVAtom* a, bool takeAttachment)
    : atom(a), colorIndex(a->colorIndex), position(a->position), isotope(a->isotope),
      hydrogenMode(a->hydrogenMode), charge(a->charge), radical(a->radical),
      substituentMode(a->substituentMode), bytes{a->substituentCount, a->implicitHydrogens,
                                                 a->ringBondCount,    a->unsaturation,
                                                 a->reactionChange,   a->reactionStereo,
                                                 a->translation,      a->abnormalValence,
                                                 a->connectionNumber},
      altGroup(a->altGroup), stereoDescriptor(a->stereoDescriptor), tookAttachment(takeAttachment) {
    if (!a->attachment) return;
    // The copy leaves the atom's own record, and its inUse mark, untouched.
    if (!takeAttachment) {
        attachment = std::make_unique<SVAttachmentRecord>(*a->attachment);
        return;
    }
    // The move leaves the atom without an attachment record. inUse is 0 while the snapshot holds
    // it, and Restore sets it back to 1.
    attachment = std::move(a->attachment);
    attachment->inUse = 0;
}

// Good for one call only: the attachment is moved back into the atom, so a second call would leave
// the atom with none.
void UndoAtomValues::Restore() {
    atom->SetColor(colorIndex);
    atom->position = position;
    atom->isotope = isotope;
    atom->hydrogenMode = hydrogenMode;
    atom->charge = charge;
    atom->radical = radical;
    atom->substituentMode = substituentMode;
    // The order must match the initialiser of bytes in the constructor, entry by entry, or values
    // land in the wrong fields.
    int8_t* fields[] = {&atom->substituentCount, &atom->implicitHydrogens, &atom->ringBondCount,
                        &atom->unsaturation,     &atom->reactionChange,    &atom->reactionStereo,
                        &atom->translation,      &atom->abnormalValence,   &atom->connectionNumber};
    for (size_t i = 0; i < 9; ++i)
        *fields[i] = bytes[i];
    atom->altGroup = altGroup;
    atom->stereoDescriptor = stereoDescriptor;
    if (attachment && tookAttachment) attachment->inUse = 1;
    // Replaces whatever record the atom has now; a snapshot taken without one clears it.
    atom->attachment = std::move(attachment);
    atom->Invalidate();
}

UndoBondValues::UndoBondValues(SVBond* b)
    : bond(b), colorIndex(b->colorIndex), displayType(b->displayType), order(b->order), atom1(b->atom1),
      atom2(b->atom2), labelIndex1(b->labelIndex1), labelIndex2(b->labelIndex2),
      stereoDescriptor(b->stereoDescriptor), topology(b->topology),
      reactionParticipation(b->reactionParticipation) {}

void UndoBondValues::Restore() {
    bond->displayType = displayType;
    bond->SetColor(colorIndex);
    bond->order = order;
    // Ends go through TransferEnd, and only when they differ. The label indexes are written after
    // both transfers, so the saved values are the ones that stay.
    if (atom1 != bond->atom1) bond->TransferEnd(bond->atom1, atom1);
    if (atom2 != bond->atom2) bond->TransferEnd(bond->atom2, atom2);
    bond->labelIndex1 = labelIndex1;
    bond->labelIndex2 = labelIndex2;
    bond->stereoDescriptor = stereoDescriptor;
    bond->topology = topology;
    bond->reactionParticipation = reactionParticipation;
    if (bond->atom1) bond->atom1->Invalidate();
    if (bond->atom2) bond->atom2->Invalidate();
    bond->MarkChanged();
    bond->Invalidate();
}

// --- Records ---------------------------------------------------------------------------------

UndoChangeAtomType::UndoChangeAtomType(SVAtom* atom, int32_t previous)
    : UndoCommand(atom->GetDocument(), UndoCode::AtomProperties), atom_(atom), previous_(previous) {}

// Goes through SetNodeType instead of writing nodeType, so label, selection and fragment numbering
// follow the change back.
void UndoChangeAtomType::Undo() {
    atom_->SetNodeType(previous_);
}

UndoAtomType::UndoAtomType(SVAtom* atom, int32_t previous)
    : UndoCommand(atom->GetDocument(), UndoCode::Delete), values_(atom), previous_(previous) {}

// The opposite record is built first because its constructor snapshots the atom as it is now,
// taking the current attachment record with it. The node type is then written directly, without
// SetNodeType and its side effects.
void UndoAtomType::Undo() {
    SVAtom* atom = values_.atom;
    Post(std::make_unique<UndoAtomType>(atom, atom->nodeType));
    values_.Restore();
    atom->nodeType = previous_;
    atom->Invalidate();
}

UndoAtomProperties::UndoAtomProperties(SVAtom* atom)
    : UndoCommand(atom->GetDocument(), UndoCode::AtomProperties), values_(atom, false) {}

// The new record must be made before Restore, or it would capture the restored values instead of
// those being undone.
void UndoAtomProperties::Undo() {
    Post(std::make_unique<UndoAtomProperties>(values_.atom));
    values_.Restore();
}

UndoBondProperties::UndoBondProperties(SVBond* bond)
    : UndoCommand(bond->GetDocument(), UndoCode::BondChange), values_(bond) {}

void UndoBondProperties::Undo() {
    Post(std::make_unique<UndoBondProperties>(values_.bond));
    values_.Restore();
}

// --- Colour ----------------------------------------------------------------------------------

UndoColorObject::UndoColorObject(SVObject* object)
    : UndoCommand(object->GetDocument(), UndoCode::ColorChangeOfObject), object_(object),
      color_(object->GetColor()) {}

// The new record reads the object's present colour in its constructor, so it has to come before
// SetColor.
void UndoColorObject::Undo() {
    object_->PostUndo(std::make_unique<UndoColorObject>(object_));
    object_->SetColor(color_);
}

// --- Node type -------------------------------------------------------------------------------

namespace {

bool IsHydrogenMark(int32_t type) {
    return type == NodeType::HydrogenDot || type == NodeType::HydrogenDash;
}

// The node types that cannot keep a label; SetNodeType detaches and deletes it when changing to
// one of them.
bool RemovesLabel(int32_t type) {
    return type == NodeType::Vertex || IsHydrogenMark(type) || type == NodeType::ConnectionPoint;
}

int32_t PendingCode(const Document* document) {
    return (document && document->PendingUndo()) ? document->PendingUndo()->code : UndoCode::None;
}

// Names the step a deletion only when the atom becomes a plain vertex and no code is pending, so a
// name set earlier by a larger action stays.
void NameDeleteStep(SVAtom& atom, int32_t type) {
    Document* document = atom.GetDocument();
    if (document && type == NodeType::Vertex && PendingCode(document) == UndoCode::None)
        document->SetUndoCode(UndoCode::Delete);
}

// Deletes a label that the atom gave up: the editing layer's deletion record takes it when
// installed, else it goes at once. The label keeps naming its atom, so that the record's undo
// can give it back.
void DeleteLabel(SVAtom& atom, std::unique_ptr<SVAtomLabel> label) {
    if (!label) return;
    SVObject* text = label->Object();
    auto factory = Objects_DeletionRecord();
    // With no factory, or no text object, returning destroys the label through its unique_ptr.
    if (!factory || !text) return;
    text->MarkDeleted();
    label->SetOwnerAtom(&atom);
    // Without a record (recording suspended) the detached label goes at once.
    if (std::unique_ptr<UndoCommand> record = factory(text)) {
        label.release(); // the record owns it now
        atom.PostUndo(std::move(record));
    }
    // The atom is another element now and its label no longer among the drawing's texts: what
    // the selections keep about the structure (its analysis, its export texts, its label
    // subsets) is out of date.
    atom.MarkChanged();
    if (SVDrawing* drawing = atom.GetDrawing()) drawing->NoteMembershipChanged();
}

// A negative index means no particular character and counts as the first, so -1 and 0 compare as
// the same place.
int8_t IndexAt(const SVBond* bond, const SVAtom* atom) {
    const int8_t index = bond->atom1 == atom ? bond->labelIndex1 : bond->labelIndex2;
    return index < 0 ? 0 : index;
}

// Two bonds to the same atom at the same character of its label: the later one goes.
void RemoveDuplicateBonds(SVAtom& atom) {
    // Starts over after each deletion, because the indexes a and b cannot be relied on once a bond
    // has gone.
    for (bool found = true; found;) {
        found = false;
        for (size_t a = 0; a < atom.bonds.size() && !found; ++a) {
            for (size_t b = a + 1; b < atom.bonds.size() && !found; ++b) {
                SVBond* first = atom.bonds[a];
                SVBond* second = atom.bonds[b];
                SVAtom* other = first->OtherAtom(&atom);
                if (other != second->OtherAtom(&atom)) continue;
                // Compares the places at the far atom. Two bonds reaching it at -1 and 0 are
                // duplicates; at 0 and 2 both stay.
                if (IndexAt(first, other) != IndexAt(second, other)) continue;
                second->Delete();
                found = true;
            }
        }
    }
}

bool IsSelected(const SVObject& object) {
    return !object.SelectedParts().IsEmpty();
}

// Runs before the label is detached and before nodeType changes. In the tool state tested first,
// an unselected vertex that changes becomes selected. Otherwise an unlabelled atom turning into a
// vertex stays selected only if all its bonds are; with no bonds it stays selected.
void KeepSelectionConsistent(SVAtom& atom, int32_t previous, int32_t type) {
    if (Objects_ToolState().type == 6 && previous == NodeType::Vertex && !IsSelected(atom)) {
        atom.SetSelected(true);
        return;
    }
    if (type != NodeType::Vertex || !IsSelected(atom) || atom.Label()) return;
    for (SVBond* bond : atom.bonds)
        if (!IsSelected(*bond)) {
            atom.SetSelected(false);
            return;
        }
}

} // namespace

// Posts the undo record first, then changes the label, then the type, then whatever depends on the
// type. The label helpers before the assignment still see the previous nodeType.
void SVAtom::SetNodeType(int32_t type) {
    const int32_t previous = nodeType;
    // Setting a connection point again is let through, so that its values are reset once more.
    if (type == previous && type != NodeType::ConnectionPoint) return;
    if (IsHydrogenMark(previous) || IsHydrogenMark(type)) MarkChanged();
    KeepSelectionConsistent(*this, previous, type);
    const bool replaying = IsDocumentUndoing();
    if (label_ && RemovesLabel(type)) {
        NameDeleteStep(*this, type);
        PostUndo(std::make_unique<UndoChangeAtomType>(this, previous));
        DeleteLabel(*this, DetachLabel());
        // Bonds that ended at different characters of the deleted label now share one end, so some
        // may have become duplicates.
        RemoveDuplicateBonds(*this);
    } else if (previous == NodeType::AttachmentPoint) {
        if (!replaying) {
            // This record takes the attachment data off the atom, unlike the plain type record of
            // the other branches.
            PostUndo(std::make_unique<UndoAtomType>(this, previous));
            // The step is named "Atom Properties": the name of this change has no string.
            if (Document* document = GetDocument()) document->SetUndoCode(UndoCode::AtomProperties);
            RefreshLabel();
        }
    } else {
        NameDeleteStep(*this, type);
        PostUndo(std::make_unique<UndoChangeAtomType>(this, previous));
        RefreshLabel();
    }
    // A connection point needs exactly one bond. With none or several the type stays as it was,
    // yet the values below are still recorded and reset.
    if (type != NodeType::ConnectionPoint || bonds.size() == 1) nodeType = type;
    if (type == NodeType::ConnectionPoint) {
        if (nodeType == NodeType::ConnectionPoint) connectionNumber = -1;
        // Recorded ahead of ResetValues, so the snapshot holds what the atom had before the reset.
        PostUndo(std::make_unique<UndoAtomProperties>(this));
        ResetValues();
    }
    if (label_) label_->Relayout();
    // An attachment point that comes or goes renumbers the points of its fragment.
    if (previous == NodeType::ConnectionPoint || nodeType == NodeType::ConnectionPoint)
        AttachmentNumbering::MarkFragmentUnnumbered(this);
    Invalidate();
    // While an undo or redo is playing, the bonds and the label are not recomputed here.
    if (replaying) return;
    // Bond updates are held back while a document conversion is in progress.
    if (Objects_ConversionDepth() == 0) UpdateBonds();
    RefreshLabel();
}

// --- Hydrogen rewriting ----------------------------------------------------------------------

namespace {

// Zero or less gives an empty text, 1 gives "H" and 3 gives "H3".
std::string HydrogenText(int32_t n) {
    if (n <= 0) return std::string();
    if (n == 1) return "H";
    return "H" + std::to_string(n);
}

// Upper bound on the passes; the set of texts already seen usually ends a cycle sooner.
constexpr int kMaxRewritePasses = 16;

// Sets the parser back without a record (it was only set aside).
void PutParserBack(SVAtomLabel& label, std::unique_ptr<SVLabelParser> parser, Document* document) {
    SVUndoSuspender suspend(document);
    label.SetParser(std::move(parser));
}

} // namespace

// Answers true when the label's parse result is other than 1, and false in the other cases,
// whether or not the text was rewritten. With labelIndex given, the text stays as it is and only
// the caller's index is adjusted to the first change that would be made.
bool SVAtom::ReparseLabel(SVAtom* atom, int8_t* labelIndex) {
    if (!atom) return false;
    Document* document = atom->GetDocument();
    if (SVAtomLabel* label = atom->Label()) {
        // The parser is held aside while MarkChanged runs, so the same one is back in place for
        // the loop below.
        std::unique_ptr<SVLabelParser> kept = label->TakeParser();
        atom->MarkChanged();
        PutParserBack(*label, std::move(kept), document);
    } else {
        atom->MarkChanged();
    }
    auto rewriteOff = Objects_HydrogenRewriteOff();
    // HasLabelText has to pass before Label() is dereferenced below.
    if ((rewriteOff && rewriteOff(document)) || !HasLabelText(atom) || atom->nodeType != NodeType::LabelAuto)
        return false;
    SVAtomLabel& label = *atom->Label();
    std::set<std::string> seen;
    bool lowerValence = true;
    for (int pass = 1; pass <= kMaxRewritePasses; ++pass) {
        if (label.Parser() && label.Parser()->ParseResult() != 1) return true;
        seen.insert(label.Text());
        // True on the passes after a rewrite, since each one drops the parser; the new one is made
        // from the current text.
        if (!label.Parser()) {
            auto make = Objects_LabelServices().makeParser;
            std::unique_ptr<SVLabelParser> parser = make ? make(atom) : nullptr;
            if (!parser) return false;
            PutParserBack(label, std::move(parser), document);
            if (!label.Parser() || label.Parser()->ParseResult() != 1) return true;
        }
        SVLabelParser& parser = *label.Parser();
        int32_t p = -1, n = 0, element = 0, groupCharge = 0, h = 0;
        parser.HydrogenQuery(p, n);
        if (p == 0 && parser.SingleGroup() == 1) parser.GroupValues(element, groupCharge, h);
        // Here n is the count wanted and h the count now in the text. Equal counts, or no
        // position, leave nothing to rewrite.
        if (p < 0 || n == h) return false;
        // An element with several valences is tried with two hydrogens fewer first. Wanting 4
        // where the text has 3 writes "H2"; if the next pass still asks for 4, the cleared flag
        // lets "H4" through.
        if (n >= 2 && lowerValence && Elements_GetByNumber(element).Valences(groupCharge).count > 1) {
            n -= 2;
            lowerValence = false;
        } else {
            lowerValence = true;
        }
        const std::string newH = HydrogenText(n), oldH = HydrogenText(h);
        const std::string symbol = Elements_GetByNumber(element).Symbol();
        const std::string text = label.Text();
        size_t q;
        // Finds where the hydrogen text starts. A match that is really the start of the element
        // symbol is skipped: in "HgH" the "H" at 0 belongs to "Hg", so q becomes 2. With no
        // hydrogens yet, q is just behind the symbol, 2 for "Cl".
        if (h > 0) {
            q = text.find(oldH, static_cast<size_t>(p));
            if (q != std::string::npos && !symbol.empty() && q == text.find(symbol, size_t(p)))
                q = text.find(oldH, q + 1);
        } else {
            q = symbol.empty() ? std::string::npos : text.find(symbol, static_cast<size_t>(p));
            if (q != std::string::npos) q += symbol.size();
        }
        if (q == std::string::npos) return false;
        // Change in length, not in count: "H" to "H2" gives 1, "H2" to "H3" gives 0, "H2" to
        // nothing gives -2.
        const int32_t d = int32_t(newH.size()) - int32_t(oldH.size());
        if (labelIndex) {
            if (pass == 1) {
                // A negative index counts as 0, and a result of 0 is stored as -1. Removing the
                // "H" of "HO" takes index 1 to 0, so -1 is stored.
                int32_t i = *labelIndex < 0 ? 0 : *labelIndex;
                if (i >= int32_t(q)) {
                    i += d;
                    *labelIndex = static_cast<int8_t>(i == 0 ? -1 : i);
                }
            }
            return false;
        }
        std::string rewritten = text;
        rewritten.replace(q, oldH.size(), newH);
        std::vector<SVLabelRun> runs = label.Runs();
        bool runsMoved = false;
        for (SVLabelRun& run : runs) {
            // Growing text moves runs from q on; shrinking text moves only those beyond the new
            // hydrogen text. With "H2" cut to "H" at 1, a run at 2 stays and one at 3 moves to 2.
            const bool moves = d > 0 ? run.start >= int32_t(q) : run.start > int32_t(q + newH.size());
            if (d != 0 && moves) {
                run.start += d;
                runsMoved = true;
            }
        }
        // Characters from the end of the shorter hydrogen text on shift with the text.
        const int32_t shiftFrom = int32_t(q + std::min(newH.size(), oldH.size()));
        for (SVBond* bond : atom->bonds) {
            int8_t& index = bond->atom1 == atom ? bond->labelIndex1 : bond->labelIndex2;
            // Indexes below 1 stay at the label's start. With "H" grown to "H2" at 1, index 1
            // stays on the hydrogen and index 2 becomes 3.
            if (d == 0 || index < 1 || index < shiftFrom) continue;
            // Posted before the index changes, as the record snapshots the bond on construction.
            bond->PostUndo(std::make_unique<UndoBondProperties>(bond));
            index = static_cast<int8_t>(index + d);
        }
        const bool quiet = atom->IsDocumentUndoing() || atom->IsUndoSuspended();
        // Invalidated before the text changes and again afterwards, so both the old and the new
        // extent are covered.
        if (!quiet) atom->InvalidateNeighbourhood(nullptr);
        label.PostTextUndo();
        label.SetText(rewritten);
        if (runsMoved) {
            // Comes after SetText, because the moved starts refer to the new text.
            label.SetRuns(runs);
            if (SVDrawing* drawing = atom->GetDrawing()) drawing->NoteTextStyleStale();
        }
        if (!quiet) atom->InvalidateNeighbourhood(nullptr);
        // A text met before means the passes are going round in a circle; the label keeps this
        // last text.
        if (seen.count(rewritten)) return false;
        label.SetParser(nullptr);
    }
    return false;
}

// --- Label alignment -------------------------------------------------------------------------

namespace {

constexpr const char* kRightAlignedFormulas[] = {"FH", "ClH", "AtH", "OH2", "SH2", "SeH2", "TeH2", "PoH2"};

bool IsRightAlignedFormula(const SVAtomLabel& label) {
    const std::vector<SVLabelRun> runs = label.Runs();
    // Needs a single run over the whole label with both bits of 0x60 set; one bit alone does not
    // qualify.
    if (runs.size() != 1 || (runs[0].face & 0x60) != 0x60) return false;
    for (const char* text : kRightAlignedFormulas)
        if (label.Text() == text) return true;
    return false;
}

constexpr double kChangesPi = 3.141592653589793;

// Takes any k: the remainder of a negative number is negative in C++, so -1 becomes 7, and 8 wraps
// to 0.
int32_t SectorAlignment(int32_t k) {
    static constexpr int32_t kBySector[8] = {7, 7, 14, 9, 9, 9, 13, 7};
    k %= 8;
    if (k < 0) k += 8;
    return kBySector[k];
}

} // namespace

// Returns the alignment that suits the bonds and stores it in the label only in some cases, so
// callers need the returned value. No bonds, one bond and several bonds are decided by different
// rules.
int32_t SVAtom::ChooseLabelAlignment() {
    uint8_t atFirst = 0;
    const bool beyondFirst = HasBondBeyondFirstChar(&atFirst);
    SVAtomLabel* label = label_.get();
    const int32_t stored = label ? label->Alignment() : NodeType::LabelAuto;
    // An alignment already set is kept when a bond ends beyond the first character.
    if (beyondFirst && stored != NodeType::LabelAuto) return stored;
    int32_t result;
    const double rotation = label ? label->RotationDegrees() : 0.0;
    if (bonds.empty() && label) {
        result = IsRightAlignedFormula(*label) ? NodeType::LabelRight : NodeType::LabelLeft;
    } else if (bonds.size() == 1) {
        const SVAtom* n = bonds[0]->OtherAtom(this);
        double dx = n ? n->position.x - position.x : 0.0;
        if (rotation != 0 && n) {
            const double r = rotation * kChangesPi / 180;
            // The x part of the offset in the label's own turned frame; at 90 degrees the
            // neighbour's y offset takes the place of x.
            dx = std::cos(r) * (n->position.x - position.x) + std::sin(r) * (n->position.y - position.y);
        }
        dx = std::trunc(dx);
        // A neighbour clearly to the right, by more than half the default scale, gives LabelRight;
        // one above, below or to the left gives LabelLeft.
        result = dx > SVViewTransform::DefaultScale() / 2 ? NodeType::LabelRight : NodeType::LabelLeft;
    } else {
        double g = 0.0;
        double theta = FindFreeDirection(&g) - rotation * kChangesPi / 180;
        // Brings the angle into one full turn, since subtracting the rotation can take it outside.
        while (theta < 0)
            theta += 2 * kChangesPi;
        while (theta >= 2 * kChangesPi)
            theta -= 2 * kChangesPi;
        // The added eighth of pi centres each sector on its direction: pi/2 gives 2.5, so sector
        // 2. Angles just under a full turn give 8, which SectorAlignment wraps to 0.
        const int32_t k = static_cast<int32_t>((theta + kChangesPi / 8) * 4 / kChangesPi);
        result = SectorAlignment(k);
        if (label) {
            const std::string& text = label->Text();
            const std::vector<SVLabelRun> runs = label->Runs();
            // Two-character texts override the sector: "Cl" is centred, while a letter with a
            // digit goes left. The casts matter because isalpha is undefined for negative char
            // values.
            if (text.size() == 2 && g < kChangesPi) {
                const bool letters = std::isalpha(static_cast<unsigned char>(text[0])) &&
                                     std::isalpha(static_cast<unsigned char>(text[1]));
                result = letters ? NodeType::LabelCentre : NodeType::LabelLeft;
            } else if (runs.size() == 2 && runs[1].start <= 2 && (runs[1].face & 0x40) &&
                       !(runs[1].face & 0x20)) {
                result = NodeType::LabelLeft;
            }
        }
    }
    bool anyAttached = false;
    for (const SVBond* bond : bonds)
        anyAttached = anyAttached || BondIndexHere(bond) >= 0;
    // Stored only when a bond beyond the first character meets a label still on automatic, or when
    // no bond has an index of 0 or more at this atom.
    if (label && ((beyondFirst && stored == NodeType::LabelAuto) || !anyAttached))
        label->SetAlignment(result);
    return result;
}
