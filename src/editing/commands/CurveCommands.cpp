// The Curves menu's commands and state.
#include "editing/commands/CurveCommands.h"

#include <iterator>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "app/MenuAccess.h"
#include "app/MenuStateServices.h"
#include "framework/CommandIds.h"

namespace {

namespace S = CurveStyle;
namespace F = GraphicFlag;

// Applies the Curves menu's commands and keeps the menu in step with the result. A command id
// becomes one style bit, which Curves_OnCommand gives to the selection or, when that is empty, to
// the curve in editing; the default type changes in either case. GatherState then condenses the
// current state into the bits that some and all counted objects have, from which Curves_UpdateMenu
// derives marks and greyed items. Graphics keep flags of their own, which are translated to and
// from the curve bits.
constexpr uint16_t kAllBits = 0xFFFF;
// The complement of kDashedOrHead: masking with it clears exactly those bits.
constexpr uint16_t kNoDashesNoHeads = 0xFF85;
constexpr uint16_t kNoFill = 0xFF7F;
constexpr uint16_t kDashedOrHead = 0x7A;
constexpr uint16_t kHeads = 0x78;
constexpr uint16_t kClosedKinds = 0x381; // Closed, Filled, Shaded, Doubled

// The type bit of each command, 192 (Plain, no bit) to 202.
constexpr uint16_t kCommandBits[] = {0,           S::Dashed,           S::Bold,           S::Doubled,
                                     S::ArrowAtStart, S::ArrowAtEnd,   S::HalfArrowAtStart, S::HalfArrowAtEnd,
                                     S::Closed,   S::Filled,           S::Shaded};
// The table is indexed by id, so it needs one entry per command. This checks the length; the order
// of the entries must be kept by hand.
static_assert(std::size(kCommandBits) == kCmdCurveShaded - kCmdCurvePlain + 1);

// Id 194 is the third entry, Bold. Zero stands for Plain and also for an id outside the range.
uint16_t BitOf(uint16_t id) {
    return id >= kCmdCurvePlain && id <= kCmdCurveShaded ? kCommandBits[id - kCmdCurvePlain] : 0;
}

// A straight line, box, circle or oval (not a symbol), and an arc without heads.
bool IsLineKind(uint32_t e) {
    return (e & (F::Circle | F::Oval)) || ((e & F::Rectangle) && !(e & (F::ChargeOrElectron | F::Sign)));
}
bool IsArc(uint32_t e) { return (e & F::SweepClass) != 0; }

// False when a selected graphic lacks the style of the bit, so that the command turns it on.
bool GraphicHasStyle(uint32_t e, uint16_t bit) {
    // A style that is not tested for the graphic's kind counts as present, so it cannot force the
    // command to turn on. An arc asked about Filled, for example, answers true.
    if (IsLineKind(e))
        return !((bit == S::Shaded && !(e & F::Shaded)) || (bit == S::Dashed && !(e & F::Dashed)) ||
                 (bit == S::Bold && !(e & F::Bold)) || (bit == S::Filled && !(e & F::Filled)));
    if (IsArc(e))
        return !((bit == S::Dashed && !(e & F::Dashed)) || (bit == S::Bold && !(e & F::Bold)) ||
                 (bit == S::HalfArrowAtEnd && !((e & F::HalfHead) && (e & 0x40))));
    return true;
}

void InvalidateAll(Document& document, const SVObjectSet& objects) {
    for (SVObject* object : objects) document.InvalidateRect(object->GetPixelBounds());
}

void ApplyToSelection(Document& document, SvSelection& selection, uint16_t bit) {
    const SVObjectSet curves = selection.SelectedCurves();
    const SVObjectSet graphics = selection.SelectedArrows();
    // Plain works on all bits at once. As its bit is 0, the scan below is skipped, all stays true
    // and every style is cleared.
    const uint16_t mask = bit == 0 ? kAllBits : bit;
    bool all = true;
    if (bit != 0) {
        // The style is removed only if every object has it. With one bold and one plain curve,
        // Bold first makes both bold; chosen again, it clears both.
        for (SVObject* c : curves)
            if (!(static_cast<SVSpline*>(c)->style & bit)) all = false;
        for (auto it = graphics.begin(); all && it != graphics.end(); ++it)
            all = GraphicHasStyle(static_cast<SVArrow*>(*it)->Flags(), bit);
    }
    // Invalidated before and after the change, since a new style can alter the area an object
    // covers.
    InvalidateAll(document, curves);
    InvalidateAll(document, graphics);
    for (SVObject* c : curves) {
        auto* curve = static_cast<SVSpline*>(c);
        curve->SetCurveType(all ? curve->style & ~mask : curve->style | mask);
    }
    for (SVObject* g : graphics) {
        auto* graphic = static_cast<SVArrow*>(g);
        // Graphics take these four styles; the other bits change curves alone.
        if (mask & S::Bold) graphic->SetBold(!all);
        if (mask & S::Dashed) graphic->SetDashed(!all);
        if (mask & S::Filled) graphic->SetFilled(!all);
        if (mask & S::Shaded) graphic->SetShaded(!all);
    }
    InvalidateAll(document, curves);
    InvalidateAll(document, graphics);
}

SVSpline* ActiveCurveOf(Document& document) {
    for (const auto& drawing : document.Drawings())
        if (SVSpline* curve = Curves_ActiveCurve(drawing.get())) return curve;
    return nullptr;
}

void OnCommand(Document* document, CommandId id) { Curves_OnCommand(document, id); }

// What the selection (or the curve in editing, or the default type) has of each bit.
struct CurveMenuState {
    uint16_t any = 0;      // some object has the bit
    uint16_t every = 0;    // every object has it
    bool plain = false;    // some object is plain
    bool curve = false;    // a curve is involved
    bool arc = false;      // an arc is selected
};

CurveMenuState GatherState(Document* document) {
    CurveMenuState st;
    SvLassoedOnly* selection = document ? Document_Selection(document) : nullptr;
    SVSpline* active = document ? ActiveCurveOf(*document) : nullptr;
    if (selection && !selection->Members().empty()) {
        bool counted = false;
        // Starts with all bits set, so that and-ing in each object leaves the shared ones. Bold
        // and Dashed on one curve with Bold on another leaves Bold in every, while Dashed is in
        // any alone.
        st.every = kAllBits;
        const auto join = [&](uint16_t v) {
            st.any |= v;
            st.every &= v;
            counted = true;
        };
        for (SVObject* c : selection->SelectedCurves()) {
            const uint16_t style = static_cast<SVSpline*>(c)->style;
            join(style);
            st.plain = st.plain || style == 0;
            st.curve = true;
        }
        for (SVObject* g : selection->SelectedArrows()) {
            const uint32_t e = static_cast<SVArrow*>(g)->Flags();
            const uint16_t dashBold = (e & F::Dashed ? S::Dashed : 0) | (e & F::Bold ? S::Bold : 0);
            if (e & (F::Oval | F::Rectangle | F::Circle)) {
                // A closed shape is reported as a Closed curve; if it is both filled and shaded,
                // Filled wins. Graphics matching neither branch have no influence on the marks.
                join(S::Closed | (e & F::Filled ? S::Filled : e & F::Shaded ? S::Shaded : 0) | dashBold);
            } else if ((e & F::SweepClass) && !(e & 0xC2)) {
                st.arc = true;
                join(dashBold);
            }
        }
        if (!counted) st.every = 0; // nothing of curve style selected: no item is checked
    } else if (active) {
        // With a single source, any equals every, so no style item gets the mixed mark.
        st.any = st.every = active->style;
        st.curve = true;
        st.plain = active->style == 0;
    } else {
        st.any = st.every = Curves_DefaultType();
        st.plain = st.every == 0;
    }
    return st;
}

} // namespace

