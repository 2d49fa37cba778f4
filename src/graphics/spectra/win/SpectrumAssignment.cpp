/*
 * Links atoms to spectrum peaks by attaching a tag with the same text to every object of the link;
 * equal values are all that ties the objects together. The menu command scans the selection and
 * then makes or clears an assignment. The two undo commands are inverses: undoing one posts the
 * other, which also provides redo, and both keep objects and texts instead of tags. On hover,
 * equal values lead from one object to its partners.
 */
#include "graphics/spectra/win/SpectrumAssignment.h"

#include <algorithm>

#include "document/Document.h"
#include "document/ObjectServices.h"
#include "graphics/SVObjectTag.h"
#include "graphics/spectra/win/SVSpectrum.h"
#include "document/selection/SvSelection.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "app/MenuStateServices.h"

namespace {

// The kind must match exactly. The cast serves only to call the lookup; the object is not changed
// here.
bool IsAssignmentTag(const SVObject* object) {
    SVObjectTag* tag = SVObjectTag::Of(const_cast<SVObject*>(object));
    return tag && tag->TagKind() == kAssignmentTagKind;
}

bool CarriesAssignment(const SVObject* object) {
    for (SVObject* attached : object->Attached())
        if (IsAssignmentTag(attached)) return true;
    return false;
}

void AttachAssignment(SVObject* object, const std::string& value) {
    SVDrawing* drawing = object->GetDrawing();
    // Recording is held off: the assignment's own records restore the tag.
    SVUndoSuspender off(object->GetDocument());
    object->AttachTag(kAssignmentTagKind, SVObjectTag::MakeStringTag(drawing, kAssignmentTagKind, value), true);
    object->InvalidateView();
}

// Takes the tag off its object and frees it; the records keep values, not tags.
void RemoveAssignment(SVObject* object, SVObject* tag, std::vector<std::pair<SVObject*, std::string>>& pairs) {
    // The text has to be read while the tag still exists, and the tag has to leave the object
    // before it is freed, or the object would keep a dangling pointer.
    pairs.emplace_back(object, SVObjectTag::ValueText(tag));
    object->DetachTag(tag);
    delete tag;
    object->InvalidateView();
}

struct Scan {
    bool atomsSeen = false, peaksSeen = false, found = false;
};

// Objects without a selected part are passed over, so an assignment they carry does not count as
// found. Kinds other than atoms and spectra are ignored as well.
Scan ScanTargets(const SVObjectSet& targets) {
    Scan scan;
    for (SVObject* object : targets) {
        if (object->SelectedParts().IsEmpty()) continue;
        if (object->Kind() == SVObjectKind::Atom) {
            scan.atomsSeen = true;
            if (!scan.found && CarriesAssignment(object)) scan.found = true;
        } else if (auto* spectrum = dynamic_cast<SVSpectrum*>(object)) {
            if (spectrum->SelectedPartCount() > 0) scan.peaksSeen = true;
            if (!scan.found && CarriesAssignment(object)) scan.found = true;
        }
    }
    return scan;
}

// A missing drawing counts as not fully selected, while a drawing without objects counts as fully
// selected.
bool EverythingSelected(SVDrawing* drawing) {
    if (!drawing) return false;
    for (SVObject* object : drawing->Objects())
        if (object->SelectedParts().IsEmpty()) return false;
    return true;
}

// The range texts of all target spectra are joined into one value, and every target receives that
// whole value. If two spectra give "7.1:7.3," and "2:3,", atoms and spectra alike get
// "7.1:7.3,2:3,".
void MakeAssignment(Document* document, const SVObjectSet& targets) {
    std::string value;
    for (SVObject* object : targets)
        if (auto* spectrum = dynamic_cast<SVSpectrum*>(object)) value += spectrum->SelectedRangesText();
    SVDrawOrderSet objects(targets.begin(), targets.end());
    document->AddUndoCommand(std::make_unique<UndoMakeSpectrumStructureAssignment>(document, objects, value));
    for (SVObject* object : objects) AttachAssignment(object, value);
    document->SetModified();
}

// Runs in two steps: first the targets lose all their assignment tags, then the rest of the
// drawing loses the tags equal to a removed one, so no half of a link remains. If only an atom is
// selected, the spectrum sharing its value is cleared too, and both pairs go into the undo
// command.
void ClearAssignment(Document* document, SVDrawing* drawing, const SVObjectSet& targets) {
    std::vector<std::pair<SVObject*, std::string>> pairs;
    // Owns the detached tags until the function returns; freeing them earlier would leave the
    // second step nothing to compare with.
    std::vector<std::unique_ptr<SVObject>> removed; // detached; their values are compared below
    auto equalToRemoved = [&](SVObject* tag) {
        return std::any_of(removed.begin(), removed.end(), [&](const std::unique_ptr<SVObject>& r) {
            return SVObjectTag::Of(r.get())->ValuesEqual(*SVObjectTag::Of(tag));
        });
    };
    auto clearFrom = [&](SVObject* object, bool onlyEqual) {
        // Iterates over a copy, because DetachTag changes the object's own set during the loop.
        for (SVObject* tag : SVObjectSet(object->Attached())) {
            if (!IsAssignmentTag(tag) || (onlyEqual && !equalToRemoved(tag))) continue;
            pairs.emplace_back(object, SVObjectTag::ValueText(tag));
            object->DetachTag(tag);
            object->InvalidateView();
            removed.emplace_back(tag);
        }
    };
    for (SVObject* object : targets) clearFrom(object, false);
    if (drawing)
        for (SVObject* object : drawing->Objects()) clearFrom(object, true);
    if (!document->IsUndoSuspended())
        document->AddUndoCommand(std::make_unique<UndoClearSpectrumStructureAssignment>(document, std::move(pairs)));
    document->SetModified();
}

} // namespace

