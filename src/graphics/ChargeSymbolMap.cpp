/*
 * Ties charge and radical symbols to atoms by distance and adds up what they contribute. The
 * constructor walks the selected graphics, then the selected texts, and turns each accepted one
 * into one or more entries, indexed both by target and by symbol. The totals are computed from
 * those entries at each call. Graphics get their owner from the selection's attachment, while
 * captions and shared-pair lines use the nearest-atom search. A symbol whose target lies outside
 * the selection leaves no entry.
 */
#include "graphics/ChargeSymbolMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/SVAtom.h"
#include "document/SVAtomLabel.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "graphics/SVArrow.h"
#include "document/selection/DrawingSelections.h"

namespace {

// Squared distance from the point to the box: 0 inside it.
double BoxDistanceSquared(const DPoint& p, const DRect& box) {
    // On each axis at most one side is overshot, so the gap is zero or positive: with left 10 and
    // right 20, x = 7 gives 3, x = 24 gives 4 and x = 15 gives 0.
    const double dx = p.x < box.left ? box.left - p.x : p.x > box.right ? p.x - box.right : 0.0;
    const double dy = p.y < box.top ? box.top - p.y : p.y > box.bottom ? p.y - box.bottom : 0.0;
    return dx * dx + dy * dy;
}

// The atom's box: its label's bounds when it has a label, else its position.
DRect AtomBox(const SVAtom& atom) {
    if (SVAtom::HasLabelText(&atom)) {
        DRect b{};
        atom.LabelObject()->GetBounds(b);
        // Bounds without width or height cannot stand for the label, so the atom's position is
        // used then, as a box of zero size. DRect takes top, left, bottom, right and DPoint takes
        // y before x.
        if (b.right > b.left && b.bottom > b.top) return b;
    }
    return DRect{atom.position.y, atom.position.x, atom.position.y, atom.position.x};
}

// A caption, or an atom label standing for its atom.
SVObject* Standing(SVObject* object) {
    if (auto* label = dynamic_cast<SVAtomLabel*>(object))
        if (SVAtom* owner = label->OwnerAtom()) return owner;
    return object;
}

const SVObject* Standing(const SVObject* object) { return Standing(const_cast<SVObject*>(object)); }

bool IsMinus(char c) { return c == '-' || c == '\x96' || c == '\x97'; }

} // namespace

int32_t Radical_FromElectrons(int32_t electrons) { return electrons == 1 ? 2 : electrons > 1 ? 1 : 0; }


int32_t Atom_NearestLabelChar(const DPoint& p, SVObject* object) {
    auto* atom = dynamic_cast<SVAtom*>(object);
    if (!atom || !SVAtom::HasLabelText(atom)) return -1;
    SVAtomLabel* label = atom->Label();
    // The label is recomputed before its text length and character boxes are read, so both
    // describe the same layout.
    label->Object()->Recompute();
    const int32_t n = static_cast<int32_t>(label->Text().size());
    int32_t best = -1;
    double nearest = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < n; ++i) {
        const double d = BoxDistanceSquared(p, label->CharBox(i));
        // The strict comparison gives a tie to the earlier character. An empty text skips the loop
        // and leaves -1.
        if (d < nearest) {
            nearest = d;
            best = i;
        }
    }
    return best;
}

namespace {

double SearchRadiusSquared(double bondLength, double captionSize, double factor) {
    // With BondLength 30, CaptionSize 10 and factor 1, e is 30 and the square is 225, a reach of
    // 15. With CaptionSize 20, e becomes 40 and the reach 20.
    const double e = std::max(bondLength, 2 * captionSize);
    return factor * e * e / 4;
}

double SearchRadiusSquared(const SVDrawing& drawing, double factor) {
    return SearchRadiusSquared(drawing.Setting(SVSettingId::BondLength).doubleValue,
                               drawing.Setting(SVSettingId::CaptionSize).doubleValue, factor);
}

} // namespace

double ChargeSymbol_Reach(double bondLength, double captionSize, double factor) {
    // The clamp keeps a negative factor from giving the square root of a negative number; the
    // reach is then 0.
    return std::sqrt(std::max(0.0, SearchRadiusSquared(bondLength, captionSize, factor)));
}

double Drawing_NearestAtomReach(const SVDrawing& drawing, double factor) {
    return std::sqrt(std::max(0.0, SearchRadiusSquared(drawing, factor)));
}

