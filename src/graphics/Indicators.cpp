#include "graphics/Indicators.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "framework/AppFrame.h"
#include "graphics/AtomNumbers.h"
#include "graphics/SVObjectTag.h"
#include "text/SVTextLayout.h"
#include "text/portable/TextMeasurer.h"
#include "drawing/portable/TextSizes.h"
#include "text/portable/TextStyleMaps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSixDegrees = 0.10471975511965977;

bool Shows(const SVObject& owner, int32_t id) {
    return owner.GetSetting(id).intValue != 0;
}

double Normalised(double angle) {
    while (angle < 0) angle += 2 * kPi;
    while (angle >= 2 * kPi) angle -= 2 * kPi;
    return angle;
}

double AngleBetween(const DPoint& from, const DPoint& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

// The label font two size steps down, as tags are drawn.
int32_t TagSize(const SVObject& owner) {
    const auto size = static_cast<int32_t>(std::trunc(owner.GetSetting(SVSettingId::LabelSize).doubleValue));
    return Text_ScriptSize(size, App_TwipsPerPixel());
}

TextStyleRun TagRun(const SVObject& owner) {
    TextStyleRun run;
    run.font = static_cast<int16_t>(owner.GetSetting(SVSettingId::LabelFont).intValue);
    run.face = static_cast<uint8_t>(owner.GetSetting(SVSettingId::LabelFace).intValue ^ TextFace::ScriptBits);
    run.size = TagSize(owner);
    run.color = owner.GetColor();
    return run;
}

SVObjectTag* TagOf(const SVObject& owner, const char* kind) {
    return SVObjectTag::Of(owner.FindTag(kind));
}

// A tag whose text was just made shows it in italics (stereo descriptors).
void Italicise(SVObjectTag* tag) {
    if (!tag || tag->StyleRuns().empty()) return;
    std::vector<TextStyleRun> runs = tag->StyleRuns();
    runs.front().face |= TextFace::Italic;
    tag->SetStyleRuns(runs);
    tag->Invalidate();
}

bool IsCurrent(const SVObjectTag* tag) {
    return tag && tag->ShowsText() && tag->IsValid();
}

SVObjectTag* UpdateStereoTag(SVObject& owner, int32_t showSetting, int32_t code,
                             std::string (*text)(int32_t)) {
    SVObjectTag* tag = TagOf(owner, "stereo");
    if (IsCurrent(tag)) return tag;
    const bool hadRuns = tag && !tag->StyleRuns().empty();
    const std::string shown = Shows(owner, showSetting) && text ? text(code) : std::string();
    tag = Object_CreateOrUpdateTag(owner, tag, "stereo", shown);
    if (tag && !hadRuns) Italicise(tag);
    return tag;
}

// --- Placement -------------------------------------------------------------------------------

void MoveTagBy(SVObjectTag* tag, double dx, double dy) {
    if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6) return;
    DPoint at;
    tag->GetPosition(at);
    tag->MoveTo(DPoint{at.y + dy, at.x + dx});
}

// The four corners of every tag already placed, as directions from the anchor.
void AddBlockedCorners(std::vector<double>& angles, const DPoint& anchor, const std::vector<SVObjectTag*>& placed) {
    for (SVObjectTag* tag : placed) {
        DRect b;
        tag->GetBounds(b);
        for (const DPoint& corner : {DPoint{b.top, b.left}, DPoint{b.top, b.right}, DPoint{b.bottom, b.left},
                                     DPoint{b.bottom, b.right}})
            angles.push_back(AngleBetween(anchor, corner));
    }
}

DPoint Midpoint(const SVBond& bond) {
    return DPoint{(bond.atom1->position.y + bond.atom2->position.y) / 2,
                  (bond.atom1->position.x + bond.atom2->position.x) / 2};
}

