// Contracting atoms and bonds into one labelled atom and expanding such a label again. The
// contracted objects leave the drawing and live in the label's contracted parser; end atoms of
// node type 16 stand where bonds to the rest of the structure left the group.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/WarningsWalk.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "editing/undo/ContractionUndoRecords.h"
#include "graphics/ChargeSymbolMap.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

constexpr int16_t kNoSet = -50;
constexpr int16_t kStopped = -128;

class DependentSuspension {
public:
    DependentSuspension() { ++Objects_DependentUpdateSuspension(); }
    ~DependentSuspension() { --Objects_DependentUpdateSuspension(); }
    DependentSuspension(const DependentSuspension&) = delete;
    DependentSuspension& operator=(const DependentSuspension&) = delete;
};

struct Crossing {
    SVBond* bond = nullptr;
    SVAtom* inside = nullptr;
    SVAtom* outside = nullptr;
};

// The members of the set sorted as the contraction needs them.
struct ContractionParts {
    std::vector<SVAtom*> border;
    std::vector<Crossing> crossings;
    bool innerBond = false;
};

bool Holds(const SVObjectSet& set, const SVObject* object) { return set.count(const_cast<SVObject*>(object)) != 0; }

void AddCrossing(ContractionParts& parts, SVBond* bond, SVAtom* inside) {
    for (const Crossing& c : parts.crossings)
        if (c.bond == bond) return;
    parts.crossings.push_back(Crossing{bond, inside, bond->OtherAtom(inside)});
}

void AddBorder(ContractionParts& parts, SVAtom* atom) {
    if (std::find(parts.border.begin(), parts.border.end(), atom) == parts.border.end()) parts.border.push_back(atom);
}

// Sorts the members; groups and fragments and atom labels leave the set (labels go with their atoms).
ContractionParts SortMembers(SVObjectSet& set) {
    ContractionParts parts;
    for (auto it = set.begin(); it != set.end();) {
        SVObject* object = *it;
        if (object->IsGroup() || object->IsFragment()) {
            it = set.erase(it);
            continue;
        }
        if (auto* text = dynamic_cast<SVText*>(object); text && text->OwnerAtom()) {
            it = set.erase(it);
            continue;
        }
        ++it;
    }
    std::vector<SVBond*> loose;
    for (SVObject* object : set) {
        if (auto* atom = dynamic_cast<SVAtom*>(object)) {
            for (SVBond* bond : atom->bonds)
                if (!Holds(set, bond)) {
                    AddBorder(parts, atom);
                    AddCrossing(parts, bond, atom);
                }
        } else if (auto* bond = dynamic_cast<SVBond*>(object)) {
            const bool first = Holds(set, bond->atom1), second = Holds(set, bond->atom2);
            if (first && second) {
                parts.innerBond = true;
            } else if (first || second) {
                SVAtom* inside = first ? bond->atom1 : bond->atom2;
                AddBorder(parts, inside);
                AddCrossing(parts, bond, inside);
            } else {
                loose.push_back(bond);
            }
        }
    }
    // A selected bond that leaves the set keeps its place in the drawing, and so does one whose
    // atoms both stay: hiding it would leave them bonded to nothing drawn.
    for (const Crossing& c : parts.crossings) set.erase(c.bond);
    for (SVBond* bond : loose) set.erase(bond);
    return parts;
}

// The parser status that the analysis gives the contracted structure: the first problem kind
// other than a valence one, 1 when there are only valence problems, 0 when there are none.
int32_t StatusOf(ChemicalAnalysis* analysis) {
    if (!analysis) return 0;
    int32_t status = 0;
    for (const AnalysisProblem& problem : analysis->Problems()) {
        if (problem.kind != 0 && problem.kind != AnalysisKind::Valence) return problem.kind;
        if (problem.kind == AnalysisKind::Valence) status = AnalysisKind::Valence;
    }
    return status;
}

void Translate(SVObject* object, double dx, double dy) {
    VwTransform move;
    move.tx = dx;
    move.ty = dy;
    object->Invalidate();
    object->Transform(move);
}