UndoMakeSpectrumStructureAssignment::UndoMakeSpectrumStructureAssignment(Document* document, SVDrawOrderSet objects,
                                                                         std::string value)
    : UndoCommand(document, kUndoMakeAssignment), objects_(std::move(objects)), value_(std::move(value)) {}

// Only tags whose text equals the recorded value are removed, so other assignments on the same
// objects survive. The pairs gathered on the way are what the inverse command needs to attach them
// again.
void UndoMakeSpectrumStructureAssignment::Undo() {
    std::vector<std::pair<SVObject*, std::string>> pairs;
    for (SVObject* object : objects_)
        for (SVObject* tag : SVObjectSet(object->Attached()))
            if (IsAssignmentTag(tag) && SVObjectTag::ValueText(tag) == value_) RemoveAssignment(object, tag, pairs);
    Post(std::make_unique<UndoClearSpectrumStructureAssignment>(GetDocument(), std::move(pairs)));
}

UndoClearSpectrumStructureAssignment::UndoClearSpectrumStructureAssignment(
    Document* document, std::vector<std::pair<SVObject*, std::string>> pairs)
    : UndoCommand(document, kUndoClearAssignment), pairs_(std::move(pairs)) {}

void UndoClearSpectrumStructureAssignment::Undo() {
    SVDrawOrderSet objects;
    for (const auto& [object, value] : pairs_) {
        AttachAssignment(object, value);
        objects.insert(object);
    }
    const std::string first = pairs_.empty() ? std::string() : pairs_.front().second;
    Post(std::make_unique<UndoMakeSpectrumStructureAssignment>(GetDocument(), std::move(objects), first));
}

void Cmd_SpectrumStructureAssignment(SvSelection* selection) {
    if (!selection) return;
    Document* document = selection->GetDocument();
    if (!document || !Document_CanChange(document)) return;
    const SVObjectSet& targets = selection->GetMemberSet();
    if (targets.empty()) return;
    SVDrawing* drawing = selection->GetDrawing();
    const bool allSelected = EverythingSelected(drawing);
    const Scan scan = ScanTargets(targets);
    // The order of the tests matters. When everything is selected, atoms and peaks are usually
    // both present, which would read as a request to make an assignment, so an existing one is
    // tested for first. Otherwise atoms with peaks make an assignment, and only one of the two,
    // already assigned, clears it. Any other selection does nothing.
    if (allSelected && scan.found)
        ClearAssignment(document, drawing, targets);
    else if (scan.atomsSeen && scan.peaksSeen)
        MakeAssignment(document, targets);
    else if ((scan.atomsSeen != scan.peaksSeen) && scan.found)
        ClearAssignment(document, drawing, targets);
}

