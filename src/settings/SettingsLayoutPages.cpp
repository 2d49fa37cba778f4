// The Layout and Footer pages of the document settings dialog.
#include <windows.h>

#include <cmath>

#include "document/Document.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintRecord.h"
#include "framework/Alert.h"
#include "framework/ToolboxShims.h"
#include "settings/Preferences.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsPageText.h"

namespace {

// Half an inch in twips; it replaces a margin or position that is out of range.
constexpr double kDefaultMargin = 720.0;
constexpr int32_t kPoster = 102, kPages = 103;

struct PaperSize {
    double width = 0, height = 0;
};

// Keeps the divisor at 1 or more, so that a record with a resolution of 0 causes no division by
// zero.
int32_t Resolution(int32_t value) { return value > 1 ? value : 1; }

// The sheet of the record in twips.
PaperSize PaperOf(const PrintRecord* record) {
    // Device units are multiplied by 1440 and divided by the units per inch: 5100 units at 600 to
    // the inch are 12240 twips. Without a record the sheet is 0 by 0.
    PaperSize size;
    if (!record) return size;
    const Rect paper = record->PaperRect();
    const int32_t h = Resolution(record->Values().horizontalResolution);
    const int32_t v = Resolution(record->Values().verticalResolution);
    size.width = double(paper.right - paper.left) * 1440.0 / h;
    size.height = double(paper.bottom - paper.top) * 1440.0 / v;
    return size;
}

} // namespace

// --- Layout ---------------------------------------------------------------------------------

SettingsLayoutDialog::SettingsLayoutDialog(bool isObjectVariant, Document* document, int32_t itemOffset)
    : VwDialog(307), document_(document), isObjectVariant_(isObjectVariant), itemOffset_(itemOffset) {
    const Document::PageLayout& page = document->Page();
    pagesDown = page.heightPages;
    pagesAcross = page.widthPages;
    width = page.pageWidth;
    height = page.pageHeight;
    overlap = page.pageOverlap;
    // The order of the margins array is top, left, bottom, right, here as in WriteBack and in the
    // call of PageSetupDialog.
    marginTop = page.margins[0];
    marginLeft = page.margins[1];
    marginBottom = page.margins[2];
    marginRight = page.margins[3];
    // Set without the offset, while the radio group is bound with offset item numbers; the later
    // tests therefore accept kPages with and without it.
    documentType = page.separatePages ? kPages : kPoster;
    registrationMarks = page.printTrimMarks ? 1 : 0;
    ShowLengths();
    BindRadioGroup(102 + itemOffset_, 103 + itemOffset_, &documentType);
    BindString(106 + itemOffset_, &heightText_);
    BindString(108 + itemOffset_, &widthText_);
    BindInt(109 + itemOffset_, &pagesDown);
    BindInt(110 + itemOffset_, &pagesAcross);
    BindString(114 + itemOffset_, &leftText_);
    BindString(116 + itemOffset_, &topText_);
    BindString(118 + itemOffset_, &rightText_);
    BindString(120 + itemOffset_, &bottomText_);
    BindString(123 + itemOffset_, &overlapText_);
    BindCheck(124 + itemOffset_, &registrationMarks);
}

// A unique_ptr needs the full type of PrintRecord to delete it, so the destructor is defined where
// that header is included.
SettingsLayoutDialog::~SettingsLayoutDialog() = default;

// Takes ownership of the record. InitItems makes a new one, so a record set before that call is
// lost.
void SettingsLayoutDialog::SetRecord(std::unique_ptr<PrintRecord> record) { printRecord_ = std::move(record); }

void SettingsLayoutDialog::ShowLengths() {
    const int32_t units = SettingsText_Units();
    heightText_ = SettingsText_Format(height, units);
    widthText_ = SettingsText_Format(width, units);
    leftText_ = SettingsText_Format(marginLeft, units);
    topText_ = SettingsText_Format(marginTop, units);
    rightText_ = SettingsText_Format(marginRight, units);
    bottomText_ = SettingsText_Format(marginBottom, units);
    overlapText_ = SettingsText_Format(overlap, units);
}