void Curves_OnCommand(Document* document, uint16_t id) {
    if (!document || !Document_CanChange(document)) return;
    const uint16_t bit = BitOf(id);
    if (id == kCmdCurveClosed) {
        // Repaints the handle area when Closed is chosen, as the extend mode is reset with it.
        if (SVSpline* active = ActiveCurveOf(*document)) document->InvalidateRect(active->GetHandleBounds());
        Curves_ExtendMode() = 0;
    }
    SvLassoedOnly* selection = Document_Selection(document);
    if (selection && !selection->Members().empty()) {
        ApplyToSelection(*document, *selection, bit);
    } else if (SVSpline* active = ActiveCurveOf(*document)) {
        document->InvalidateRect(active->GetPixelBounds());
        document->InvalidateRect(active->GetHandleBounds());
        // Toggles the bit, unlike the selection, where all objects end up alike.
        active->SetCurveType(bit == 0 ? 0 : active->style ^ bit);
        document->InvalidateRect(active->GetPixelBounds());
        document->InvalidateRect(active->GetHandleBounds());
    }
    // Runs whichever branch was taken above, so styling a selection also changes the type of the
    // next new curve.
    uint16_t type = bit == 0 ? 0 : Curves_DefaultType() ^ bit;
    // Fill cannot go with dashes or arrowheads in the default type, and the latest choice wins:
    // Filled drops the dashes and heads, while Dashed or a head drops the fill.
    if ((type & S::Filled) && (type & kDashedOrHead)) type &= bit == S::Filled ? kNoDashesNoHeads : kNoFill;
    Curves_DefaultType() = type;
    Curves_UpdateMenu(document);
}

