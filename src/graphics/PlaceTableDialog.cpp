// The Insert Table dialog: a click of the table tool that draws nothing asks for a number of rows
// and columns and places a table of equal cells at the click, inside the visible part of the page.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/Dialog.h"
#include "framework/ToolboxShims.h"
#include "graphics/SVTable.h"
#include "graphics/TableTool.h"
#include "app/AppPreferences.h"

namespace {

constexpr int32_t kDialogInsertTable = 318;
constexpr int32_t kItemRows = 4, kItemRowsArrows = 5, kItemColumns = 7, kItemColumnsArrows = 8;
constexpr int32_t kLeastCount = 1, kMostCount = 99;

int32_t Remembered(int32_t count) {
    return std::clamp(count, kLeastCount, kMostCount);
}

class PlaceTableDialog : public VwDialog {
public:
    PlaceTableDialog(SVDrawing& drawing, const DPoint& point)
        : VwDialog(kDialogInsertTable), drawing_(drawing), point_(point),
          rows_(Remembered(Prefs_App().tableRowsDefault)), columns_(Remembered(Prefs_App().tableColumnsDefault)) {
        BindInt(kItemRows, &rows_);
        BindInt(kItemColumns, &columns_);
        SetRange(kItemRows, kLeastCount, kMostCount);
        SetRange(kItemColumns, kLeastCount, kMostCount);
    }
    void InitItems() override {
        for (int32_t arrows : {kItemRowsArrows, kItemColumnsArrows})
            if (HWND control = ItemWindow(arrows)) SendMessageA(control, UDM_SETRANGE32, kLeastCount, kMostCount);
    }
    // A count out of range beeps and becomes the nearest one allowed.
    void EditChanged(int32_t item) override {
        if (item != kItemRows && item != kItemColumns) return VwDialog::EditChanged(item);
        const std::string text = GetItemText(item);
        if (text.empty()) return;
        const int32_t value = GetItemInt(item);
        if (value >= kLeastCount && value <= kMostCount) return;
        Sound_SysBeep(5);
        SetItemInt(item, value < kLeastCount ? kLeastCount : kMostCount);
    }
    bool TryClose(int32_t item) override {
        if (!VwDialog::TryClose(item)) return false;
        if (item == kItemOK) Place();
        return true;
    }

private:
    void Place() {
        Prefs_App().tableRowsDefault = rows_;
        Prefs_App().tableColumnsDefault = columns_;
        Document* document = drawing_.GetDocument();
        if (!document) return;
        document->ClearNewSelection();
        SVTable* table = Drawing_CreateTable(&drawing_, -1);
        if (!table) return;
        while (table->RowCount() > rows_) table->DeleteRow(0);
        while (table->ColumnCount() > columns_) table->DeleteColumn(0);
        while (table->RowCount() < rows_) table->AddRow(0, -1);
        while (table->ColumnCount() < columns_) table->AddColumn(0, -1);
        table->SetBounds(TableTool_PlacedBounds(VisiblePart(*document), point_, table->GetLineWidth(), rows_, columns_));
        document->AddToNewSelection(table);
        document->SetModified();
        document->InvalidateRect(table->GetPixelBounds());
        drawing_.NoteSelectionChanged();
        drawing_.NoteTextStyleStale();
    }

    // The part of the page shown in the window.
    DRect VisiblePart(Document& document) const {
        DRect v = drawing_.View() ? View_PixelRectToDoc(*drawing_.View(), document.GetDrawingAreaInWindow()) : DRect{};
        const DRect& extent = drawing_.Extent();
        v.top = std::max(v.top, 0.0);
        v.left = std::max(v.left, 0.0);
        v.bottom = std::max(v.top, std::min(v.bottom, extent.bottom - extent.top));
        v.right = std::max(v.left, std::min(v.right, extent.right - extent.left));
        return v;
    }

    SVDrawing& drawing_;
    DPoint point_;
    int32_t rows_;
    int32_t columns_;
};

// One axis of the placement: the start at the click unless that leaves less than the least size
// and a third; the end keeps the start's margin on the far side when the start is in the first
// half, else takes three quarters of the room left.
void PlaceAxis(double low, double high, double at, double least, double& start, double& end) {
    start = std::min(at, high - least * 4 / 3);
    end = start < (low + high) / 2 ? high - (start - low) : start + (high - start) * 0.75;
    if (end - start < least) end = start + least;
}

} // namespace

DRect TableTool_PlacedBounds(const DRect& visible, const DPoint& point, double lineWidth, int32_t rows,
                             int32_t columns) {
    DRect placed;
    PlaceAxis(visible.left, visible.right, point.x, lineWidth * (columns + 1) * 3, placed.left, placed.right);
    PlaceAxis(visible.top, visible.bottom, point.y, lineWidth * (rows + 1) * 3, placed.top, placed.bottom);
    return placed;
}

void TableTool_RunInsertDialog(SVDrawing& drawing, const DPoint& point) {
    PlaceTableDialog dialog(drawing, point);
    dialog.RunModal(false, 0);
}
