#include "graphics/Indicators.h"

#include <algorithm>
#include <cctype>
#include <map>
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
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "graphics/AtomNumbers.h"
#include "graphics/BracketAnalysis.h"
#include "graphics/BracketRecords.h"
#include "graphics/SVArrow.h"
#include "graphics/SVObjectTag.h"
#include "graphics/TagUndo.h"
#include "text/SVTextLayout.h"
#include "text/portable/TextMeasurer.h"
#include "drawing/portable/TextSizes.h"
#include "text/portable/TextStyleMaps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSixDegrees = 0.10471975511965977;
constexpr double kRoundPairShift = 0.13397459621556135; // one minus the cosine of 30 degrees
constexpr int16_t kIndicatorSymbolFont = 7;
constexpr double kStarGrowth = 6.0;
const char* const kUsageKind = "bracketusage";
const char* const kRepeatKind = "polymerrepeat";
const char* const kFlipKind = "polymerflip";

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

// A number tag keeps what it shows (the user may have typed it) while it is valid, hidden or
// not: a hidden number stays the atom's. The other indicator kinds show what their owner's
// values give each time the owner is recomputed, since the owner's update validates its
// attached tags before the owner itself and their valid flag cannot tell.
bool IsCurrent(const SVObjectTag* tag) {
    return tag && tag->ShowsText() && tag->IsValid();
}

