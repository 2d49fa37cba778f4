// SvSelection: a set of document objects defined by a membership test over one drawing (the deep
// kind also over the drawings of its tables' cells). Its subsets and derived values are computed
// on first request and kept until one of the Forget operations drops them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/SVObject.h"
#include "framework/portable/Geometry.h"

class Document;
class SVDrawing;
class SVAtom;
class SVText;
struct SVAttachmentRecord;

// A record a selection keeps for another layer (chemical analysis, bracket crossings, charge
// symbols); the layer that makes it knows its type.
class SelectionRecord {
public:
    virtual ~SelectionRecord() = default;
};

// The cached per-kind and derived object sets (Subset_*).
enum class SelectionSubset : int32_t {
    Atoms, Bonds, Arrows, Curves, Texts, Pictures, Groups, Tables,
    Members, AllMembers, Attached, AtomLabels, AllTexts, BondAtoms, AltGroups,
    Fragments, FragmentObjects, Count
};

class SvSelection {
public:
    SvSelection(SVDrawing* drawing, bool deep);
    virtual ~SvSelection();
    SvSelection(const SvSelection&) = delete;
    SvSelection& operator=(const SvSelection&) = delete;

    // --- The virtual operations, in slot order. ---
    virtual const SVObjectSet& GetMemberSet();
    virtual void ForgetCaches();
    virtual void ForgetParentCaches() {}
    virtual void ForgetDerived();
    virtual void ForgetParentDerived() {}
    virtual void ForgetAnalysis();
    virtual void ForgetAttachments();
    virtual void ForgetAssociations();
    virtual void ForgetMedianBondLength();
    // Drops the delocalised-bond scan: which bonds a ring circle stands for follows where the
    // atoms and the circle are, so a move (or its undo) makes it stale.
    void ForgetBondScan() {
        DropSubset(SelectionSubset::Fragments);
        DropSubset(SelectionSubset::FragmentObjects);
    }
    virtual bool Contains(const SVObject* object) const = 0;
    virtual DRect Bounds();
    virtual DRect BoundsWithAttached();
    virtual int32_t CountMembers();
    virtual void DeleteMembers(int32_t flag);
    virtual SVDrawing* GetDrawing();
    virtual void BuildDrawingsList();

    bool IsDeep() const { return deep_; }
    bool IsClean() const { return clean_; }
    SVDrawing* OwnDrawing() const { return drawing_; }
    Document* GetDocument() const;
    const std::vector<SVDrawing*>& Drawings();

    // --- Subsets (SelectionSubsets.cpp). ---
    const SVObjectSet& SelectedAtoms() { return KindSubset(SelectionSubset::Atoms); }
    const SVObjectSet& SelectedBonds() { return KindSubset(SelectionSubset::Bonds); }
    const SVObjectSet& SelectedArrows() { return KindSubset(SelectionSubset::Arrows); }
    const SVObjectSet& SelectedCurves() { return KindSubset(SelectionSubset::Curves); }
    const SVObjectSet& SelectedTexts() { return KindSubset(SelectionSubset::Texts); }
    const SVObjectSet& SelectedPictures() { return KindSubset(SelectionSubset::Pictures); }
    const SVObjectSet& SelectedGroups() { return KindSubset(SelectionSubset::Groups); }
    const SVObjectSet& SelectedTables();
    const SVObjectSet& Members();
    const std::vector<SVObject*>& OrderedObjects();
    const SVObjectSet& AllMembers();
    const SVObjectSet& AttachedObjects();
    const SVObjectSet& AtomLabels();
    const SVObjectSet& AllTexts();
    const SVObjectSet& BondAtoms();
    const SVObjectSet& AlternativeGroups();
    int32_t ShortestGroupName() { AlternativeGroups(); return shortestName_; }
    int32_t LongestGroupName() { AlternativeGroups(); return longestName_; }
    const std::vector<SVAttachmentRecord*>& AttachmentNodeRecords();
    const std::set<int16_t>& FontIds();