// Bonds at the two ends whose far atoms lie on the side of the line toward a + 90 degrees
// (positive) and toward a - 90 degrees (negative), a being the direction to the first atom.
void CountSideNeighbours(const SVBond& bond, int32_t& plus, int32_t& minus) {
    const DPoint m = Midpoint(bond);
    const double dx = bond.atom1->position.x - m.x, dy = bond.atom1->position.y - m.y;
    for (const SVAtom* end : {bond.atom1, bond.atom2})
        for (const SVBond* other : end->bonds) {
            if (other == &bond) continue;
            const SVAtom* outer = other->OtherAtom(end);
            if (!outer) continue;
            const double cross = dx * (outer->position.y - m.y) - dy * (outer->position.x - m.x);
            if (cross > 1e-9) ++plus;
            if (cross < -1e-9) ++minus;
        }
}

DRect AtomBox(const SVAtom& atom) {
    DRect box{atom.position.y, atom.position.x, atom.position.y, atom.position.x};
    if (SVObject* label = SVAtom::HasLabelText(&atom) ? atom.LabelObject() : nullptr) label->GetBounds(box);
    return box;
}

DRect BondBox(const SVBond& bond, double a) {
    double first = 0.0, second = 0.0;
    bond.GetLineExtents(first, second);
    const double c = (first + second) / 4;
    const double half = c * std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a)));
    DPoint m = Midpoint(bond);
    if (bond.order == 2) {
        const bool left = (bond.displayType & 1) != 0, centred = (bond.displayType & 2) != 0;
        if (left || !centred) {
            const double turn = left ? a + kPi / 2 : a - kPi / 2;
            m.x += c * std::cos(turn);
            m.y += c * std::sin(turn);
        }
    }
    return DRect{m.y - half, m.x - half, m.y + half, m.x + half};
}

// Where a tag of the width goes around the owner: at the given angle, else in the widest gap
// left by the owner's bonds and the tags placed before it.
DRect PlaceTag(SVObject& owner, double width, const double* angle, const std::vector<SVObjectTag*>* placed) {
    auto* atom = dynamic_cast<SVAtom*>(&owner);
    auto* bond = dynamic_cast<SVBond*>(&owner);
    if (bond && (!bond->atom1 || !bond->atom2)) bond = nullptr;
    DPoint anchor;
    owner.GetPosition(anchor);
    if (bond) anchor = Midpoint(*bond);
    double t = 0.0;
    double toFirst = bond ? AngleBetween(anchor, bond->atom1->position) : 0.0;
    if (angle) {
        t = *angle;
    } else {
        std::vector<double> blocked;
        if (placed) AddBlockedCorners(blocked, anchor, *placed);
        if (atom) {
            t = atom->FindFreeDirection(nullptr, &blocked);
        } else if (bond) {
            const double toSecond = AngleBetween(anchor, bond->atom2->position);
            for (double d : {toFirst, toSecond})
                for (double e : {0.0, kSixDegrees, -kSixDegrees}) blocked.push_back(d + e);
            if (!placed || placed->empty()) {
                int32_t plus = 0, minus = 0;
                CountSideNeighbours(*bond, plus, minus);
                if (plus > minus) blocked.push_back(toFirst + kPi / 2);
                if (minus > plus) blocked.push_back(toFirst - kPi / 2);
            }
            t = Angles_LargestGap(nullptr, blocked, nullptr);
        } else if (!blocked.empty()) {
            t = Angles_LargestGap(nullptr, blocked, nullptr);
        }
    }
    DRect box;
    if (atom)
        box = AtomBox(*atom);
    else if (bond)
        box = BondBox(*bond, toFirst);
    else
        owner.GetBounds(box);
    return Tag_BoxAtAngle(owner, width, box, Normalised(t));
}

