// The selection base: construction, the list of drawings, the cache drops and their forwarding to
// the selections of the drawing that holds a table cell, bounds, counting and deletion.
#include "document/selection/SvSelection.h"

#include <algorithm>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"

// Keeps what a selection computes until a change drops it, with null pointers and values such as
// -1 marking what is not computed yet. Building the list of drawings clears the clean flag.
// ForgetCaches and ForgetDerived do nothing while that flag is set, so code that fills a cache
// they drop has to clear it. ForgetAnalysis, ForgetAttachments and ForgetAssociations ignore the
// flag and repeat themselves on the selections of the drawing that holds the cell, climbing
// outward through nested tables.
SvSelection::SvSelection(SVDrawing* drawing, bool deep) : deep_(deep), drawing_(drawing) {}

SvSelection::~SvSelection() { DropAll(); }

Document* SvSelection::GetDocument() const { return drawing_ ? drawing_->GetDocument() : nullptr; }

const SVObjectSet& SvSelection::GetMemberSet() { return Members(); }

const std::vector<SVDrawing*>& SvSelection::Drawings() {
    BuildDrawingsList();
    return *drawings_;
}

void SvSelection::BuildDrawingsList() {
    if (drawings_) return;
    clean_ = false;
    // Created before the null check, so a selection without a drawing gets an empty list and
    // Drawings can still dereference the pointer.
    drawings_ = std::make_unique<std::vector<SVDrawing*>>();
    if (!drawing_) return;
    drawings_->push_back(drawing_);
    if (!deep_) return;
    for (SVObject* table : SelectedTables())
        for (SVDrawing* cell : table->CellDrawings()) drawings_->push_back(cell);
}

SVDrawing* SvSelection::GetDrawing() { return drawing_; }

// --- Dropping caches -------------------------------------------------------------------------

void SvSelection::DropAll() {
    drawings_.reset();
    for (auto& subset : subsets_) subset.reset();
    ordered_.reset();
    nodeRecords_.reset();
    fonts_.reset();
    shortestName_ = longestName_ = 0;
    for (auto& record : records_) record.reset();
    associations_.reset();
    interchange_.reset();
    molfile_.reset();
    smiles_.reset();
}

void SvSelection::ForgetCaches() {
    if (clean_) return;
    drawings_.reset();
    for (size_t i = 0; i < subsets_.size(); ++i) {
        // The two sets of the bond scan are derived values, dropped by ForgetDerived.
        if (i == size_t(SelectionSubset::Fragments) || i == size_t(SelectionSubset::FragmentObjects)) continue;
        subsets_[i].reset();
    }
    shortestName_ = longestName_ = 0;
    ordered_.reset();
    nodeRecords_.reset();
    fonts_.reset();
    // Has to run before clean_ is set below, since ForgetDerived returns at once on a clean
    // selection and would leave the records and exported texts in place.
    ForgetDerived();
    ForgetParentCaches();
    median_ = -1.0;
    memberCount_ = -1;
    clean_ = true;
}

void SvSelection::ForgetDerived() {
    if (clean_) return;
    for (auto& record : records_) record.reset();
    DropSubset(SelectionSubset::Fragments);
    DropSubset(SelectionSubset::FragmentObjects);
    associations_.reset();
    interchange_.reset();
    molfile_.reset();
    smiles_.reset();
    molfileStatus_ = smilesStatus_ = 0;
    inGroup_ = topLevel_ = structures_ = orderFour_ = -1;
}

// A drawing without an owner ends the climb. Either selection of the holder may be null and is
// then skipped. The forwarded operation calls this again from the holder, so a cell in a table
// inside another cell reaches both outer drawings.
template <class Forget> void SvSelection::ForwardToParent(Forget forget) {
    if (!drawing_ || !drawing_->Owner()) return;
    SVDrawing* holder = drawing_->Owner()->GetDrawing();
    if (SvSelection* user = Drawing_UserSelection(holder, false)) forget(*user);
    if (SvSelection* all = Drawing_AllObjects(holder, false)) forget(*all);
}

void SvSelection::ForgetAnalysis() {
    records_[kAnalysis].reset();
    records_[kAnalysisWithOption].reset();
    records_[kBrackets].reset();
    ForwardToParent([](SvSelection& s) { s.ForgetAnalysis(); });
}

void SvSelection::ForgetAttachments() {
    DropSubset(SelectionSubset::AllMembers);
    DropSubset(SelectionSubset::Attached);
    DropSubset(SelectionSubset::AllTexts); // holds the attached objects
    ForwardToParent([](SvSelection& s) { s.ForgetAttachments(); });
}

void SvSelection::ForgetAssociations() {
    records_[kChargeSymbols].reset();
    associations_.reset();
    ForwardToParent([](SvSelection& s) { s.ForgetAssociations(); });
}

void SvSelection::ForgetMedianBondLength() { median_ = -1.0; }

// --- Bounds, counting, deletion --------------------------------------------------------------

void SvSelection::UniteBounds(DRect& into, const DRect& r) {
    const auto empty = [](const DRect& x) {
        return x.top == 0 && x.left == 0 && x.bottom == 0 && x.right == 0;
    };
    if (empty(r)) return;
    // Without this case the zeros would take part in the minimum: uniting an empty rectangle with
    // top 10, left 20, bottom 30, right 40 would give top 0 and left 0 instead of a copy.
    if (empty(into)) {
        into = r;
        return;
    }
    into.top = std::min(into.top, r.top);
    into.left = std::min(into.left, r.left);
    into.bottom = std::max(into.bottom, r.bottom);
    into.right = std::max(into.right, r.right);
}

DRect SvSelection::Bounds() {
    DRect all{};
    for (SVObject* object : GetMemberSet()) {
        DRect r;
        UniteBounds(all, object->GetBounds(r));
    }
    return all;
}

int32_t SvSelection::CountMembers() {
    // -1 means not counted yet, so the 0 of an empty selection is cached as well.
    if (memberCount_ == -1) memberCount_ = static_cast<int32_t>(Members().size());
    return memberCount_;
}

void SvSelection::DeleteMembers(int32_t flag) {
    // With no service installed the call does nothing.
    if (auto remove = Selection_Services().deleteMembers) remove(*this, flag);
}