void Curves_UpdateMenu(Document* document) {
    Menu* menu = MenuAccess_ById(kMenuCurves);
    if (!menu) return;
    const CurveMenuState st = GatherState(document);
    // Checked when no style is found at all, mixed when a plain object is selected along with a
    // styled one.
    MenuAccess_SetItemMark(menu, kCmdCurvePlain, st.any == 0 ? kMarkCheck : st.plain ? kMarkMixed : kMarkNone);
    for (uint16_t id = kCmdCurvePlain + 1; id <= kCmdCurveShaded; ++id) {
        const uint16_t b = BitOf(id);
        MenuAccess_SetItemMark(menu, id, (st.every & b) ? kMarkCheck : (st.any & b) ? kMarkMixed : kMarkNone);
    }
    // Everything is enabled first, to bring back items greyed for an earlier selection. The rules
    // below only grey, so their order does not matter.
    for (uint16_t id = kCmdCurvePlain; id <= kCmdCurveShaded; ++id) MenuAccess_EnableItem(menu, id);
    const auto grey = [menu](std::initializer_list<uint16_t> ids) {
        for (uint16_t id : ids) MenuAccess_DisableItem(menu, id);
    };
    const uint16_t u = st.any;
    // Ids 193 to 195 are Dashed, Bold and Doubled, 196 and 197 the full heads, 198 and 199 the
    // half heads, 200 to 202 Closed, Filled and Shaded. The rules read any, so one object with a
    // conflicting style is enough to grey an item.
    if (st.arc || (u & kClosedKinds)) {
        grey({196, 197, 198, 199});
        if (u & (S::Filled | S::Shaded)) grey({193, 194});
    }
    if (!st.curve || (u & S::Dashed)) grey({195});
    if (u & S::Doubled) grey({193});
    if (st.arc || (u & kHeads)) grey({200, 202});
    if (st.arc || (u & kDashedOrHead)) grey({201, 202});
    // One end takes one kind of head: a full head at the start greys the half head there, but
    // stays enabled itself so that it can be turned off.
    if (u & S::ArrowAtStart) grey({198, 195});
    if (u & S::ArrowAtEnd) grey({199, 195});
    if (u & S::HalfArrowAtStart) grey({196, 195});
    if (u & S::HalfArrowAtEnd) grey({197, 195});
}

void CurveCommands_Register() {
    // Keeps a second call from adding another set of handlers.
    static bool done = false;
    if (done) return;
    done = true;
    for (CommandId id = kCmdCurvePlain; id <= kCmdCurveShaded; ++id)
        (new VoidCommandHandlerDocCmd(id, &OnCommand))->SetOwned(true);
    MenuState_Services().updateCurvesMenu = &Curves_UpdateMenu;
}
