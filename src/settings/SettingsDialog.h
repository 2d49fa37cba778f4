// The settings dialog of a document or of the objects selected in it, and its pages: Layout and
// Footer (the page layout, header, footer and comment, written to the document at OK), Drawing
// (bond and line settings), Captions and Atom Labels (text styles) and Colors (the colour
// table). The pages keep their own copies while the dialog runs; OK hands the drawing and text
// settings to Document_ApplySettings as one "Settings Change" undo group.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "framework/portable/Color.h"
#include "settings/SettingsColourBar.h"
#include "settings/SettingsRecord.h"
#include "framework/CommandIds.h"

class Document;
class PrintRecord;
struct VwPalette;
using VwColorTable = struct VwHandle*;


constexpr int32_t kSettingsDialogTemplate = 306;
constexpr int32_t kSettingsTabItem = 3;
constexpr int32_t kSettingsDefaultsItem = 4;
constexpr int16_t kInvalidUnitsMessage = 633;

// What the dialogs need of the document window; the shell installs it. Empty parts do nothing.
struct SettingsDialogHost {
    void (*pageChanged)(Document* document) = nullptr; // the window shows the new page at once
    void (*reportError)(int16_t status) = nullptr;     // a print manager that cannot be opened
};
SettingsDialogHost& SettingsDialog_Host();

// The tabs in front at the last OK, and whether the document variant closed by that OK had a
// Layout page (-1 before the first).
int32_t& Settings_LastObjectTab();
int32_t& Settings_LastDocumentTab();
int32_t& Settings_LastLayoutPagePresent();
// The units of the Drawing page's lengths (0 inches .. 3 picas), -1 until the page is first built.
int32_t& Settings_DrawingPageUnitsChoice();

// Commands 26 and 224: the dialog for the document (nothing without one).
void SettingsDialog_Open(Document* document, bool objectVariant);

// --- Layout and Footer pages ------------------------------------------------------------------

class SettingsLayoutDialog : public VwDialog {
public:
    SettingsLayoutDialog(bool isObjectVariant, Document* document, int32_t itemOffset);
    ~SettingsLayoutDialog() override;

    void InitItems() override;
    void OnIdle() override { UpdateItemStates(); }
    void ItemChanged(int32_t item) override;
    void UpdateItemStates();
    // Parses the lengths; a failure is told (unless the failing field has the focus and strict is
    // false) and focused.
    bool Validate(bool showMessages, bool strict);
    bool Validate(bool showMessages) override { return Validate(showMessages, true); }
    // The sizes, page counts and margins that follow from the paper and the fields.
    void Recompute();
    // OK: the page layout and the page's print record go to the document.
    void WriteBack();

    PrintRecord* Record() const { return printRecord_.get(); }
    // The page's own page setup (the print record is owned by the page until WriteBack).
    void SetRecord(std::unique_ptr<PrintRecord> record);

    int32_t pagesDown = 1, pagesAcross = 1;
    double width = 0, height = 0, overlap = 0;
    double marginTop = 0, marginLeft = 0, marginBottom = 0, marginRight = 0;
    int32_t documentType = 102;
    int32_t registrationMarks = 0;

private:
    void ShowLengths();
    void ShowPageChange();

    std::unique_ptr<PrintRecord> printRecord_;
    Document* document_;
    bool isObjectVariant_;
    int32_t itemOffset_;
    std::string heightText_, widthText_, leftText_, topText_, rightText_, bottomText_, overlapText_;
};

class SettingsFooterDialog : public VwDialog {
public:
    SettingsFooterDialog(bool isObjectVariant, Document* document, int32_t itemOffset);
    void InitItems() override;
    bool Validate(bool showMessages) override;
    void WriteBack();

    double headerPosition = 720, footerPosition = 720;

private:
    Document* document_;
    bool isObjectVariant_;
    int32_t itemOffset_;
    std::string headerPositionText_, footerPositionText_, headerText_, footerText_, comment_;
    int32_t fractionalWidths_ = 0;
};

// --- Drawing page -------------------------------------------------------------------------------

class SettingsDrawingDialog : public VwDialog {
public:
    SettingsDrawingDialog(bool isObjectVariant, Document* document, int32_t itemOffset);
    void InitItems() override;
    void ItemChanged(int32_t item) override;
    void EditChanged(int32_t item) override;
    void Spin(int32_t item, int32_t delta) override;
    bool Validate(bool showMessages) override;
    void Collect(SettingsRecord& record, bool all);
    // Object variant: the colour chosen in the page's colour bar; false when none is chosen.
    bool ChosenColor(RGBColor& out) const;
    SettingsColourBar* ColourBar() const { return colourBar_.get(); }

    // The texts of the fields for the initial values in the units (empty where the sources differ).
    struct Texts {
        std::string chainAngle, percent, absolute, length, bold, line, margin, hash;
    };
    Texts Format(int32_t unitsChoice) const;

private:
    int32_t Units() const { return Settings_DrawingPageUnitsChoice() + 1; }
    bool ReadLength(int32_t item, double& out) const;
    void ChangeUnits();

    Document* document_;
    bool isObjectVariant_;
    int32_t itemOffset_;
    int32_t spacingChoice_ = 309, initialSpacingChoice_ = 309;
    std::set<int32_t> chainAngles_;
    std::set<double> bondSpacings_, bondLengths_, boldWidths_, lineWidths_, marginWidths_, hashSpacings_;
    std::set<int32_t> flags_[5];
    std::set<int32_t> colours_; // object variant: the colour indices of the selected objects
    std::unique_ptr<SettingsColourBar> colourBar_;
    int32_t initialFlags_[5] = {};
    int32_t unitsChoice_ = 0;
    int32_t shownUnits_ = 0;
    bool inEditChanged_ = false;
};