// The page works on its own copy of the document's record, so that a change of paper reaches the
// document only through ShowPageChange, for the length of one call, and through WriteBack.
void SettingsLayoutDialog::InitItems() {
    printRecord_ = std::make_unique<PrintRecord>();
    if (const std::shared_ptr<PrintRecord> own = Document_GetPrintRecord(*document_))
        printRecord_->CopyFrom(*own);
    else
        printRecord_->Clear();
    Recompute();
    UpdateItemStates();
}

// Separate pages are set by counts and margins, a poster by size, overlap and marks; the items of
// the other mode are disabled.
void SettingsLayoutDialog::UpdateItemStates() {
    if (!Window()) return;
    const bool pages = GetRadioInGroup(102 + itemOffset_, 103 + itemOffset_) == kPages + itemOffset_;
    if (IsItemEnabled(109 + itemOffset_) == pages && IsItemEnabled(106 + itemOffset_) == !pages) return;
    for (int32_t item : {109, 110, 114, 116, 118, 120})
        EnableItem(item + itemOffset_, pages);
    for (int32_t item : {106, 108, 123, 124})
        EnableItem(item + itemOffset_, !pages);
    // A disabled control that keeps the focus gets no keys, so the focus moves on to a control
    // that can be used.
    HWND focus = GetFocus();
    if (focus && !IsWindowEnabled(focus) && IsChild(Window(), focus)) FocusNextTabStop(pages);
}

// Parses the bound strings, not the controls, so ReadBoundItems has to run first. A good field is
// stored even if another one fails.
bool SettingsLayoutDialog::Validate(bool showMessages, bool strict) {
    struct Field {
        int32_t item;
        const std::string* text;
        double* value;
    };
    const bool pages = documentType == kPages + itemOffset_ || documentType == kPages;
    std::vector<Field> fields{{123, &overlapText_, &overlap}};
    if (!pages) {
        fields.push_back({106, &heightText_, &height});
        fields.push_back({108, &widthText_, &width});
    }
    fields.push_back({116, &topText_, &marginTop});
    fields.push_back({114, &leftText_, &marginLeft});
    fields.push_back({120, &bottomText_, &marginBottom});
    fields.push_back({118, &rightText_, &marginRight});
    const int32_t units = SettingsText_Units();
    int32_t failed = kNoItem;
    std::string failedText;
    // The last bad field in this order is the one reported: with the overlap and the right margin
    // both bad, it is the right margin.
    for (const Field& field : fields) {
        double value = 0;
        if (SettingsText_Parse(*field.text, units, value))
            *field.value = value;
        else
            failed = field.item + itemOffset_, failedText = *field.text;
    }
    if (failed == kNoItem) return true;
    if (!showMessages) return false;
    // Without strict, a bad field that still has the focus is refused silently, as the user may be
    // in the middle of typing a number.
    if (!strict && Window() && GetFocus() == ItemWindow(failed)) return false;
    SettingsText_RefuseField(*this, failed, kInvalidUnitsMessage, failedText);
    return false;
}