SVObject* Drawing_FindNearestAtom(SVDrawing& drawing, const DPoint& p, int32_t* labelIndex,
                                  const SVObject* excluded, double factor) {
    // The squared radius is the first distance to beat, and the test is strict, so an object
    // exactly at the reach is not found.
    double best = SearchRadiusSquared(drawing, factor);
    SVObject* found = nullptr;
    for (SVObject* object : drawing.KindList(SVObjectKind::Atom)) {
        if (object == excluded) continue;
        const double d = BoxDistanceSquared(p, AtomBox(*static_cast<SVAtom*>(object)));
        if (d < best) {
            best = d;
            found = object;
        }
    }
    // Texts compete against the best atom distance so far, so at equal distance the atom from the
    // first pass stays.
    for (SVObject* object : drawing.KindList(SVObjectKind::Text)) {
        auto* text = dynamic_cast<SVAtomLabel*>(object);
        if (object == excluded || !text || text->Text().empty()) continue;
        // Excluding an atom must exclude its label too, or the label would bring the same atom
        // back through Standing.
        if (text->OwnerAtom() && text->OwnerAtom() == excluded) continue;
        DRect b{};
        const double d = BoxDistanceSquared(p, object->GetBounds(b));
        if (d < best) {
            best = d;
            found = Standing(object);
        }
    }
    // The index is written even when nothing was found or a caption won; it is -1 in both cases.
    if (labelIndex) *labelIndex = found && found->Kind() == SVObjectKind::Atom ? Atom_NearestLabelChar(p, found) : -1;
    return found;
}

// --- The map ------------------------------------------------------------------------------

SVChargeSymbolMap::SVChargeSymbolMap(SvSelection& selection) {
    for (SVObject* graphic : selection.SelectedArrows())
        MapGraphic(selection, graphic);
    for (SVObject* text : selection.SelectedTexts())
        MapCaption(selection, text);
}

void SVChargeSymbolMap::MapGraphic(SvSelection& selection, SVObject* object) {
    auto* graphic = dynamic_cast<SVArrow*>(object);
    if (!graphic) return;
    const uint32_t flags = graphic->Flags();
    const int32_t code = graphic->code;
    // Stereo flags are let in by code, whether or not they carry one of the three symbol flags.
    const bool stereoFlag = code >= 98 && code <= 100;
    if (!(flags & (GraphicFlag::Electron | GraphicFlag::PlusSign | GraphicFlag::MinusSign)) && !stereoFlag) return;
    // The selection names the owner, and a label is replaced by its atom before the membership
    // test, so selecting the atom is enough.
    SVObject* owner = Standing(selection.AttachToNearestFragment(graphic));
    if (!owner || !selection.Contains(owner)) return;
    const DPoint at = graphic->first;
    if (flags & GraphicFlag::PlusSign) Add(graphic, owner, kChargeSymbolCharge, 1, at);
    if (flags & GraphicFlag::MinusSign) Add(graphic, owner, kChargeSymbolCharge, -1, at);
    if (code == 62) {
        // A line between two atoms shares an electron pair between them.
        const double dx = graphic->second.x - graphic->first.x, dy = graphic->second.y - graphic->first.y;
        // The probes stand on either side of the midpoint, square to the line and one line length
        // away. A line from x 0 to x 10 at y 0 has its middle at (5, 0) and probes at (5, 10) and
        // (5, -10).
        const DPoint mid{(graphic->first.y + graphic->second.y) / 2, (graphic->first.x + graphic->second.x) / 2};
        const DPoint probe1{mid.y + dx, mid.x - dy}, probe2{mid.y - dx, mid.x + dy};
        SVDrawing* drawing = graphic->GetDrawing();
        SVObject* a = drawing ? Drawing_FindNearestAtom(*drawing, probe1, nullptr, graphic, 1) : nullptr;
        SVObject* b = drawing ? Drawing_FindNearestAtom(*drawing, probe2, nullptr, graphic, 1) : nullptr;
        // Both atoms must be found and differ; each then gets one electron.
        if (a && b && a != b) {
            Add(graphic, a, kChargeSymbolRadical, 1, at);
            Add(graphic, b, kChargeSymbolRadical, 1, at);
        } else {
            // A zero entry adds no electron but keeps the symbol listed under its owner and in
            // EntriesOfSymbol.
            Add(graphic, owner, kChargeSymbolRadical, 0, at);
        }
    } else if (flags & GraphicFlag::Electron) {
        Add(graphic, owner, kChargeSymbolRadical, 1, at);
    }
    // As above, the zero value records the flag beside its owner without changing the charge.
    if (stereoFlag) Add(graphic, owner, kChargeSymbolCharge, 0, at);
}