// The atoms connected to the atom, the excluded one left out, moved by (dx, dy).
void MoveConnected(SVAtom* atom, SVAtom* excluded, double dx, double dy) {
    if (dx == 0 && dy == 0) return;
    SVAtomSet stop{excluded};
    SVAtomSet connected;
    atom->CollectConnected(connected, &stop);
    connected.insert(atom);
    connected.erase(excluded);
    for (SVAtom* a : connected) Translate(a, dx, dy);
}

// End atoms at the outside atoms, bonded to the inside atoms as the crossing bonds were.
std::map<SVAtom*, SVBond*> MakeEnds(SVDrawing* drawing, const ContractionParts& parts, SVObjectSet& set) {
    std::map<SVAtom*, SVBond*> ends;
    for (const Crossing& c : parts.crossings) {
        SVAtom* end = drawing->CreateAtom(c.outside->position, c.inside->Parent(), -1);
        if (!end) continue;
        end->SetAllSettings(c.outside->OwnSettings());
        end->nodeType = NodeType::ConnectionPoint;
        const bool outsideFirst = c.bond->atom1 == c.outside;
        SVBond* link = drawing->CreateBond(end, c.inside, c.bond->order, c.bond->displayType,
                                           outsideFirst ? c.bond->labelIndex1 : c.bond->labelIndex2,
                                           outsideFirst ? c.bond->labelIndex2 : c.bond->labelIndex1, -1);
        if (link) {
            link->SetAllSettings(c.bond->OwnSettings());
            set.insert(link);
        }
        set.insert(end);
        ends[end] = c.bond;
    }
    return ends;
}

SVAtom* MakeLabelAtom(SVDrawing* drawing, const ContractionParts& parts, const SVObjectSet& set) {
    if (!parts.border.empty()) {
        SVAtom* first = parts.border.front();
        SVAtom* atom = drawing->CreateAtom(first->position, first->Parent(), -1);
        if (atom) atom->SetAllSettings(first->OwnSettings());
        return atom;
    }
    DRect all{};
    bool any = false;
    for (SVObject* object : set) {
        DRect r{};
        object->GetBounds(r);
        if (!any) {
            all = r;
            any = true;
            continue;
        }
        all.top = std::min(all.top, r.top);
        all.left = std::min(all.left, r.left);
        all.bottom = std::max(all.bottom, r.bottom);
        all.right = std::max(all.right, r.right);
    }
    return drawing->CreateAtom(DPoint{(all.top + all.bottom) / 2, (all.left + all.right) / 2}, nullptr, -1);
}

// The displayed type of a bond seen from its other end.
int8_t ReversedType(int8_t type) {
    switch (type) {
    case 4: return 5;
    case 5: return 4;
    case 7: return 8;
    case 8: return 7;
    case 10: return 11;
    case 11: return 10;
    case 12: return 13;
    case 13: return 12;
    default: return type;
    }
}

// The graphics that go with the set's objects (charge and radical symbols among them) join it.
void AddAttachedGraphics(SVDrawing* drawing, SVObjectSet& set) {
    SvSelection* all = Drawing_AllObjects(drawing, true);
    if (!all) return;
    for (SVObject* graphic : drawing->KindList(SVObjectKind::Graphic)) {
        SVObject* owner = all->AttachToNearestFragment(graphic);
        auto* label = dynamic_cast<SVText*>(owner);
        if (label && label->OwnerAtom()) owner = label->OwnerAtom();
        if (owner && set.count(owner)) set.insert(graphic);
    }
}

