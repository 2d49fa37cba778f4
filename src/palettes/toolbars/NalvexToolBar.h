// The Chemical Properties palette: twelve rows of a check box and an estimated value of the
// structure the user works on (the selection, or the whole current drawing), kept up to date on
// each idle pass, with "Report" (the full property report) and "Paste" (the chosen values as a
// caption). It belongs to a palette collection, which makes it only while the property request
// interface is bound; menu command 88 shows and hides it.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/PropertyPalette.h"
#include "analysis/portable/PropertyRows.h"
#include "palettes/toolbars/AppDialog.h"

class SvSelection;

constexpr int32_t kDialogChemicalProperties = 12190;
constexpr int32_t kItemPropertyReport = 1;
constexpr int32_t kItemPropertyPaste = 2;

class NalvexToolBar : public AppDialog {
public:
    explicit NalvexToolBar(ToolBarCollection* collection);
    ~NalvexToolBar() override;

    // The idle hook: evaluates the structure when it changed, or clears the rows once when no
    // structure qualifies.
    void UpdateValues();
    // Writes the report of the structure last evaluated and shows it.
    void ShowReport();
    // Pastes the checked rows that have values as a caption.
    void PasteValues();
    const std::string& EvaluatedMolfile() const { return molfile_; }

    void Show(bool show) override;
    void OnIdle() override;
    void InitItems() override;
    void ItemChanged(int32_t item) override;

private:
    // The set the update evaluates, none when there is no document or drawing.
    SvSelection* EvaluatedSet();
    void Evaluate(SvSelection& set, const std::string& molfile, PropertyRowTexts& rows);
    void UpdateValuesOfEach(SvSelection& set);
    void WriteRows(const PropertyRowTexts& rows);
    void UpdateButtons();
    void HideClogPRows();
    void ReadChoices();

    std::string molfile_;
    bool each_ = false; // the values shown are those of several structures, one by one
    bool valuesShown_ = false;
    int32_t decimals_ = 2;
};
