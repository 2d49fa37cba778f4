// The conversion context: dispatch by object tag, the shared conventions (colours, positions,
// drawing order, parents, links) and the converters of groups, fragments, attachment nodes and
// reaction steps.
#include "docio/SVXReadContext.h"

#include <algorithm>
#include <cmath>

#include "docio/DocumentReading.h"
#include "docio/ReactionMap.h"
#include "docio/DocumentProperties.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "graphics/ArrowFactory.h"
#include "graphics/ChargeSymbolMap.h"
#include "graphics/SVArrow.h"
#include "interchange/SVXTags.h"
#include "text/SVText.h"

namespace {

constexpr double kContextFixedToTwips = 20.0 / 65536.0;

// Node types of interchange nodes that the fragment converter finishes.
enum : int16_t { kMultiAttachment = 10, kVariableAttachment = 11 };

// Pops the container it pushed, also when a converter raises.
class ContainerScope {
public:
    explicit ContainerScope(std::vector<SVObject*>& stack) : stack_(stack) {}
    ~ContainerScope() { stack_.pop_back(); }

private:
    std::vector<SVObject*>& stack_;
};

std::vector<int32_t> IdsOf(const CSVXObject& record, uint16_t tag) {
    const auto* list = record.FindPropertyAs<CSVXINT32Array>(tag);
    return list ? list->Values().ToVector() : std::vector<int32_t>{};
}

// The arrow and the plus signs of a reaction step laid out in a row, when no layer makes its own:
// a plain reaction arrow from its first point (the head) to its second, and a "+" caption
// standing at its point.
constexpr int32_t kStepArrowCode = 2;

void PlaceStepArrow(SVArrow& arrow, double y, double fromX, double toX) {
    arrow.SetPoints(DPoint{y, fromX}, DPoint{y, toX});
    arrow.BuildGeometry();
}

SVObject* MakeStepArrow(SVDrawing& drawing, double y, double fromX, double toX) {
    SVArrow* arrow = Drawing_CreateGraphic(&drawing, kStepArrowCode, 0);
    if (arrow) PlaceStepArrow(*arrow, y, fromX, toX);
    return arrow;
}

// The caption centred on the point.
void CentrePlusSign(SVObject& plus, double y, double x) {
    DRect b{};
    plus.GetBounds(b);
    if (!(b.right > b.left && b.bottom > b.top)) return;
    VwTransform shift;
    Transform_Translate(shift, x - (b.left + b.right) / 2, y - (b.top + b.bottom) / 2);
    plus.Transform(shift);
}

SVObject* MakePlusSign(SVDrawing& drawing, double y, double x) {
    SVText* plus = Drawing_CreateText(&drawing, nullptr, -1);
    if (!plus) return nullptr;
    plus->ResetStyleToSettings(DPoint{y, x});
    plus->SetText("+");
    CentrePlusSign(*plus, y, x);
    return plus;
}

void MoveComponent(SVGroupLikeThing* component, double dx, double dy) {
    VwTransform shift;
    Transform_Translate(shift, dx, dy);
    SVObjectSet members;
    SVGroupLikeThing::CollectMembers(component, members);
    for (SVObject* member : members)
        member->Transform(shift);
}

// Lays the row out from its first component's left edge, along the middle of that component:
// half a bond length before the arrow, the arrow a bond length long, a bond length after it; a
// "+" caption centred in the room between two components of a side. A "+" caption within reach
// of an atom is that atom's charge, so that room puts it half a reach beyond the reach of either.
// Without a row's own arrow and pluses (made by another layer) they are made here as the row
// goes; with them they are moved.
void LayOutRow(SVDrawing& drawing, ReactionRow& row, bool make) {
    const double bondLength = drawing.Setting(SVSettingId::BondLength).doubleValue;
    const double plusGap = std::max(bondLength, 3 * Drawing_NearestAtomReach(drawing, 1));
    const SVXReadServices& services = Docio_ReadServices();
    double x = 0.0, y = -1.0;
    bool baseline = false;
    size_t plusIndex = 0;
    for (size_t k = 0; k < row.components.size(); ++k) {
        SVGroupLikeThing* component = row.components[k];
        if (!component) continue;
        DRect r;
        component->GetBounds(r);
        if (!baseline) {
            y = (r.top + r.bottom) / 2;
            x = make ? 0.0 : r.left - bondLength / 2;
            baseline = true;
        }
        if (k == row.reactants) {
            x += bondLength / 2;
            if (!make) {
                if (auto* arrow = dynamic_cast<SVArrow*>(row.arrow))
                    PlaceStepArrow(*arrow, y, x + bondLength, x);
            } else if (services.makeStepArrow) {
                services.makeStepArrow(drawing, y, x + bondLength, x);
            } else {
                row.arrow = MakeStepArrow(drawing, y, x + bondLength, x);
            }
            x += 1.5 * bondLength;
        } else if (k > 0) {
            if (!make) {
                if (plusIndex < row.pluses.size())
                    CentrePlusSign(*row.pluses[plusIndex++], y, x + plusGap / 2);
            } else if (services.makePlusSign) {
                services.makePlusSign(drawing, y, x + plusGap / 2);
            } else if (SVObject* plus = MakePlusSign(drawing, y, x + plusGap / 2)) {
                row.pluses.push_back(plus);
            }
            x += plusGap;
        } else {
            x += bondLength / 2;
        }
        MoveComponent(component, x - r.left, y - (r.top + r.bottom) / 2);
        component->GetBounds(r);
        x = r.right;
    }
}

} // namespace