// --- Captions and Atom Labels pages -----------------------------------------------------------

class ObjSettingsFontDialog : public VwDialog {
public:
    ObjSettingsFontDialog(bool isObjectVariant, Document* document, int32_t itemOffset, uint8_t kind);
    void InitItems() override;
    void ItemChanged(int32_t item) override;
    void EditChanged(int32_t item) override;
    bool Validate(bool showMessages) override;
    void Collect(SettingsRecord& record, bool all, uint8_t& keepMask);

    uint8_t Kind() const { return kind_; }

protected:
    bool HasAlignment() const { return isObjectVariant_ || kind_ == 0; }
    bool isObjectVariant_;

private:
    void Gather();
    void AddText(const class SVText* text, bool fromEditor);
    void SelectMatching(int32_t list, const std::string& typed);

    Document* document_;
    int32_t itemOffset_;
    uint8_t kind_;
    std::set<int16_t> fonts_;
    std::set<double> sizes_;
    std::set<int16_t> justifications_;
    uint16_t faceAny_ = 0, faceAll_ = 0;
    bool anyFace_ = false;
    std::set<int32_t> baselines_;
    std::set<int32_t> lineHeights_;
    double fixedLineHeight_ = -1.0;
    int32_t baselineChoice_ = -1, initialBaselineChoice_ = -1;
    int32_t lineSpacingChoice_ = -1, initialLineSpacingChoice_ = -1;
    int32_t alignmentChoice_ = -1, initialAlignmentChoice_ = -1;
    std::set<int32_t> mixedStyleItems_;
    std::vector<std::string> fontNames_, sizeNames_;
};

class SettingsCaptionsDialog : public ObjSettingsFontDialog {
public:
    SettingsCaptionsDialog(bool isObjectVariant, Document* document, int32_t itemOffset)
        : ObjSettingsFontDialog(isObjectVariant, document, itemOffset, 0) {}
    void InitItems() override;
};

class SettingsLabelsDialog : public ObjSettingsFontDialog {
public:
    SettingsLabelsDialog(bool isObjectVariant, Document* document, int32_t itemOffset)
        : ObjSettingsFontDialog(isObjectVariant, document, itemOffset, 1) {}
    void InitItems() override;
};

// --- Colors page --------------------------------------------------------------------------------

class SettingsColorsDialog : public VwDialog {
public:
    SettingsColorsDialog(bool isObjectVariant, Document* document, int32_t itemOffset);
    ~SettingsColorsDialog() override;
    void DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) override;
    void InitItems() override;
    void ItemChanged(int32_t item) override;
    void MouseDown(const Point& local) override;
    void DoubleClick(const Point& local) override;
    void SelectColor(int32_t index);
    // OK: the table replaces the document's, with undo; objects of removed colours follow.
    void Apply();

    int32_t Selected() const { return selected_; }
    int32_t Count() const;
    VwColorTable Table() const { return workingTable_; }
    const std::vector<uint8_t>& IndexMap() const { return indexMap_; }

private:
    int32_t SwatchAt(const Point& local);
    void Repaint();
    void AfterItem();
    void PickColor(int32_t pressed);

    Document* document_;
    bool isObjectVariant_;
    int32_t itemOffset_;
    VwPalette* documentPalette_ = nullptr;
    VwPalette* workingPalette_ = nullptr;
    int32_t startCount_ = 0;
    VwColorTable workingTable_ = nullptr;
    std::vector<uint8_t> indexMap_;
    bool changed_ = false;
    int32_t selected_ = 2;
};

// --- The dialog -----------------------------------------------------------------------------

class SettingsDialog : public VwDialog {
public:
    SettingsDialog(bool objectVariant, Document* document, bool layoutPresent);
    ~SettingsDialog() override;

    void InitItems() override;
    void ItemChanged(int32_t item) override;
    bool Validate(bool showMessages) override;

    SettingsLayoutDialog* Layout() const { return layoutPage_; }
    SettingsFooterDialog* Footer() const { return footerPage_; }
    SettingsDrawingDialog* Drawing() const { return drawingPage_; }
    ObjSettingsFontDialog* Captions() const { return captionsPage_; }
    ObjSettingsFontDialog* Labels() const { return labelsPage_; }
    SettingsColorsDialog* Colors() const { return colorsPage_; }
    // The tab labels in order.
    const std::vector<std::string>& TabNames() const { return tabNames_; }

private:
    void AddPage(const std::string& name, VwDialog* page);
    void Ok();
    std::string Caption() const;

    bool isObjectVariant_;
    Document* document_;
    SettingsLayoutDialog* layoutPage_ = nullptr;
    SettingsFooterDialog* footerPage_ = nullptr;
    SettingsDrawingDialog* drawingPage_ = nullptr;
    ObjSettingsFontDialog* captionsPage_ = nullptr;
    ObjSettingsFontDialog* labelsPage_ = nullptr;
    SettingsColorsDialog* colorsPage_ = nullptr;
    int32_t setDefaults_ = 0;
    SettingsRecord record_;
    uint8_t labelFaceKeep_ = 0, captionFaceKeep_ = 0;
    std::shared_ptr<PrintRecord> savedPrintRecord_;
    bool layoutPresent_ = false;
    std::vector<std::string> tabNames_;
    std::vector<VwDialog*> pages_;
};