SVObjectTag* UpdateStereoTag(SVObject& owner, int32_t showSetting, int32_t code,
                             std::string (*text)(int32_t)) {
    SVObjectTag* tag = TagOf(owner, "stereo");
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

DRect IndicatorAtomBox(const SVAtom& atom) {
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

// The squared distance between a segment and a box: 0 when the segment enters the box.
double SegmentBoxDistanceSquared(const DPoint& a, const DPoint& b, const DRect& r) {
    const DPoint corners[] = {{r.top, r.left}, {r.top, r.right}, {r.bottom, r.right}, {r.bottom, r.left}};
    DPoint crossing;
    for (int i = 0; i < 4; ++i) {
        const DPoint& c = corners[i];
        const DPoint& d = corners[(i + 1) % 4];
        if (Geom_LineIntersection(a.y, a.x, b.y, b.x, c.y, c.x, d.y, d.x, crossing)) return 0.0;
    }
    double best = std::min(Geom_PointRectDistanceSquared(a, r), Geom_PointRectDistanceSquared(b, r));
    for (const DPoint& c : corners) best = std::min(best, Geom_PointSegmentDistanceSquared(c, a, b));
    return best;
}

// A tag box at the angle of the widest gap may still lie on, or against, one of the atom's own
// bonds: the corner rule that places it at steep angles pulls it back over the atom by part of
// its width. Such a box moves on along its angle, a pixel at a time, until it keeps a clear
// margin from every bond line of the atom (half the line width and three pixels).
DRect KeepClearOfBonds(const SVAtom& atom, DRect box, double t) {
    const double u = App_TwipsPerPixel();
    const double margin = atom.GetSetting(SVSettingId::LineWidth).doubleValue / 2 + 3 * u;
    auto touches = [&](const DRect& r) {
        for (const SVBond* bond : atom.bonds) {
            const SVAtom* other = bond->atom1 == &atom ? bond->atom2 : bond->atom1;
            if (other && SegmentBoxDistanceSquared(atom.position, other->position, r) < margin * margin) return true;
        }
        return false;
    };
    const double dx = u * std::cos(t), dy = u * std::sin(t);
    for (int step = 0; step < 60 && touches(box); ++step) box = DRect{box.top + dy, box.left + dx, box.bottom + dy, box.right + dx};
    return box;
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
        box = IndicatorAtomBox(*atom);
    else if (bond)
        box = BondBox(*bond, toFirst);
    else
        owner.GetBounds(box);
    const DRect placedBox = Tag_BoxAtAngle(owner, width, box, Normalised(t));
    return atom ? KeepClearOfBonds(*atom, placedBox, Normalised(t)) : placedBox;
}

// Tags of the other kinds and the bracket kinds placed by hand go by their positioning type.
bool PlaceByType(SVObject& owner, SVObjectTag* tag) {
    DPoint ownerAt, p;
    owner.GetPosition(ownerAt);
    tag->GetPosition(p);
    switch (tag->PositioningType()) {
    case SVObjectTag::kPlaceOffset:
        MoveTagBy(tag, ownerAt.x + tag->PositioningOffset().x - p.x, ownerAt.y + tag->PositioningOffset().y - p.y);
        return true;
    case SVObjectTag::kPlaceAngle: {
        DRect b;
        tag->GetBounds(b);
        const double angle = Normalised(tag->PositioningAngle());
        const DRect out = PlaceTag(owner, b.right - b.left, &angle, nullptr);
        MoveTagBy(tag, out.left - b.left, out.top - b.top);
        return true;
    }
    case SVObjectTag::kPlaceAbsolute:
        MoveTagBy(tag, tag->PositioningOffset().x - p.x, tag->PositioningOffset().y - p.y);
        return true;
    default: return false;
    }
}

// Tags with a positioning of their own first, then the automatic ones one after another.
void PlaceTags(SVObject& owner, const std::vector<SVObjectTag*>& order, bool widenAroundPosition) {
    std::vector<SVObjectTag*> placed, automatic;
    for (SVObjectTag* tag : order) (PlaceByType(owner, tag) ? placed : automatic).push_back(tag);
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

// The atom's query properties; a '*' (free sites) is set larger in the symbol font.
void UpdateAtomQueryTag(SVAtom& atom) {
    SVObjectTag* tag = TagOf(atom, "query");
    const bool hadStar = tag && !tag->StyleRuns().empty() && tag->Characters().find('*') != std::string::npos;
    std::string text;
    if (Shows(atom, SVSettingId::ShowAtomQuery)) atom.BuildPropertyText(&text);
    tag = Object_CreateOrUpdateTag(atom, tag, "query", text);
    if (!tag || hadStar || tag->StyleRuns().empty()) return;
    const size_t at = tag->Characters().find('*');
    if (at == std::string::npos) return;
    const std::vector<TextStyleRun>& old = tag->StyleRuns();
    const TextStyleRun first = old.front();
    std::vector<TextStyleRun> runs;
    if (at > 0)
        for (const TextStyleRun& run : old)
            if (run.start < static_cast<int32_t>(at)) runs.push_back(run);
    TextStyleRun star = first;
    star.start = static_cast<int16_t>(at);
    star.font = kIndicatorSymbolFont;
    star.size = first.size + kStarGrowth * App_TwipsPerPixel(); // six points larger
    runs.push_back(star);
    if (at + 1 < tag->Characters().size()) {
        TextStyleRun rest = first;
        rest.start = static_cast<int16_t>(at + 1);
        rest.font = static_cast<int16_t>(atom.GetSetting(SVSettingId::LabelFont).intValue);
        runs.push_back(rest);
    }
    tag->SetStyleRuns(runs);
    tag->Invalidate();
}

bool IsAutomatic(const SVObjectTag* tag) {
    return tag && tag->IsVisible() && tag->ShowsText() && tag->PositioningType() == SVObjectTag::kPlaceAutomatic;
}

// Half the size of the tag's first run: how far it stands off the bracket.
double HalfRunSize(const SVObjectTag& tag) {
    return tag.StyleRuns().empty() ? 0.0 : tag.StyleRuns().front().size / 2;
}

bool ShowsBracketTag(const SVArrow& bracket) {
    for (const char* kind : {kUsageKind, kRepeatKind, kFlipKind})
        if (const SVObjectTag* tag = TagOf(bracket, kind); tag && tag->IsVisible() && tag->ShowsText()) return true;
    return false;
}

// The bracket that closes a single bracket's group on the right: the rightmost of the brackets it
// pairs with, when that lies to its right and shows no labels of its own; none otherwise. The
// drawing's bracket records are read as they stand (they are built when there are none).
const BracketAnalysis* RecordsOf(const SVArrow& bracket) {
    static bool busy = false; // building the records may bring a bracket up to date
    SVDrawing* drawing = bracket.GetDrawing();
    SvAllObjects* all = drawing && !busy ? Drawing_AllObjects(drawing, true) : nullptr;
    if (!all) return nullptr;
    busy = true;
    const BracketAnalysis* records = Selection_BracketAnalysis(*all);
    busy = false;
    return records;
}

const SVArrow* RightHandPartner(const SVArrow& bracket) {
    const BracketAnalysis* records = RecordsOf(bracket);
    if (!records) return nullptr;
    const auto rightEdge = [](const SVArrow& a) { return std::max(a.first.x, a.second.x); };
    const SVArrow* found = nullptr;
    for (const SVArrow* partner : BracketRecords_Partners(*records, &bracket)) {
        if (partner == &bracket || rightEdge(*partner) <= rightEdge(bracket)) continue;
        if (!found || rightEdge(*partner) > rightEdge(*found)) found = partner;
    }
    return found && !ShowsBracketTag(*found) ? found : nullptr;
}

// The usage at the lower end of the bracket's outer edge, the repeat pattern at its upper end
// with the flip type beside it, and the other tags spread along the edge by kind name. A pair
// drawn as one graphic has its outer edge on the right; so does a group of single brackets,
// whose labels stand beside its right-hand bracket whichever of them carries them.
void PlaceBracketTags(SVArrow& bracket, SVObjectTag* usage, SVObjectTag* repeat, SVObjectTag* flip) {
    const int32_t code = bracket.code;
    const bool pair = code == 39 || code == 40 || code == 41;
    const SVArrow* right = pair ? nullptr : RightHandPartner(bracket);
    const SVArrow& edge = right ? *right : bracket;
    DPoint v = edge.first, w = edge.second;
    if (pair) {
        v = DPoint{std::min(bracket.first.y, bracket.second.y), std::max(bracket.first.x, bracket.second.x)};
        w = DPoint{std::max(bracket.first.y, bracket.second.y), std::max(bracket.first.x, bracket.second.x)};
    }
    const double length = std::hypot(v.x - w.x, v.y - w.y);
    if (length <= 0) return;
    const DPoint u{(v.y - w.y) / length, (v.x - w.x) / length};
    const DPoint n{u.x, -u.y}; // u turned by +90 degrees: x' = -u.y, y' = u.x
    if (v.y > w.y) std::swap(v, w);
    // A round pair's edge is its arc: the tags keep to the chord of its middle.
    DPoint rv = v, rw = w;
    if (code == 41) {
        const double back = kRoundPairShift * length;
        rv = DPoint{v.y - n.y * back, v.x - n.x * back};
        rw = DPoint{w.y - n.y * back, w.x - n.x * back};
    }
    const auto offset = [&](const SVObjectTag& tag) {
        const double h = HalfRunSize(tag);
        return DPoint{n.y * h, n.x * h};
    };
    if (IsAutomatic(usage)) Tag_PlaceAlongSegment(*usage, rv, rw, 1.0, offset(*usage));
    if (IsAutomatic(repeat)) Tag_PlaceAlongSegment(*repeat, rv, rw, 0.0, offset(*repeat));
    if (IsAutomatic(flip)) {
        if (IsAutomatic(repeat)) {
            DRect r;
            repeat->GetBounds(r);
            const double h = HalfRunSize(*flip);
            flip->MoveTo(DPoint{(r.top + r.bottom) / 2 + n.y * h, r.right + n.x * h});
        } else {
            Tag_PlaceAlongSegment(*flip, v, w, 0.0, offset(*flip));
        }
    }
    std::map<std::string, SVObjectTag*> automatic;
    for (SVObject* object : SVObjectSet(bracket.Attached())) {
        SVObjectTag* tag = SVObjectTag::Of(object);
        if (!tag || !tag->IsVisible() || !tag->ShowsText()) continue;
        const std::string& kind = tag->TagKind();
        const bool own = kind == kUsageKind || kind == kRepeatKind || kind == kFlipKind;
        if (own && tag->PositioningType() == SVObjectTag::kPlaceAutomatic) continue;
        if (!PlaceByType(bracket, tag)) automatic[kind] = tag;
    }
    int32_t i = 0;
    for (const auto& [kind, tag] : automatic)
        Tag_PlaceAlongSegment(*tag, rv, rw, static_cast<double>(++i) / static_cast<double>(automatic.size()),
                              offset(*tag));
}

// A single bracket brought up to date places again the labels that its left-hand partners show
// beside it, so that they follow it when it moves on its own.
void PlaceLabelsOfLeftPartners(SVArrow& bracket) {
    if (bracket.code == 39 || bracket.code == 40 || bracket.code == 41) return;
    const BracketAnalysis* records = RecordsOf(bracket);
    if (!records) return;
    for (SVArrow* partner : BracketRecords_Partners(*records, &bracket))
        if (partner != &bracket && ShowsBracketTag(*partner) && RightHandPartner(*partner) == &bracket)
            PlaceBracketTags(*partner, TagOf(*partner, kUsageKind), TagOf(*partner, kRepeatKind),
                             TagOf(*partner, kFlipKind));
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
        if (tag) {
            TagUndoScope scope(owner.GetDocument());
            owner.AttachTag(kind, nullptr, false);
        }
        return nullptr;
    }
    if (!tag) {
        TagUndoScope scope(owner.GetDocument());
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
    if (tag->Characters() != text) tag->SetText(text);
    return tag;
}

void Atom_UpdateIndicators(SVAtom& atom) {
    std::unique_ptr<SVUndoSuspender> suspend;
    if (Document* document = atom.GetDocument()) suspend = std::make_unique<SVUndoSuspender>(document);
    UpdateAtomQueryTag(atom);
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
    const SVObjectTag* query = Object_CreateOrUpdateTag(bond, TagOf(bond, "query"), "query", Bond_QueryText(bond));
    const SVObjectTag* stereo =
        UpdateStereoTag(bond, SVSettingId::ShowBondStereo, bond.stereoDescriptor, Indicators_Services().bondStereoText);
    const bool shown = (query && query->ShowsText()) || (stereo && stereo->ShowsText());
    if (shown && bond.atom1 && bond.atom2) PlaceTags(bond, PlacementOrder(bond, {"stereo", "query"}), false);
}

std::string Bond_QueryText(const SVBond& bond) {
    std::string text;
    if (Shows(bond, SVSettingId::ShowBondQuery)) {
        static const char* const kTopology[] = {"", "Rng", "Chn", "R/C"};
        if (bond.topology >= 1 && bond.topology <= 3) text += kTopology[bond.topology];
        const int32_t rxn = bond.reactionParticipation;
        if (rxn != 0 && rxn != 5 && rxn != 7) text += "Rxn";
    }
    static const char* const kQueryOrders[] = {"Any", "S/D", "D/A", "S/A"};
    if (bond.order == 1 && bond.displayType >= 14 && bond.displayType <= 17) text += kQueryOrders[bond.displayType - 14];
    return text;
}

std::string Bracket_UsageText(int32_t usage, const std::string& existing) {
    switch (usage) {
    case 4: return "mon";
    case 5: return "mer";
    case 6: return "co";
    case 7: return "alt";
    case 8: return "ran";
    case 9: return "blk";
    case 10: return "xl";
    case 11: return "grf";
    case 12: return "mod";
    case 14: return "mix";
    case 15: return "f";
    case 17: return {};
    case 18: return "anyp";
    case 3: return existing.empty() ? "n" : existing;
    case 13:
        if (!existing.empty() && existing.front() == 'c') return existing;
        if (!existing.empty() && std::isdigit(static_cast<unsigned char>(existing.front()))) return "c" + existing;
        return "c1";
    case 16: return !existing.empty() && std::isdigit(static_cast<unsigned char>(existing.front())) ? existing : "2";
    default: return existing;
    }
}

void Tag_PlaceAlongSegment(SVObjectTag& tag, const DPoint& a, const DPoint& b, double fraction, const DPoint& offset) {
    const DPoint q{a.y + fraction * (b.y - a.y) + offset.y, a.x + fraction * (b.x - a.x) + offset.x};
    DRect t;
    tag.GetBounds(t);
    const double ax = std::fabs(offset.x), ay = std::fabs(offset.y);
    double dx = 0.0, dy = 0.0;
    if (offset.x >= 0 && ax >= ay) {
        dx = q.x - t.left;
        dy = q.y - (t.top + t.bottom) / 2;
    } else if (offset.y >= 0 && ay >= ax) {
        dx = q.x - (t.left + t.right) / 2;
        dy = q.y - t.top;
    } else if (offset.x < 0 && ax >= ay) {
        dx = q.x - t.right;
        dy = q.y - (t.top + t.bottom) / 2;
    } else {
        dx = q.x - (t.left + t.right) / 2;
        dy = q.y - t.bottom;
    }
    MoveTagBy(&tag, dx, dy);
}

void SVArrow::UpdateBracketIndicators() {
    if (!(Flags() & GraphicFlag::AnyBracket)) return;
    std::unique_ptr<SVUndoSuspender> suspend;
    if (Document* document = GetDocument()) suspend = std::make_unique<SVUndoSuspender>(document);
    SVObjectTag* usage = TagOf(*this, kUsageKind);
    const std::string existing = usage ? (usage->ShowsText() ? usage->Characters() : usage->StringValue()) : "";
    const std::string text = Bracket_UsageText(bracketUsage, existing);
    usage = Object_CreateOrUpdateTag(*this, usage, kUsageKind, text);
    // The label, order or count the tag shows is also the value that files and the analysis read.
    if (usage && (bracketUsage == 3 || bracketUsage == 13 || bracketUsage == 16)) usage->SetString(text);
    SVObjectTag* repeat = Object_CreateOrUpdateTag(*this, TagOf(*this, kRepeatKind), kRepeatKind,
                                                   repeatPattern == 1 ? "hh" : repeatPattern == 2 ? "eu" : "");
    SVObjectTag* flip = Object_CreateOrUpdateTag(*this, TagOf(*this, kFlipKind), kFlipKind, flipType == 2 ? "flip" : "");
    if (usage || repeat || flip)
        PlaceBracketTags(*this, usage, repeat, flip);
    else
        PlaceLabelsOfLeftPartners(*this);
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