SVXReadServices& Docio_ReadServices() {
    static SVXReadServices services;
    return services;
}

SVXReadContext::SVXReadContext(Document* document, std::vector<int16_t> colorMap, bool swap)
    : document_(document), colorMap_(std::move(colorMap)), swap_(swap) {}

SVXReadContext::~SVXReadContext() = default;

// --- Shared conventions ----------------------------------------------------------------------

int16_t SVXReadContext::MapColor(int32_t fileIndex) const {
    if (fileIndex > 3 && fileIndex < static_cast<int32_t>(colorMap_.size())) return colorMap_[fileIndex];
    return 3;
}

void SVXReadContext::NoteDrawingOrder(SVObject* object, int32_t position) {
    orderNoted = true;
    orderNotes.emplace(position, object);
}

DPoint SVXReadContext::MapFixedPoint(int32_t y, int32_t x, const VwTransform& transform, bool identity) {
    const DPoint raw{y * kContextFixedToTwips, x * kContextFixedToTwips};
    if (identity) return raw;
    DPoint mapped;
    return Transform_MapPoint(transform, mapped, raw);
}

DPoint SVXReadContext::MapPosition(const CSVXPoint& point) const {
    return MapFixedPoint(point.Values()[0], point.Values()[1], positionTransform, positionIsIdentity);
}

DRect SVXReadContext::MapRect(const CSVXRect& rect) const {
    const CSVXValues<int32_t> v = rect.Values();
    const DRect raw{v[0] * kContextFixedToTwips, v[1] * kContextFixedToTwips, v[2] * kContextFixedToTwips, v[3] * kContextFixedToTwips};
    if (positionIsIdentity) return raw;
    DRect mapped;
    return Transform_MapRect(positionTransform, mapped, raw);
}

void SVXReadContext::JoinTopContainer(SVObject* object) {
    if (SVObject* top = TopContainer()) object->SetParentNoUndo(top);
}

void SVXReadContext::PushContainer(SVObject* container) {
    JoinTopContainer(container);
    containerStack_.push_back(container);
}

SVObject* SVXReadContext::LinkOf(const CSVXObject* record) const {
    const auto it = links_.find(record);
    return it == links_.end() ? nullptr : it->second;
}

void SVXReadContext::ConvertTags(const CSVXObject& record, SVObject* owner, SVDrawing& drawing) {
    if (auto tags = Docio_ReadServices().tags) {
        tags(*this, record, owner, drawing);
        return;
    }
    ConvertObjectTags(record, owner, drawing);
}

void SVXReadContext::ConvertText(const CSVXObject& record, SVDrawing& drawing, bool genericNickname) {
    if (auto text = Docio_ReadServices().text) {
        text(*this, record, drawing, genericNickname);
        return;
    }
    ConvertTextRecord(record, drawing);
}