// The charge and radical symbols drawn beside the set's atoms join the set (a lone atom's as well
// as a group's), and what they give each bare atom, whose charge its label would otherwise lose.
std::map<const SVAtom*, HiddenAtomMarks> TakeChargeSymbols(SVDrawing* drawing, SVObjectSet& set) {
    std::map<const SVAtom*, HiddenAtomMarks> marks;
    SvSelection* all = Drawing_AllObjects(drawing, true);
    const SVChargeSymbolMap* map = all ? Selection_ChargeSymbolMap(*all) : nullptr;
    if (!map) return marks;
    for (SVObject* object : SVObjectSet(set)) {
        auto* atom = dynamic_cast<SVAtom*>(object);
        if (!atom || atom->nodeType == NodeType::ConnectionPoint) continue;
        for (const SVChargeSymbolEntry* entry : map->EntriesOf(atom))
            if (entry->symbol && drawing->Contains(entry->symbol)) set.insert(entry->symbol);
        if (SVAtom::HasLabelText(atom)) continue;
        const HiddenAtomMarks mark{static_cast<int8_t>(map->TotalCharge(atom)),
                                   static_cast<int8_t>(map->RadicalElectrons(atom))};
        if (mark.charge != 0 || mark.radicals != 0) marks[atom] = mark;
    }
    return marks;
}

void ForgetDrawingCaches(SVDrawing* drawing) {
    drawing->RebuildCheckErrors();
    for (bool deep : {false, true})
        if (SvSelection* all = Drawing_AllObjects(drawing, deep)) all->ForgetCaches();
}

} // namespace

int16_t SVText::ContractObjects(const std::string& text, const SVObjectSet& objects, bool check) {
    if (objects.empty()) return kNoSet;
    const DependentSuspension suspended;
    SVDrawing* drawing = (*objects.begin())->GetDrawing();
    if (!drawing) return kNoSet;
    SVObjectSet set = objects;
    SvSetSelection selection(drawing, false, set);
    auto* analysis = dynamic_cast<ChemicalAnalysis*>(selection.Analysis());
    if (check && analysis) {
        if (const int16_t status = analysis->Status()) return status;
        if (!analysis->Problems().empty() && analysis->ShowWarnings(kProblemDialog)) return kStopped;
    }
    const int32_t status = StatusOf(analysis);
    ContractionParts parts = SortMembers(set);
    if (set.empty()) return noErr;
    if (parts.innerBond) AddAttachedGraphics(drawing, set);
    const std::map<const SVAtom*, HiddenAtomMarks> marks = TakeChargeSymbols(drawing, set);

    const std::map<SVAtom*, SVBond*> ends = MakeEnds(drawing, parts, set);
    SVAtom* label = MakeLabelAtom(drawing, parts, set);
    if (!label) return noErr;
    for (const Crossing& c : parts.crossings) {
        c.bond->TransferEnd(c.inside, label);
        MoveConnected(c.outside, label, label->position.x - c.inside->position.x,
                      label->position.y - c.inside->position.y);
        c.outside->MarkChanged();
    }
    label->MarkChanged();

    LabelFragment fragment;
    const std::vector<SVObject*> members(set.begin(), set.end());
    if (!Text_ContractedFragment(members, fragment, &marks)) fragment = LabelFragment{};
    auto parser = std::make_unique<LabelParserContracted>(members, fragment, &ends, status);
    LabelParserContracted* held = parser.get();
    Document* document = drawing->GetDocument();
    if (document) document->AddUndoCommand(std::make_unique<UndoAssignObjectsToParser>(document, held, SVObjectSet{}));
    for (SVObject* object : set) {
        object->PostUndo(std::make_unique<UndoUnRemoveObj>(object, object->ContractionOwner()));
        object->SetContractionOwner(label);
        drawing->RemoveObject(object);
    }
    SVAtomLabel* made = label->CreateLabel(nullptr);
    if (made) {
        // The label takes the place and style of a typed one: aligned by its bonds (so that on the
        // left of its atom it reads towards it), in the formula face (digits as subscripts).
        if (auto* shown = dynamic_cast<SVText*>(made->Object())) Text_MakeLabelOf(shown, label);
        made->SetText(text);
        made->SetParser(std::move(parser));
        if (SVObject* shown = made->Object()) shown->Invalidate();
    } else {
        // Without a label the objects go back where they were, unowned by the parser.
        held->SetObjects(SVObjectSet{});
        for (SVObject* object : set) {
            drawing->AddObject(object);
            object->SetContractionOwner(nullptr);
        }
    }
    ForgetDrawingCaches(drawing);
    return noErr;
}