// Works out what the user does not set in the current mode: the size from margins and page counts,
// or the counts and margins from size and overlap. The lengths and counts must have been read and
// parsed before.
void SettingsLayoutDialog::Recompute() {
    const PaperSize paper = PaperOf(printRecord_.get());
    const bool pages = documentType == kPages + itemOffset_ || documentType == kPages;
    // A sheet 12240 wide with margins of 720 leaves 10800 for each page, so two pages across make
    // a width of 21600.
    if (pages) {
        // The page counts are at least one here too, so that the size never collapses.
        width = (paper.width - marginLeft - marginRight) * std::max(pagesAcross, 1);
        height = (paper.height - marginTop - marginBottom) * std::max(pagesDown, 1);
    } else if (printRecord_) {
        const Rect paperRect = printRecord_->PaperRect();
        const Rect pageRect = printRecord_->PageRect();
        const double h = Resolution(printRecord_->Values().horizontalResolution);
        const double v = Resolution(printRecord_->Values().verticalResolution);
        const double printableWidth = (pageRect.right - pageRect.left) * 1440.0 / h;
        const double printableHeight = (pageRect.bottom - pageRect.top) * 1440.0 / v;
        const double borderTop = (pageRect.top - paperRect.top) * 1440.0 / v;
        const double borderBottom = (paperRect.bottom - pageRect.bottom) * 1440.0 / v;
        const double borderLeft = (pageRect.left - paperRect.left) * 1440.0 / h;
        const double borderRight = (paperRect.right - pageRect.right) * 1440.0 / h;
        // While the user types, the overlap can reach the printable size and the size can be 0 or
        // negative: the overlap is kept below the printable size and the counts at one or more,
        // so that nothing divides by zero.
        const double overlapDown = std::clamp(overlap, 0.0, std::max(0.0, std::min(printableHeight, paper.height) - 1.0));
        const double overlapAcross = std::clamp(overlap, 0.0, std::max(0.0, std::min(printableWidth, paper.width) - 1.0));
        const double stepDown = printableHeight - overlapDown, stepAcross = printableWidth - overlapAcross;
        // The ratio is rounded up, and a result that is not finite counts as one page. 32767 is
        // the largest count that the cast to 16 bits in WriteBack can hold.
        const auto count = [](double extent, double step) {
            if (!(step > 0) || !std::isfinite(extent / step)) return 1;
            return static_cast<int32_t>(std::clamp(std::ceil(extent / step), 1.0, 32767.0));
        };
        // With a printable height of 15120, borders of 360 at top and bottom, no overlap and a
        // height of 20000, 20720 / 15120 is about 1.37, so 2 pages are needed.
        pagesDown = count(height + borderTop + borderBottom - overlapDown, stepDown);
        pagesAcross = count(width + borderLeft + borderRight - overlapAcross, stepAcross);
        // The sheets joined with their overlap, less the drawing, leave the space that is shared
        // by both sides of each page: for two sheets of 15840 without overlap and a height of
        // 20000, 11680 * 0.5 / 2 gives margins of 2920.
        marginTop = marginBottom = (overlapDown + pagesDown * (paper.height - overlapDown) - height) * 0.5 / pagesDown;
        marginLeft = marginRight = (overlapAcross + pagesAcross * (paper.width - overlapAcross) - width) * 0.5 / pagesAcross;
    }
    ShowLengths();
    if (Window()) WriteChangedBoundItems();
}

// Lends the document a copy of the page's record while the host handles the change, then puts the
// former record back, even if there was none. The page keeps its own record for further changes.
void SettingsLayoutDialog::ShowPageChange() {
    if (!printRecord_) return;
    std::shared_ptr<PrintRecord> own = Document_GetPrintRecord(*document_);
    auto shown = std::make_shared<PrintRecord>();
    shown->CopyFrom(*printRecord_);
    Document_SetPrintRecord(*document_, shown);
    if (SettingsDialog_Host().pageChanged) SettingsDialog_Host().pageChanged(document_);
    Document_SetPrintRecord(*document_, own);
}

// Reading comes first, as Validate and Recompute work on the bound members. The second Validate
// and Recompute at the end bring in the paper and margins that the page setup may have changed.
void SettingsLayoutDialog::ItemChanged(int32_t item) {
    ReadBoundItems();
    if (Validate(true, false)) Recompute();
    if (item == 125 + itemOffset_ && printRecord_) {
        double margins[4] = {marginTop, marginLeft, marginBottom, marginRight};
        if (printRecord_->PageSetupDialog(margins)) {
            ShowPageChange();
            marginTop = margins[0], marginLeft = margins[1], marginBottom = margins[2], marginRight = margins[3];
            ShowLengths();
            WriteChangedBoundItems();
        }
    } else if (item == 102 + itemOffset_ || item == 103 + itemOffset_) {
        ReadBoundItems();
        ShowPageChange();
        UpdateItemStates();
    }
    if (Validate(true, false)) Recompute();
}