// --- Dispatch --------------------------------------------------------------------------------

void SVXReadContext::ConvertChild(const CSVXObject& record, SVDrawing& drawing) {
    const size_t pendingBefore = pendingLabels.size();
    const int32_t objectsBefore = drawing.CountObjects();
    switch (record.Tag()) {
    case SVXObj::Group:
        ConvertGroup(record, drawing);
        break;
    case SVXObj::Fragment:
        ConvertFragment(record, drawing);
        break;
    case SVXObj::Node:
        ConvertNode(record, drawing);
        return;
    case SVXObj::Bond:
        ConvertBond(record, drawing);
        return;
    case SVXObj::Text:
        ConvertText(record, drawing, false);
        break;
    case SVXObj::Graphic:
    case SVXObj::Curve:
    case SVXObj::EmbeddedObject:
    case SVXObj::NamedAlternativeGroup:
    case SVXObj::Spectrum:
    case SVXObj::Sequence:
    case SVXObj::CrossReference:
    case SVXObj::Table:
    case SVXObj::Border:
        ConvertDrawn(record, drawing);
        if (record.Tag() == SVXObj::Graphic) return;
        break;
    default:
        return; // pages, steps, object tags and the rest create nothing here
    }
    ResolvePendingAfter(record, drawing, pendingBefore, objectsBefore);
}

void SVXReadContext::ResolvePendingAfter(const CSVXObject& record, SVDrawing& drawing, size_t pendingBefore,
                                         int32_t objectsBefore) {
    auto resolve = Docio_ReadServices().resolvePendingLabels;
    if (pendingLabels.size() <= pendingBefore) return;
    SVObjectSet gained;
    int32_t index = 0;
    for (SVObject* object : drawing.Objects())
        if (index++ >= objectsBefore) gained.insert(object);
    if (resolve)
        resolve(*this, record, &gained);
    else
        ResolvePendingLabels(&gained);
}

// --- Containers ------------------------------------------------------------------------------

void SVXReadContext::ConvertGroup(const CSVXObject& record, SVDrawing& drawing) {
    SVGroup* group = drawing.CreateGroup(record.ID());
    if (!group) throw memFullErr;
    PushContainer(group);
    ContainerScope scope(containerStack_);
    containerIndex[record.ID()] = group;
    if (record.HasProperty(SVXProp::Integral)) group->integral = record.GetPropertyValue(SVXProp::Integral) != 0;
    ConvertTags(record, group, drawing);
    // The group's fragments come first, whatever their IDs; the rest follow in (tag, ID) order.
    for (const auto& fragment : record.ChildrenOfTag(SVXObj::Fragment)) ConvertFragment(*fragment.second, drawing);
    for (const auto& child : record.GetChildren())
        if (child.first.first != SVXObj::Fragment) ConvertChild(*child.second, drawing);
}

void SVXReadContext::ConvertFragment(const CSVXObject& record, SVDrawing& drawing) {
    SVFragment* fragment = drawing.CreateFragment(record.ID());
    if (!fragment) throw memFullErr;
    PushContainer(fragment);
    ContainerScope scope(containerStack_);
    containerIndex[record.ID()] = fragment;
    ConvertTags(record, fragment, drawing);
    // All nodes before all bonds, so that a bond finds its atoms whatever its ID.
    for (const auto& node : record.ChildrenOfTag(SVXObj::Node)) ConvertNode(*node.second, drawing);
    for (const auto& bond : record.ChildrenOfTag(SVXObj::Bond)) ConvertBond(*bond.second, drawing);
    for (uint16_t tag : {SVXObj::Graphic, SVXObj::Curve})
        for (const auto& child : record.ChildrenOfTag(tag)) ConvertDrawn(*child.second, drawing);
    for (const auto& text : record.ChildrenOfTag(SVXObj::Text)) ConvertText(*text.second, drawing, false);
    ConvertAttachmentNodes(record, drawing);
    if (!orderNoted && record.HasProperty(SVXProp::ConnectionOrder)) {
        const std::vector<int32_t> ids = IdsOf(record, SVXProp::ConnectionOrder);
        const auto n = static_cast<int32_t>(ids.size());
        const int32_t count = drawing.CountObjects();
        for (int32_t i = 0; i < n; ++i) {
            const auto atom = atomIndex.find(ids[i]);
            if (atom != atomIndex.end() && !atom->second->bonds.empty())
                NoteDrawingOrder(atom->second->bonds.front(), count - n + i);
        }
        orderNoted = false;
    }
}