// Tags with a positioning of their own first, then the automatic ones one after another.
void PlaceTags(SVObject& owner, const std::vector<SVObjectTag*>& order, bool widenAroundPosition) {
    DPoint ownerAt;
    owner.GetPosition(ownerAt);
    std::vector<SVObjectTag*> placed, automatic;
    for (SVObjectTag* tag : order) {
        DRect b;
        DPoint p;
        switch (tag->PositioningType()) {
        case SVObjectTag::kPlaceOffset:
            tag->GetPosition(p);
            MoveTagBy(tag, ownerAt.x + tag->PositioningOffset().x - p.x, ownerAt.y + tag->PositioningOffset().y - p.y);
            break;
        case SVObjectTag::kPlaceAngle: {
            tag->GetBounds(b);
            const double angle = Normalised(tag->PositioningAngle());
            const DRect out = PlaceTag(owner, b.right - b.left, &angle, nullptr);
            MoveTagBy(tag, out.left - b.left, out.top - b.top);
            break;
        }
        case SVObjectTag::kPlaceAbsolute:
            tag->GetPosition(p);
            MoveTagBy(tag, tag->PositioningOffset().x - p.x, tag->PositioningOffset().y - p.y);
            break;
        default: automatic.push_back(tag); continue;
        }
        placed.push_back(tag);
    }
    for (SVObjectTag* tag : automatic) {
        DRect b;
        DPoint p;
        tag->GetBounds(b);
        tag->GetPosition(p);
        if (widenAroundPosition && (p.x < b.left || p.x >= b.right || p.y < b.top || p.y >= b.bottom)) {
            const DPoint mirror{b.top + b.bottom - p.y, b.left + b.right - p.x};
            b = DRect{std::min({b.top, p.y, mirror.y}), std::min({b.left, p.x, mirror.x}),
                      std::max({b.bottom, p.y, mirror.y}), std::max({b.right, p.x, mirror.x})};
        }
        const DRect out = PlaceTag(owner, b.right - b.left, nullptr, &placed);
        MoveTagBy(tag, out.left - b.left, out.top - b.top);
        placed.push_back(tag);
    }
}

// The tags in placement order: the given kinds first, then every other visible tag with text.
std::vector<SVObjectTag*> PlacementOrder(const SVObject& owner, std::initializer_list<const char*> first) {
    std::vector<SVObjectTag*> order;
    for (const char* kind : first)
        if (SVObjectTag* tag = TagOf(owner, kind); tag && tag->IsVisible() && tag->ShowsText()) order.push_back(tag);
    for (SVObject* object : owner.Attached()) {
        SVObjectTag* tag = SVObjectTag::Of(object);
        if (!tag || !tag->IsVisible() || !tag->ShowsText()) continue;
        const std::string& kind = tag->TagKind();
        if (kind == "query" || kind == "stereo" || kind == "number") continue;
        order.push_back(tag);
    }
    return order;
}

} // namespace

IndicatorServices& Indicators_Services() {
    static IndicatorServices services;
    return services;
}

SVObjectTag* Object_CreateOrUpdateTag(SVObject& owner, SVObjectTag* tag, const std::string& kind,
                                      const std::string& text) {
    if (tag && tag->IsBeingEdited()) return tag;
    bool fresh = !tag || tag->Characters().empty();
    if (text.empty()) {
        if (tag) owner.AttachTag(kind, nullptr, false);
        return nullptr;
    }
    if (!tag) {
        tag = new SVObjectTag(owner.GetDrawing(), kind);
        owner.AttachTag(kind, tag, false);
        tag->SetStyleRuns({});
        fresh = true;
    }
    if (fresh) {
        tag->SetJustificationSetting(0);
        tag->SetRotation(0);
    }
    if (tag->StyleRuns().empty()) {
        tag->SetStyleRuns({TagRun(owner)});
    } else if (tag->Characters().size() != text.size() && tag->StyleRuns().size() > 1) {
        std::vector<TextStyleRun> runs = tag->StyleRuns();
        runs.erase(std::remove_if(runs.begin() + 1, runs.end(),
                                  [&](const TextStyleRun& run) { return run.start >= static_cast<int32_t>(text.size()); }),
                   runs.end());
        tag->SetStyleRuns(runs);
    }
    tag->SetText(text);
    return tag;
}