void SVChargeSymbolMap::MapCaption(SvSelection& selection, SVObject* object) {
    auto* caption = dynamic_cast<SVAtomLabel*>(object);
    // A text with an owner atom is that atom's label, not a free caption. The size test also makes
    // reading the first character valid.
    if (!caption || caption->OwnerAtom() || caption->Text().size() != 1) return;
    const char c = caption->Text()[0];
    if (c != '+' && !IsMinus(c)) return;
    SVDrawing* drawing = object->GetDrawing();
    if (!drawing) return;
    DRect b{};
    object->GetBounds(b);
    const DPoint centre{(b.top + b.bottom) / 2, (b.left + b.right) / 2};
    // The caption itself is excluded, since it would otherwise be found at distance 0 from its own
    // centre.
    SVObject* nearest = Drawing_FindNearestAtom(*drawing, centre, nullptr, object, 1);
    if (!nearest || !selection.Contains(nearest)) return;
    Add(object, nearest, kChargeSymbolCharge, c == '+' ? 1 : -1, centre);
}

void SVChargeSymbolMap::Add(SVObject* symbol, SVObject* target, int32_t property, int16_t value, const DPoint& at) {
    auto entry = std::make_unique<SVChargeSymbolEntry>();
    entry->symbol = symbol;
    entry->target = target;
    entry->property = property;
    entry->value = value;
    entry->labelIndex = static_cast<int16_t>(Atom_NearestLabelChar(at, target));
    entry->position = at;
    entry->drawing = symbol->GetDrawing();
    // Both indexes hold plain pointers into heap entries owned by entries_. Growing that vector
    // moves the owning pointers, not the entries, so the indexes stay valid for the life of the
    // map.
    byTarget_.emplace(target, entry.get());
    bySymbol_.emplace(symbol, entry.get());
    entries_.push_back(std::move(entry));
}

std::vector<const SVChargeSymbolEntry*> SVChargeSymbolMap::EntriesOf(const SVObject* object) const {
    std::vector<const SVChargeSymbolEntry*> out;
    // The multimap keeps equal keys in insertion order, so graphics come before captions in the
    // result.
    const auto range = byTarget_.equal_range(Standing(object));
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(it->second);
    return out;
}

std::vector<const SVChargeSymbolEntry*> SVChargeSymbolMap::EntriesOfSymbol(const SVObject* symbol) const {
    std::vector<const SVChargeSymbolEntry*> out;
    const auto range = bySymbol_.equal_range(symbol);
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(it->second);
    return out;
}

int16_t SVChargeSymbolMap::TotalCharge(const SVObject* object) const {
    // The sum runs in 32 bits and is clamped on return, so a large total stops at the 16-bit limit
    // instead of wrapping to the other sign.
    int32_t q = 0;
    for (const SVChargeSymbolEntry* entry : EntriesOf(object))
        if (entry->property == kChargeSymbolCharge) q += entry->value;
    return static_cast<int16_t>(std::clamp<int32_t>(q, INT16_MIN, INT16_MAX));
}

int32_t SVChargeSymbolMap::RadicalCode(const SVObject* object) const {
    int32_t s = 0;
    for (const SVChargeSymbolEntry* entry : EntriesOf(object))
        if (entry->property == kChargeSymbolRadical) s += entry->value;
    return Radical_FromElectrons(s);
}

// The count is rebuilt from the code, so it stops at 2: three single electrons give code 1, which
// reads back as 2.
int32_t SVChargeSymbolMap::RadicalElectrons(const SVObject* object) const {
    const int32_t code = RadicalCode(object);
    return code == 0 ? 0 : code == 2 ? 1 : 2;
}

SVChargeSymbolMap* Selection_ChargeSymbolMap(SvSelection& selection) {
    // The cast gives null both for an empty slot and for a record of another type.
    return dynamic_cast<SVChargeSymbolMap*>(selection.ChargeSymbols());
}