void SVXReadContext::ConvertAttachmentNodes(const CSVXObject& fragment, SVDrawing&) {
    for (const auto& entry : fragment.ChildrenOfTag(SVXObj::Node)) {
        const CSVXObject& node = *entry.second;
        const auto type = static_cast<int16_t>(node.GetPropertyValue(SVXProp::NodeType));
        if (type != kMultiAttachment && type != kVariableAttachment) continue;
        const auto* attachments = node.FindPropertyAs<CSVXListWithCounts>(SVXProp::Attachments);
        SVObject* linked = LinkOf(&node);
        if (!attachments || !linked || linked->Kind() != SVObjectKind::Atom) throw paramErr;
        // The whole record is built first, so that a bad ID leaves the atom as it was.
        auto record = std::make_unique<SVAttachmentRecord>();
        record->variable = type == kVariableAttachment;
        record->inUse = 1;
        for (int32_t id : attachments->Values()) {
            const CSVXObject* target = fragment.FindChild(SVXObj::Node, id);
            SVObject* atom = target ? LinkOf(target) : nullptr;
            if (!atom || atom->Kind() != SVObjectKind::Atom) throw paramErr;
            record->atoms.push_back(static_cast<SVAtom*>(atom));
        }
        auto* point = static_cast<SVAtom*>(linked);
        point->nodeType = NodeType::AttachmentPoint;
        point->attachment = std::move(record);
    }
}

// --- Reaction steps --------------------------------------------------------------------------

void SVXReadContext::ConvertReactionStep(const CSVXObject& step, bool layout, SVDrawing& drawing) {
    const std::vector<int32_t> map = IdsOf(step, SVXProp::ReactionStepAtomMap);
    auto mapAtoms = Docio_ReadServices().mapAtoms;
    for (size_t i = 0; i + 1 < map.size(); i += 2) {
        const auto first = atomIndex.find(map[i]), second = atomIndex.find(map[i + 1]);
        if (first == atomIndex.end() || second == atomIndex.end()) continue;
        // A file may pair an atom with itself or with an atom of another page.
        SVAtom* a = first->second;
        SVAtom* b = second->second;
        if (a == b || a->GetDrawing() != &drawing || b->GetDrawing() != &drawing) continue;
        if (mapAtoms)
            mapAtoms(a, b);
        else
            ReactionMap_SetPartner(*a, b);
    }
    if (layout) ConvertReactionLayout(step, drawing);
}

void SVXReadContext::ConvertReactionLayout(const CSVXObject& step, SVDrawing& drawing) {
    std::vector<int32_t> ids = IdsOf(step, SVXProp::ReactionStepReactants);
    ReactionRow row;
    row.reactants = ids.size();
    const std::vector<int32_t> products = IdsOf(step, SVXProp::ReactionStepProducts);
    ids.insert(ids.end(), products.begin(), products.end());
    for (int32_t id : ids) {
        const auto found = containerIndex.find(id);
        row.components.push_back(found == containerIndex.end() ? nullptr : found->second);
    }
    LayOutRow(drawing, row, true);
    Docio_LastReadResult().reactionRows.push_back(std::move(row));
}

// The first component stays where the import put it; the row grows to its right.
void Docio_SettleReactionRows(SVDrawing& drawing) {
    std::vector<ReactionRow> rows = std::move(Docio_LastReadResult().reactionRows);
    Docio_LastReadResult().reactionRows.clear();
    for (ReactionRow& row : rows) {
        bool ours = true;
        for (SVGroupLikeThing* component : row.components)
            if (component && component->GetDrawing() != &drawing) ours = false;
        if (ours) LayOutRow(drawing, row, false);
    }
}