// Returns 0 when there is nothing to offer. The first assigned atom or spectrum settles on the
// clearing text at once; the making text needs an atom and a spectrum with selected parts.
int16_t SpectrumAssignment_MenuText(SvSelection* selection) {
    if (!selection) return 0;
    const SVObjectSet& targets = selection->GetMemberSet();
    if (targets.empty()) return 0;
    bool atoms = false, peaks = false;
    for (SVObject* object : targets) {
        const bool atom = object->Kind() == SVObjectKind::Atom;
        auto* spectrum = dynamic_cast<SVSpectrum*>(object);
        if ((atom || spectrum) && CarriesAssignment(object)) return kStrClearAssignment;
        atoms = atoms || atom;
        peaks = peaks || (spectrum && !spectrum->SelectedParts().IsEmpty());
    }
    return atoms && peaks ? kStrMakeAssignment : 0;
}

void Spectrum_HighlightAssigned(SVObject& object, VwPort*, bool show) {
    SVDrawing* drawing = object.GetDrawing();
    if (!drawing) return;
    std::vector<SVObjectTag*> mine;
    // For a spectrum only the tags touching its marked peak count, so other peaks' partners stay
    // unlit; any other object brings all its assignment tags.
    if (auto* spectrum = dynamic_cast<SVSpectrum*>(&object)) {
        for (SVObject* tag : spectrum->AssignmentsOfMarkedPart()) mine.push_back(SVObjectTag::Of(tag));
    } else {
        for (SVObject* carried : object.Attached()) {
            SVObjectTag* tag = SVObjectTag::Of(carried);
            if (tag && tag->TagKind().find(kAssignmentTagKind) != std::string::npos) mine.push_back(tag);
        }
    }
    if (mine.empty()) return;
    // The object itself is gathered too, since its own tags match. For an atom linked to one
    // spectrum the list holds both, which meets the test for both kinds below; the object is then
    // skipped when highlighting.
    std::vector<SVObject*> partners;
    bool spectrumAmong = false, atomAmong = false;
    for (SVObject* other : drawing->Objects())
        for (SVObject* carried : other->Attached()) {
            const SVObjectTag* tag = SVObjectTag::Of(carried);
            if (!tag || std::none_of(mine.begin(), mine.end(), [&](const SVObjectTag* own) {
                    return own && own->TagKind() == tag->TagKind() && own->ValuesEqual(*tag);
                }))
                continue;
            partners.push_back(other);
            spectrumAmong = spectrumAmong || dynamic_cast<SVSpectrum*>(other);
            atomAmong = atomAmong || other->Kind() == SVObjectKind::Atom;
            // One matching tag is enough; going on could list the same object twice.
            break;
        }
    if (!spectrumAmong || !atomAmong) return;
    for (SVObject* partner : partners) {
        if (partner == &object) continue;
        // A partner spectrum frames just the ranges it shares with this object, or invalidates
        // them when the highlight is taken away.
        if (auto* spectrum = dynamic_cast<SVSpectrum*>(partner))
            spectrum->DrawAssignmentHighlights(SVObjectSet{&object}, !show);
        else if (Objects_HoverHighlightDrawer())
            Objects_HoverHighlightDrawer()(*partner);
    }
}

void SpectrumCommands_Register() {
    // Makes repeated calls harmless: without the flag, each call would create another command
    // handler.
    static bool done = false;
    if (done) return;
    done = true;
    Objects_AssignedHighlighter() = &Spectrum_HighlightAssigned;
    (new VoidCommandHandlerWhichobj(kCmdSpectrumAssignment, Cmd_SpectrumStructureAssignment))->SetOwned(true);
    MenuState_Services().spectrumAssignmentText = SpectrumAssignment_MenuText;
}