void SettingsLayoutDialog::WriteBack() {
    Document::PageLayout& page = document_->Page();
    const std::shared_ptr<PrintRecord> current = Document_GetPrintRecord(*document_);
    const PaperSize paper = PaperOf(current ? current.get() : printRecord_.get());
    // Top and left are settled first, as the tests of bottom and right add them: on a sheet 15840
    // high with a top margin of 720, a bottom margin of 15500 makes 16220 and is replaced by 720.
    if (marginTop < 0 || marginTop > paper.height) marginTop = kDefaultMargin;
    if (marginLeft < 0 || marginLeft > paper.width) marginLeft = kDefaultMargin;
    if (marginBottom < 0 || marginBottom + marginTop > paper.height) marginBottom = kDefaultMargin;
    if (marginRight < 0 || marginRight + marginLeft > paper.width) marginRight = kDefaultMargin;
    page.margins[0] = marginTop;
    page.margins[1] = marginLeft;
    page.margins[2] = marginBottom;
    page.margins[3] = marginRight;
    page.heightPages = static_cast<int16_t>(std::clamp(pagesDown, 1, 32767));
    page.widthPages = static_cast<int16_t>(std::clamp(pagesAcross, 1, 32767));
    // A size of 0 or less is replaced by what one sheet leaves inside the margins.
    page.pageWidth = width > 0 ? width : paper.width - marginLeft - marginRight;
    page.pageHeight = height > 0 ? height : paper.height - marginTop - marginBottom;
    // An overlap of half the sheet or more is dropped: on a sheet of 12240 by 15840, 6119 stays
    // and 6120 becomes 0.
    page.pageOverlap = overlap < 0 || overlap >= paper.width * 0.5 || overlap >= paper.height * 0.5 ? 0.0 : overlap;
    page.separatePages = documentType == kPages + itemOffset_ || documentType == kPages ? 1 : 0;
    page.printTrimMarks = registrationMarks == 1 ? 1 : 0;
    // Ownership passes to the document and printRecord_ is null from here on, so a second call
    // would leave the document's record alone. The host is told last, when the layout and the
    // record are both in place.
    if (printRecord_) Document_SetPrintRecord(*document_, std::shared_ptr<PrintRecord>(std::move(printRecord_)));
    if (SettingsDialog_Host().pageChanged) SettingsDialog_Host().pageChanged(document_);
}

// --- Footer ---------------------------------------------------------------------------------

SettingsFooterDialog::SettingsFooterDialog(bool isObjectVariant, Document* document, int32_t itemOffset)
    : VwDialog(308), document_(document), isObjectVariant_(isObjectVariant), itemOffset_(itemOffset) {
    const Document::PageLayout& page = document->Page();
    headerPosition = page.headerPosition;
    footerPosition = page.footerPosition;
    const int32_t units = SettingsText_Units();
    headerPositionText_ = SettingsText_Format(headerPosition, units);
    footerPositionText_ = SettingsText_Format(footerPosition, units);
    headerText_ = page.header;
    footerText_ = page.footer;
    comment_ = document->GetComment();
    // The value is cut to a whole number first, so 0.5 counts as off.
    fractionalWidths_ = std::trunc(document->Setting(SVXProp::FractionalWidths).doubleValue) != 0 ? 1 : 0;
    BindString(203 + itemOffset_, &headerPositionText_);
    BindString(206 + itemOffset_, &headerText_);
    BindString(209 + itemOffset_, &footerPositionText_);
    BindString(212 + itemOffset_, &footerText_);
    BindString(216 + itemOffset_, &comment_);
}

void SettingsFooterDialog::InitItems() { ShowItem(213 + itemOffset_, false); }

// Both positions are parsed, and a bad footer position is reported in preference to a bad header
// position. A good one is stored even if the other fails.
bool SettingsFooterDialog::Validate(bool showMessages) {
    const int32_t units = SettingsText_Units();
    int32_t failed = kNoItem;
    std::string failedText;
    double value = 0;
    if (SettingsText_Parse(headerPositionText_, units, value))
        headerPosition = value;
    else
        failed = 203 + itemOffset_, failedText = headerPositionText_;
    if (SettingsText_Parse(footerPositionText_, units, value))
        footerPosition = value;
    else
        failed = 209 + itemOffset_, failedText = footerPositionText_;
    if (failed == kNoItem) return true;
    if (showMessages) SettingsText_RefuseField(*this, failed, kInvalidUnitsMessage, failedText);
    return false;
}

// Writes the positions as Validate stored them, without parsing the strings again; a negative one
// becomes 720.
void SettingsFooterDialog::WriteBack() {
    Document::PageLayout& page = document_->Page();
    page.footerPosition = footerPosition < 0 ? kDefaultMargin : footerPosition;
    page.footer = footerText_;
    page.headerPosition = headerPosition < 0 ? kDefaultMargin : headerPosition;
    page.header = headerText_;
    // No item is bound to fractionalWidths_ in the constructor, so this stores the value read
    // there, brought to 0 or 1.
    document_->SetSetting(SVXProp::FractionalWidths, SVSettingValue::FromInt(fractionalWidths_ == 1 ? 1 : 0));
    document_->SetComment(comment_);
}