int16_t SVText::ExpandContracted() {
    const DependentSuspension suspended;
    auto* parser = dynamic_cast<LabelParserContracted*>(Parser());
    auto* label = dynamic_cast<SVAtom*>(OwnerAtom());
    SVDrawing* drawing = label ? label->GetDrawing() : nullptr;
    if (!parser || !drawing) return noErr;
    InvalidateView();
    // The text's record keeps the parser; without undo it is kept here until it has given up
    // its objects (destroying it would destroy them).
    std::unique_ptr<SVLabelParser> kept;
    if (IsUndoSuspended())
        kept = TakeParser();
    else
        SetParser(nullptr);

    std::vector<SVBond*> remaining = label->bonds;
    SVObjectSet objects;
    parser->GetObjects(objects);
    const std::map<SVAtom*, SVBond*>& ends = parser->AttachmentMap();
    std::vector<std::pair<SVBond*, SVAtom*>> links; // end-atom bond, its inside atom
    // The objects come back in the drawing order they had before they were contracted (they keep
    // their numbers while the parser holds them), not in the set's order, which is by address and
    // would give the structure another atom order on every run.
    const SVDrawOrderSet byOrder(objects.begin(), objects.end());
    for (SVObject* object : std::vector<SVObject*>(byOrder.begin(), byOrder.end())) {
        auto* link = dynamic_cast<SVBond*>(object);
        SVAtom* end = nullptr;
        SVAtom* inside = nullptr;
        if (link && link->atom1 && link->atom2) {
            if (link->atom1->nodeType == NodeType::ConnectionPoint) end = link->atom1, inside = link->atom2;
            else if (link->atom2->nodeType == NodeType::ConnectionPoint) end = link->atom2, inside = link->atom1;
        }
        if (!remaining.empty() && end && inside->nodeType != NodeType::ConnectionPoint) {
            SVBond* crossing = remaining.front();
            if (remaining.size() > 1 || label->bonds.size() > 1) {
                const auto found = ends.find(end);
                if (found != ends.end() && std::find(remaining.begin(), remaining.end(), found->second) != remaining.end())
                    crossing = found->second;
            }
            const double dx = label->position.x - inside->position.x, dy = label->position.y - inside->position.y;
            if (dx != 0 || dy != 0) {
                if (crossing == remaining.front())
                    for (SVObject* moved : objects) Translate(moved, dx, dy);
                else
                    MoveConnected(crossing->OtherAtom(label), label, -dx, -dy);
            }
            const bool labelFirst = crossing->atom1 == label;
            crossing->TransferEnd(label, inside);
            if (crossing->displayType != link->displayType || crossing->order != link->order) {
                const bool sameWay = (link->atom1 == end) == !labelFirst;
                crossing->SetTypeAndOrder(sameWay ? link->displayType : ReversedType(link->displayType), link->order);
            }
            remaining.erase(std::find(remaining.begin(), remaining.end(), crossing));
            links.emplace_back(link, inside);
        }
        int32_t top = 0;
        if (!drawing->Objects().empty()) top = (*drawing->Objects().rbegin())->DrawOrder();
        object->SetZOrder(top + 1);
        object->PostUndo(std::make_unique<UndoRemoveObj>(object, object->ContractionOwner()));
        drawing->AddObject(object);
        object->SetContractionOwner(nullptr);
        object->SetParentNoUndo(label->Parent());
        object->SetSelected(true);
    }
    Document* document = drawing->GetDocument();
    if (document) document->AddUndoCommand(std::make_unique<UndoAssignObjectsToParser>(document, parser, objects));
    parser->SetObjects(SVObjectSet{});
    label->Delete();

    for (auto& [link, inside] : links) {
        SVAtom* end = link->OtherAtom(inside);
        SVAtom* bare = drawing->CreateAtom(DPoint{0, 0}, nullptr, -1);
        if (bare) link->TransferEnd(inside, bare);
        end->Delete();
        if (bare) bare->Delete();
        inside->MarkChanged();
    }
    ForgetDrawingCaches(drawing);
    return noErr;
}