void Atom_UpdateIndicators(SVAtom& atom) {
    std::unique_ptr<SVUndoSuspender> suspend;
    if (Document* document = atom.GetDocument()) suspend = std::make_unique<SVUndoSuspender>(document);
    UpdateStereoTag(atom, SVSettingId::ShowAtomStereo, atom.stereoDescriptor, Indicators_Services().atomStereoText);
    const bool showNumber = Shows(atom, SVSettingId::ShowAtomNumber);
    if (showNumber && atom.numberText.empty()) ObjectTag_ShowAtomNumbers(SVObjectSet{&atom});
    SVObjectTag* number = TagOf(atom, "number");
    if (!IsCurrent(number)) Object_CreateOrUpdateTag(atom, number, "number", showNumber ? atom.numberText : std::string());
    PlaceTags(atom, PlacementOrder(atom, {"stereo", "number", "query"}), true);
}

void Bond_UpdateIndicators(SVBond& bond) {
    std::unique_ptr<SVUndoSuspender> suspend;
    if (Document* document = bond.GetDocument()) suspend = std::make_unique<SVUndoSuspender>(document);
    SVObjectTag* stereo = TagOf(bond, "stereo");
    const bool wasCurrent = IsCurrent(stereo);
    stereo = UpdateStereoTag(bond, SVSettingId::ShowBondStereo, bond.stereoDescriptor, Indicators_Services().bondStereoText);
    if (!wasCurrent && stereo && bond.atom1 && bond.atom2)
        PlaceTags(bond, PlacementOrder(bond, {"stereo", "query"}), false);
}

void Object_UpdateIndicators(SVObject& owner) {
    if (auto* atom = dynamic_cast<SVAtom*>(&owner))
        Atom_UpdateIndicators(*atom);
    else if (auto* bond = dynamic_cast<SVBond*>(&owner))
        Bond_UpdateIndicators(*bond);
}

DRect Tag_BoxAtAngle(const SVObject& owner, double w, const DRect& box, double t) {
    const DPoint c{(box.top + box.bottom) / 2, (box.left + box.right) / 2};
    TextFontMetrics metrics;
    if (TextMeasurer* measurer = Text_Measurer()) {
        const TextFontKey key{static_cast<int16_t>(owner.GetSetting(SVSettingId::LabelFont).intValue),
                              static_cast<double>(TagSize(owner)),
                              static_cast<uint8_t>(owner.GetSetting(SVSettingId::LabelFace).intValue &
                                                   ~TextFace::ScriptBits)};
        metrics = measurer->Metrics(key);
    }
    const double u = App_TwipsPerPixel();
    const double h = 2 * u + metrics.capHeight;
    const double d = std::trunc(h / 3 + u);
    const double bh = std::max(box.bottom - box.top, 1.0), bw = std::max(box.right - box.left, 1.0);
    const double phi = std::atan2(bh, bw) + kPi / 12;
    const double cs = std::cos(t), sn = std::sin(t);
    double left = 0.0, top = 0.0;
    if (t <= phi || t > 2 * kPi - phi) {
        left = d * cs + box.right - (1 - cs) * w + u;
        top = d * sn + c.y + (std::fabs(cs) >= 0.001 ? (std::tan(t) - 1) * h / 2 : -h / 2);
    } else if (t < kPi - phi) {
        left = d * cs + c.x - w / 2;
        top = d * sn + box.bottom;
    } else if (std::fabs(kPi - t) <= phi) {
        left = (d + w) * cs + box.left - u;
        top = d * sn + c.y - (std::fabs(cs) >= 0.001 ? (std::tan(t) + 1) * h / 2 : h / 2);
    } else {
        left = d * cs + c.x - (std::fabs(sn) >= 0.001 ? h * cs / sn : 0.0) - w / 2;
        top = d * sn + box.top - h + metrics.descent;
    }
    return DRect{top, left, top + h, left + w};
}
