// Fitting the current drawing's objects to the page.
#include "editing/commands/FitToPage.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/DocumentWindows.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintRecord.h"
#include "graphics/TransformSelection.h"
#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "text/portable/NumberText.h"

namespace {

// Offers up to three remedies for objects that overhang the page: moving them onto it, turning the
// page and enlarging it. Document_FitObjectsToPage carries the object bounds and page area from
// step to step and reads them again after a change, so each step judges the current state. Nothing
// changes unless the alert returns 1; declining the move or the turn still leads on to the next
// check.
constexpr int16_t kMsgMoveOntoPage = 675, kMsgTurnPage = 676, kMsgExpandPages = 677, kMsgExpandSheet = 678;
constexpr double kMargin = 3.0; // document units the objects may reach beyond the page
constexpr double kMostPages = 32767.0;

// The caches are dropped first, so that a call after a move sees the new positions.
DRect ObjectBounds(SvAllObjects& all) {
    all.ForgetCaches();
    return all.Bounds();
}

std::string Pages(int32_t count) { return std::to_string(count) + (count > 1 ? " pages" : " page"); }

// The objects overflow the page in the one direction that the turned page would take them.
bool FitsTurned(const DRect& b, const DRect& p, bool landscape) {
    // On a 600 by 800 page, objects reaching 700 across and 500 down pass: too wide now, but
    // within 800 by 600.
    if (!landscape)
        return b.right > p.right + kMargin && b.bottom < p.bottom + kMargin && b.right < p.bottom + kMargin &&
               b.bottom < p.right + kMargin;
    return b.bottom > p.bottom + kMargin && b.right < p.right + kMargin && b.bottom < p.right + kMargin &&
           b.right < p.bottom + kMargin;
}

} // namespace

void Document_FitObjectsToPage(Document* document) {
    if (!document || Automation_CallDepth() > 0 || Doc_OperationCounter() > 0) return;
    SvAllObjects* all = Document_AllObjects(document);
    if (!all || all->AllMembers().empty()) return;
    DRect p = document->DrawingArea();
    DRect b = ObjectBounds(*all);

    if (b.left < p.left - kMargin || b.top < p.top - kMargin) {
        if (Alert_ShowString(2, kMsgMoveOntoPage) == 1) {
            VwTransform shift;
            Transform_SetIdentity(shift);
            // Moves the overhanging edge to coordinate 0, so a left edge at -20 gives a shift of
            // 20. Once one side exceeds the margin, a smaller overhang on the other is corrected
            // as well.
            Transform_Translate(shift, b.left < p.left ? -b.left : 0.0, b.top < p.top ? -b.top : 0.0);
            Objects_TransformSet(shift, SVObjectSet(all->AllMembers()));
            b = ObjectBounds(*all);
        }
    }

    if (const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(*document)) {
        const bool landscape = record->IsLandscape();
        if (FitsTurned(b, p, landscape) && Alert_ShowString(2, kMsgTurnPage) == 1) {
            document->PostSettingsUndo();
            if (landscape)
                record->SetPortrait();
            else
                record->SetLandscape();
            DocWindows_PageChanged(document);
            // The enlargement below must measure against the turned page.
            p = document->DrawingArea(); // the turned page
        }
    }

    if (b.right <= p.right + kMargin && b.bottom <= p.bottom + kMargin) return;
    Document::PageLayout& page = document->Page();
    if (page.separatePages) {
        const double columnWidth = (p.right - p.left) / (page.widthPages > 0 ? page.widthPages : 1);
        const double rowHeight = (p.bottom - p.top) / (page.heightPages > 0 ? page.heightPages : 1);
        if (columnWidth <= 0.0 || rowHeight <= 0.0) return;
        // Truncating and adding one gives the page that holds the edge: 1300 over 600 is 2.17, so
        // 3 columns. Clamping before the cast keeps the count between 1 and 32767.
        const auto columns = static_cast<int16_t>(std::clamp(b.right / columnWidth, 0.0, kMostPages - 1.0) + 1);
        const auto rows = static_cast<int16_t>(std::clamp(b.bottom / rowHeight, 0.0, kMostPages - 1.0) + 1);
        if (Alert_ShowString(2, kMsgExpandPages, Pages(columns), Pages(rows)) != 1) return;
        document->PostSettingsUndo();
        // Scales by new over old count, so it must precede the assignment of widthPages: 1200 for
        // 2 pages becomes 1800 for 3.
        page.pageWidth = page.pageWidth * columns / (page.widthPages > 0 ? page.widthPages : 1);
        page.pageHeight = page.pageHeight * rows / (page.heightPages > 0 ? page.heightPages : 1);
        page.widthPages = columns;
        page.heightPages = rows;
    } else {
        // Repeats the left gap on the right: objects from 50 to 700 ask for a width of 750.
        const double width = b.right + (b.left > 0.0 ? b.left : 0.0);
        const double height = b.bottom + (b.top > 0.0 ? b.top : 0.0);
        if (Alert_ShowString(2, kMsgExpandSheet, NumberText_Format(width), NumberText_Format(height)) != 1) return;
        document->PostSettingsUndo();
        page.pageWidth = width;
        page.pageHeight = height;
    }
    DocWindows_PageChanged(document);
}