    // --- Values and records. ---
    double MedianBondLength();
    bool AnyInGroup();
    int32_t TopLevelCount();
    int32_t StructureCount();
    int32_t CountOrderFourBonds();
    SelectionRecord* Analysis() { return Record(kAnalysis, 0); }
    SelectionRecord* AnalysisWithOption() { return Record(kAnalysisWithOption, 1); }
    SelectionRecord* BracketRecords() { return Record(kBrackets, 0); }
    SelectionRecord* ChargeSymbols() { return Record(kChargeSymbols, 0); }
    const SVObjectSet& Fragments();
    const SVObjectSet& FragmentObjects();
    SVObject* AttachToNearestFragment(SVObject* object);
    const std::string& InterchangeData();
    const std::string& MolfileText();
    const std::string& SmilesText();
    // Status of the last export of each text (0 when it succeeded or was not made).
    int16_t MolfileStatus() const { return molfileStatus_; }
    int16_t SmilesStatus() const { return smilesStatus_; }

    // --- Queries, not cached. ---
    SVObject* SingleTarget();
    SVAtom* SingleLabeledAtom();
    SVObject* SingleText();
    SVObject* SingleOrbital();
    bool CanResize();
    bool CanRotate();
    bool AllMembersAccept();
    bool UsesColor();
    bool IsEverything();
    SVDrawing* FirstObjectDrawing();
    SVText* ActiveText();
    SVObject* ActiveCurve();
    Rect DeviceBounds();
    Rect DeviceBoundsWithAttached();
    SVObject* AlternativeGroupPrefix(const std::string& text);
    void BindAtomLabels();
    void BindLabel(SVObject* label);
    void RecomputeMembers();
    int32_t RecomputeInArea(uint32_t budget, bool wholePage);
    void InvalidateMembers();
    void InvalidateLabels();
    void InvalidateGraphics();
    void InvalidateBonds();
    void InvalidateTexts();
    void InvalidateCurves();

    // Union of the rectangles of the objects (an all-zero rectangle counts as empty).
    static void UniteBounds(DRect& into, const DRect& r);

protected:
    // The parent forwarding of ForgetAnalysis, ForgetAttachments and ForgetAssociations: the
    // same operation on the selections of the drawing that holds this cell's table.
    template <class Forget> void ForwardToParent(Forget forget);
    const SVObjectSet& KindSubset(SelectionSubset which);
    std::unique_ptr<SVObjectSet>& Cached(SelectionSubset which) {
        return subsets_[static_cast<size_t>(which)];
    }
    void DropSubset(SelectionSubset which) { Cached(which).reset(); }
    void MarkUsed() { clean_ = false; }
    std::unique_ptr<std::vector<SVDrawing*>>& DrawingsCache() { return drawings_; }

private:
    enum RecordSlot { kAnalysis, kAnalysisWithOption, kBrackets, kChargeSymbols, kRecordSlots };
    SelectionRecord* Record(RecordSlot slot, int32_t option);
    void ScanBonds();
    void DropAll();
    const std::string& ExportText(std::unique_ptr<std::string>& cache, int16_t& status,
                                  uint32_t typeCode);

    bool deep_;
    bool clean_ = true;
    SVDrawing* drawing_;
    std::unique_ptr<std::vector<SVDrawing*>> drawings_;
    std::array<std::unique_ptr<SVObjectSet>, static_cast<size_t>(SelectionSubset::Count)> subsets_;
    std::unique_ptr<std::vector<SVObject*>> ordered_;
    std::unique_ptr<std::vector<SVAttachmentRecord*>> nodeRecords_;
    std::unique_ptr<std::set<int16_t>> fonts_;
    int32_t shortestName_ = 0;
    int32_t longestName_ = 0;
    std::array<std::unique_ptr<SelectionRecord>, kRecordSlots> records_;
    std::unique_ptr<std::map<SVObject*, SVObject*>> associations_;
    std::unique_ptr<std::string> interchange_;
    std::unique_ptr<std::string> molfile_;
    std::unique_ptr<std::string> smiles_;
    int16_t molfileStatus_ = 0;
    int16_t smilesStatus_ = 0;
    int32_t memberCount_ = -1;
    int32_t inGroup_ = -1;
    int32_t topLevel_ = -1;
    int32_t structures_ = -1;
    int32_t orderFour_ = -1;
    double median_ = -1.0;
};
