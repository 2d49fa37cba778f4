// The preparation of the context popups before they are shown: each routine enables, greys and
// marks the items of its popup for the click drawing's selection, and the popups' commands.
#pragma once

#include <cstdint>
#include <vector>

// The menu ids of the context popups.
namespace ContextPopup {
constexpr int16_t AtomLabelled = 70, AtomPlain = 71, Bond = 72, Caption = 73, CaptionEditing = 74, Curve = 75,
                  Document = 76, Object = 77, Selection = 78, SingleBond = 79, BondPosition = 84,
                  Molecule = 85, CopyAs = 86, Alignment = 87, Table = 100, Bracket = 101, BracketUsage = 102,
                  FlipType = 104, ToolBars = 105;
} // namespace ContextPopup

class Document;
class Menu;
class SVObject;
struct SVCheckEntry;
class SVDrawing;
class SvSelection;

// Marks of the context items: one value check, several values mixed.
void Popup_MarkByCounts(Menu* menu, const int32_t* counts, int32_t count);
// The check mark when one value, the mixed mark when both values occur; greyed with none.
void Popup_MarkFlag(Menu* menu, uint16_t id, bool anyTrue, bool anyFalse);
// Copies an item's enabling or mark from a menu of the menu bar.
void Menu_CopyItemEnable(const Menu* from, uint16_t fromId, Menu* to, uint16_t toId);
void Menu_CopyItemMark(const Menu* from, uint16_t fromId, Menu* to, uint16_t toId);

// Atom popups (labelled and plain) and their commands.
void AtomPopup_PrepareLabelled(SvSelection& selection);
void AtomPopup_Prepare(SvSelection& selection);
void AtomContextCommands_Install();

// Bond popup and its commands.
void BondPopup_Prepare(SvSelection& selection);
void BondContextCommands_Install();

// Selection, group and molecule popups and their commands.
void SelectionPopup_Prepare(SvSelection& selection);
void MoleculePopup_Prepare(Document* document, SvSelection& selection);
void SelectionContextCommands_Install();

// Bracket popup and its commands.
void BracketPopup_Prepare(SVDrawing* drawing, SvSelection& selection);
void BracketContextCommands_Install();

// The popups that mirror the menu bar.
void AlignmentPopup_Prepare(SvSelection& selection);
void CurvePopup_Prepare(SVDrawing* drawing, SvSelection& selection);
void CaptionPopup_Prepare(SvSelection& selection);
void CaptionEditingPopup_Prepare(Document* document);
void ObjectPopup_Prepare();
void DocumentPopup_Prepare(Document* document);
void ToolBarPopup_Prepare();
// Popups whose commands are not offered yet: every item greyed.
void UnofferedPopup_Prepare(Menu* popup);

// The object's label (for an atom), the shown warning entries of the object or its label, and
// the dialog that explains each of them for the selected objects.
SVObject* ContextWarnings_LabelOf(SVObject* object);
std::vector<const SVCheckEntry*> ContextWarnings_EntriesOf(SVObject* object);
void ContextWarnings_Explain(SvSelection* selection);

// "Display Warnings" (and, when a warning shows on the object, "Explain This Warning" and a
// separator) at the top of the popup for one showing, when chemical warnings are shown.
class ContextWarningItems {
public:
    ContextWarningItems(Menu* popup, SVObject* hit);
    ~ContextWarningItems();
    ContextWarningItems(const ContextWarningItems&) = delete;
    ContextWarningItems& operator=(const ContextWarningItems&) = delete;
    uint16_t DisplayId() const { return display_; }

private:
    Menu* popup_;
    uint16_t display_ = 0, explain_ = 0, separator_ = 0;
    bool inserted_ = false;
};
