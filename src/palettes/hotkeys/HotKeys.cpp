// Hot keys over the hovered object: the hot-key file's table, the typed character's meaning for
// the object under the pointer or the selection, and the label a typed value gives an atom.
#include "palettes/hotkeys/HotKeys.h"

#include "analysis/AtomValence.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "editing/tools/BondClicks.h"
#include "editing/tools/MouseDown.h"
#include "text/TextUndoRecords.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/ToolboxShims.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "app/CommandRegistry.h"
#include "app/FrontWindow.h"
#include "app/DocumentBinding.h"
#include "app/DocumentWindows.h"
#include "app/Messages.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "framework/CommandIds.h"

#include <cctype>
#include <memory>
#include <vector>

namespace {

// Turns one typed character into a change of the drawing or of the current tool. Document_HotKey
// brings the shared table up to date, picks the target from the selection or else the hovered
// object, and offers the key to BuiltInKey before ValueOf looks up its value. Atom_ApplyHotKeyText
// then sorts that value into a site change, a tool or a label, and the label path adds hydrogens
// and markup. The document's last hovered object is shared state, so steps that may disturb it
// save it first and put it back.
constexpr int32_t kBeepTicks = 5;
constexpr uint32_t kMaxHotKeyFileSize = 1u << 20; // far beyond any real table
constexpr int32_t kKeyBackspace = 8, kKeyReturn = 13, kKeySpace = 32, kKeyApostrophe = 39, kKeyPeriod = 46,
                  kKeySlash = 47, kKeyEquals = 61, kKeyQuestion = 63, kKeyDelete = 127, kKeyIgnored = 255;
// Bits of the display type that survive a new placement. The codes 8, 9 and 10 added by
// PlacedDoubleType share no bit with this mask, so the sum cannot carry: 0x54 + 10 is 0x5E, which
// still fits an int8_t.
constexpr uint8_t kKeptBondBits = 0x54;
constexpr uint32_t kTypeText = 0x54455854; // 'TEXT'

void Beep() { Sound_SysBeep(kBeepTicks); }

// Closes the hot-key file on every way out of the load.
struct FileCloser {
    VwFileSpec& spec;
    ~FileCloser() { spec.Close(); }
};

// The size is checked before the buffer is allocated: 1,048,576 bytes still pass, one more ends
// with memFullErr. An empty file succeeds with empty text and no read.
OSErr ReadWhole(VwFileSpec& spec, std::string& text) {
    uint32_t size = 0;
    OSErr status = spec.GetSize(size);
    if (status != noErr) return status;
    if (size > kMaxHotKeyFileSize) return Err_FileOperationFailed(spec, kMsgVerbRead, memFullErr);
    text.assign(size, '\0');
    return size ? spec.ReadRaw(text.data(), size) : noErr;
}

// Keys outside 0..254 give the shared empty string, so callers need no range check. The reference
// points into the table, and the next reload replaces the text behind it.
const std::string& EntryOf(int32_t key) {
    static const std::string none;
    return key >= 0 && key < HotKeyEntries::kKeys ? HotKeys_Table().entries.Value(key) : none;
}

bool IsToolKey(int32_t key) { return HotKey_IsToolValue(EntryOf(key)); }

// With no check installed, hydrogen rewriting stays on. A quiet atom loses just the count by
// valence; typing a symbol again still counts its shown hydrogens down.
bool IsQuiet(const SVAtom& atom) {
    const HydrogenRewriteCheck check = Objects_HydrogenRewriteOff();
    return check && check(atom.GetDocument());
}

// The value with the hydrogens its element needs on this atom.
std::string WithHydrogens(SVAtom& atom, const std::string& value, const std::string& lookup) {
    // The prefix match only proposes an element. HotKey_WithHydrogens then wants the whole lookup
    // text to equal the symbol, so "N" can gain hydrogens while "NMe" stays as typed.
    const ElementInfo* element =
        value.empty() ? nullptr : Elements_FindSymbolPrefix(lookup.c_str(), static_cast<unsigned>(lookup.size()));
    if (!element) return value;
    // The charge and valence the drawing's chemistry sees: symbols drawn beside the atom, dative
    // bonds, bonds standing for a ring circle.
    SvSelection* all = atom.GetDrawing() ? Drawing_AllObjects(atom.GetDrawing(), true) : nullptr;
    // Without a drawing there is no charge or valence to compute, so the text is used as typed.
    if (!all) return value;
    const int32_t charge = Atom_SelectionCharge(atom, *all);
    // The state keeps a pointer to this copy, so it must live until HotKey_WithHydrogens returns.
    const std::string label = SVAtom::HasLabelText(&atom) ? atom.Label()->Text() : std::string();
    HotKeyAtomState state;
    // A null text selects the count by valence; a present one may select the countdown. Typing "N"
    // on "NH2" gives "NH", then "N"; the next "N" starts again from the highest usable valence, 3,
    // which with one bond used gives "NH2".
    state.labelText = SVAtom::HasLabelText(&atom) ? &label : nullptr;
    state.usedValence = Atom_UsedValence(atom, *all, element->atomicNumber);
    state.quiet = IsQuiet(atom);
    return HotKey_WithHydrogens(value, lookup, element, element->Valences(charge), state);
}

// --- The label ----------------------------------------------------------------------------------

// The label to type into: the present one restyled to one run (with undo of its text), or a new
// one in label style.
SVAtomLabel* PrepareLabel(SVAtom& atom) {
    if (SVAtom::HasLabelText(&atom)) {
        SVAtomLabel* label = atom.Label();
        // The undo record is posted before the runs and text change, so that it can hold the old
        // state.
        if (auto* text = dynamic_cast<SVText*>(label->Object())) atom.PostUndo(std::make_unique<UndoTitleText>(text));
        std::vector<SVLabelRun> runs = label->Runs();
        if (runs.empty()) runs.push_back(SVLabelRun{});
        // Only the two Formula bits come from the label setting; bold, italic and underline of the
        // first run stay. A run face of 0x21 with a setting of 0x60 becomes 0x61.
        const uint8_t faceBits = static_cast<uint8_t>(atom.GetSetting(SVSettingId::LabelFace).intValue & HotKeyFace::Formula);
        runs.resize(1);
        runs[0].face = static_cast<uint8_t>((runs[0].face & ~HotKeyFace::Formula) | faceBits);
        label->SetRuns(runs);
        return label;
    }
    // An existing label without text is reused rather than created anew. The result can be null,
    // which ApplyLabelText reports as out of memory.
    SVAtomLabel* label = atom.Label() ? atom.Label() : atom.CreateLabel(nullptr);
    if (auto* text = label ? dynamic_cast<SVText*>(label->Object()) : nullptr) Text_MakeLabelOf(text, &atom);
    return label;
}

// Strips the tags from the value and turns them into runs. "CO<sub>2</sub>Me" on a run of face
// 0x60 becomes "CO2Me" with runs at 0 (0x60), 2 (0x20) and 3 (0x60).
void ApplyMarkup(SVAtomLabel& label, std::string& value) {
    if (value.find('<') == std::string::npos) return;
    std::vector<HotKeyRun> runs;
    for (const SVLabelRun& run : label.Runs()) runs.push_back({run.start, run.face});
    HotKey_ApplyMarkup(value, runs);
    std::vector<SVLabelRun> out;
    for (const HotKeyRun& run : runs) out.push_back({run.start, run.face});
    label.SetRuns(out);
}

// The atom's new label text (or none, for an empty lookup text).
OSErr ApplyLabelText(SVAtom& atom, std::string value) {
    Document* document = atom.GetDocument();
    SVDrawing* drawing = atom.GetDrawing();
    // The isotope prefix is set aside for the element search but stays in the label:
    // "<sup>13</sup>C" looks up "C" and, on a carbon with one bond, becomes "<sup>13</sup>CH3". A
    // bare "<sup>13</sup>" leaves an empty lookup text and so takes the label away.
    const std::string lookup = HotKey_LookupText(value);
    value = WithHydrogens(atom, value, lookup);
    atom.RefreshLabel();
    // Erased while the old label is still in place, since the text set below may cover a different
    // area.
    if (drawing && drawing->Port()) atom.Erase(drawing->Port());
    if (lookup.empty()) {
        if (atom.nodeType != NodeType::Vertex) {
            ++Objects_DependentUpdateSuspension();
            atom.SetNodeType(NodeType::Vertex);
            --Objects_DependentUpdateSuspension();
        }
    } else {
        // Preparing the label may change the hovered object; it is put back afterwards so that the
        // next key finds the same target.
        SVObject* hovered = document ? document->LastHoverObject() : nullptr;
        if (atom.nodeType != NodeType::LabelAuto) {
            atom.PostUndo(std::make_unique<UndoChangeAtomType>(&atom, atom.nodeType));
            if (document) document->SetUndoCode(kUndoCodeTyping);
        }
        SVAtomLabel* label = PrepareLabel(atom);
        if (document) document->SetLastHoverObject(hovered);
        if (!label) return Err_PendingStatus(memFullErr);
        // Markup goes first because it removes the tags from the value; the text set next and the
        // length used to clamp the bond ends must both be free of them.
        ApplyMarkup(*label, value);
        label->SetText(value);
        atom.ClampBondEnds(static_cast<int32_t>(value.size()));
    }
    atom.Invalidate();
    atom.RefreshLabel();
    if (document) document->AddToNewSelection(&atom);
    // An atom with neither label nor bonds would leave nothing to see, so clearing the label of a
    // lone atom deletes it. Callers must not assume the atom is still in its drawing afterwards.
    if (atom.nodeType == NodeType::Vertex && atom.bonds.empty()) atom.Delete();
    return noErr;
}

Document* FrontDocument() {
    VwPort* front = Doc_GetFrontWindow();
    return front ? Document_FindByWindow(front) : nullptr;
}

// --- The keys -------------------------------------------------------------------------------------

// Return over an atom: its label is opened for editing.
OSErr EditLabel(Document* document, SVAtom* atom) {
    document->UnselectAllQuietly();
    // A null rectangle marks the whole client area for repainting, and FALSE leaves the background
    // unerased.
    if (document->Port() && document->Port()->window) ::InvalidateRect(document->Port()->window, nullptr, FALSE);
    SVAtomLabel* label = atom->Label() ? atom->Label() : atom->CreateLabel(nullptr);
    auto* text = label ? dynamic_cast<SVText*>(label->Object()) : nullptr;
    if (!text) return Err_PendingStatus(memFullErr);
    Text_BeginEdit(text);
    return noErr;
}

// The numbering service is optional; without it the key beeps and reports no error.
OSErr NumberAtoms(SvSelection& selection) {
    if (!HotKeys_Services().numberAtoms) {
        Beep();
        return noErr;
    }
    HotKeys_Services().numberAtoms(selection);
    if (SVDrawing* drawing = selection.FirstObjectDrawing())
        if (Document* document = drawing->GetDocument()) document->RedrawSelection(true);
    return noErr;
}

// A property command that is not there (yet) is a key without a meaning: a beep, not an error.
bool PropertyCommandMissing(CommandId id) {
    if (CommandHandler_IsRegistered(id)) return false;
    Beep();
    return true;
}

// A selection wins over the hovered object, and atoms win over bonds within it; one with neither
// gives kHotKeyNoSelection. With an empty selection the caller must supply an atom or a bond, as
// BuiltInKey does.
OSErr PropertiesOf(Document* document, SvSelection* selection, SVAtom* atom, SVBond* bond) {
    if (!selection->GetMemberSet().empty()) {
        const CommandId id = !selection->SelectedAtoms().empty()   ? kCmdAtomProperties
                             : !selection->SelectedBonds().empty() ? kCmdBondProperties
                                                                   : 0;
        if (id == 0) return kHotKeyNoSelection;
        return PropertyCommandMissing(id) ? noErr : CommandHandler_Dispatch(id, document);
    }
    const CommandId id = atom ? kCmdAtomProperties : kCmdBondProperties;
    if (PropertyCommandMissing(id)) return noErr;
    SVObject* hovered = document->LastHoverObject();
    // The selection over the one object lives as long as the command: kept until the next key,
    // it could outlive its object (deleted, or its document closed).
    SvSpecificObject target(atom ? static_cast<SVObject*>(atom) : bond);
    const OSErr status = CommandHandler_DispatchForObject(id, &target);
    document->SetLastHoverObject(hovered);
    return status;
}

// The display type of a double bond with its second line placed by "C", "L" or "R".
int8_t PlacedDoubleType(const SVBond& bond, int32_t key) {
    int32_t type = bond.displayType & kKeptBondBits;
    if (key == 'C') return static_cast<int8_t>(type + 10);
    const DPoint& a = bond.atom1->position;
    const DPoint& b = bond.atom2->position;
    // Makes the code depend on the bond's direction. From (0,0) to (10,0) the test is 0 > 10, so
    // "L" adds 8; with the atoms swapped it is 0 > -10, so "L" adds 9. Both end atoms must exist,
    // which BondKey checks.
    const bool steep = a.y - b.y > b.x - a.x;
    if (key == 'L') type += steep ? 9 : 8;
    else type += steep ? 8 : 9;
    return static_cast<int8_t>(type);
}

void BondKey(SVBond* bond, int32_t key) {
    // std::toupper is defined just for unsigned char values and EOF, so other keys become -1 and
    // end in the beep.
    const int32_t upper = key >= 0 && key < 256 ? std::toupper(key) : -1;
    if (upper == '1') {
        bond->SetTypeAndOrder(1, 1);
    } else if (upper >= '2' && upper <= '4') {
        bond->SetTypeAndOrder(0, static_cast<int8_t>(upper - '0'));
    } else if ((upper == 'C' || upper == 'L' || upper == 'R') && bond->order == 2 && bond->atom1 && bond->atom2) {
        bond->SetTypeAndOrder(PlacedDoubleType(*bond, upper), 2);
    } else if (upper == 'F') {
        Tool_RaiseBond(bond);
    } else {
        Beep();
    }
}

// Every selected atom, or the atom under the pointer, becomes an attachment point; false when
// neither is there.
bool MakeAttachmentPoints(Document* document, SvSelection* selection, SVAtom* atom, SVObject* hovered) {
    // Selected atoms take precedence over the hovered one. When this returns false, the period
    // goes on to its value in the table.
    const SVObjectSet& atoms = selection->SelectedAtoms();
    if (!atoms.empty()) {
        for (SVObject* object : atoms) static_cast<SVAtom*>(object)->SetNodeType(NodeType::ConnectionPoint);
        return true;
    }
    if (!atom) return false;
    atom->SetNodeType(NodeType::ConnectionPoint);
    document->SetLastHoverObject(hovered);
    return true;
}

// The value a key stands for; false (after a beep, or a cancelled nickname) when it has none.
bool ValueOf(int32_t key, std::string& value) {
    // These keys mean "no label" whatever the file binds to them, unless it binds a tool:
    // Document_HotKey then applies the table entry instead of this empty value.
    if (key == kKeyBackspace || key == kKeySpace || key == kKeyDelete) {
        value.clear();
        return true;
    }
    if (key == kKeyEquals && !IsToolKey(key)) {
        if (!HotKeys_Services().chooseNickname) {
            Beep();
            return false;
        }
        // A cancelled choice changes nothing (an empty value would take the label away).
        return HotKeys_Services().chooseNickname(value) && !value.empty();
    }
    if (key == kKeyIgnored || EntryOf(key).empty()) {
        Beep();
        return false;
    }
    value = EntryOf(key);
    return true;
}

OSErr ApplyToSelection(Document* document, SvSelection* selection, const std::string& value) {
    bool applied = false;
    // Works on a copy, because applying a value can delete an atom and so change the selection
    // being walked.
    const std::vector<SVObject*> atoms(selection->SelectedAtoms().begin(), selection->SelectedAtoms().end());
    for (SVObject* object : atoms) {
        auto* atom = static_cast<SVAtom*>(object);
        // An empty value would otherwise reach ApplyLabelText and delete an unlabelled atom that
        // has no bonds.
        if (value.empty() && !SVAtom::HasLabelText(atom)) continue;
        const OSErr status = Atom_ApplyHotKeyText(atom, value);
        // Stops at the first failure; atoms already handled keep their new labels.
        if (status != noErr) return status;
        applied = true;
    }
    if (!applied) Beep();
    else document->MarkDrawingsLayoutStale();
    return noErr;
}

OSErr ApplyToAtom(Document* document, SVAtom* atom, const std::string& value) {
    if (!atom || (value.empty() && !SVAtom::HasLabelText(atom))) {
        Beep();
        return noErr;
    }
    // Earlier pending undo is committed before this key posts its own records.
    if (document->PendingUndo()) document->CommitPendingUndo();
    // Read beforehand because applying the value may delete the atom; the drawing is then asked
    // whether it still contains it before the atom is touched.
    SVDrawing* drawing = atom->GetDrawing();
    const OSErr status = Atom_ApplyHotKeyText(atom, value);
    if (status != noErr) return status;
    if (Objects_DependentUpdateSuspension() == 0 && drawing && drawing->Contains(atom) && drawing->Port()) {
        atom->RefreshLabel();
        Objects_QueueRedraw(atom, drawing->Port());
    }
    return noErr;
}

// The keys with a meaning of their own for the hovered object or the selection (steps before
// the table's values); true when the key was taken, with its status.
bool BuiltInKey(Document* document, SvSelection* selection, int32_t key, SVObject* hovered, SVAtom* atom,
                SVBond* bond, OSErr& status) {
    status = noErr;
    const bool empty = selection->GetMemberSet().empty();
    if (key == kKeyApostrophe) {
        if (!empty) {
            status = NumberAtoms(*selection);
            return true;
        }
        if (atom) {
            SvSpecificObject target(atom);
            status = NumberAtoms(target);
            return true;
        }
    }
    if (key == kKeySlash || key == kKeyQuestion) {
        if (!empty || atom || bond) {
            status = PropertiesOf(document, selection, atom, bond);
            return true;
        }
    }
    // Over a bond, with no atoms selected, the remaining keys end here: BondKey handles or beeps
    // at them, and the table's values are not consulted.
    if (bond && !atom && selection->SelectedAtoms().empty()) {
        BondKey(bond, key);
        return true;
    }
    if (key == kKeyPeriod) return MakeAttachmentPoints(document, selection, atom, hovered);
    return false;
}

} // namespace

HotKeyTable& HotKeys_Table() {
    static HotKeyTable table;
    return table;
}

OSErr HotKeyTable_Load() {
    // Kept between calls, so the path is built once; each load still opens the file to compare its
    // time.
    static VwFileSpec spec;
    if (spec.GetFileName().empty()) {
        std::string name;
        Rsrc_GetString(name, kHotKeyFileNameId);
        spec.SetPath(Prefs_ItemsFolder() + name);
        spec.SetTypeCode(kTypeText);
    }
    OSErr status = spec.Open();
    if (status == fnfErr || status == dirNFErr) return kHotKeyFileMissing;
    if (status != noErr) return status;
    FileCloser closer{spec};
    uint64_t time = 0;
    status = spec.GetModificationTime(time);
    if (status != noErr) return status;
    HotKeyTable& table = HotKeys_Table();
    // Only a later modification time causes a reread. A table read at time 100 stays in use when
    // the file is replaced by one dated 90.
    if (table.loaded && time <= table.fileTime) return noErr;
    std::string text;
    status = ReadWhole(spec, text);
    // A failed read leaves the previous entries and time untouched, so the next key tries again.
    if (status != noErr) return status;
    HotKeyEntries_Parse(text, table.entries);
    table.fileTime = time;
    table.loaded = true;
    return noErr;
}

OSErr Atom_ApplyHotKeyText(SVAtom* atom, const std::string& value) {
    const HotKeySiteChange site = HotKey_SiteValue(value);
    if (site.kind != 0) {
        // The second argument is the inverse of raise: "FREE_SITE+" passes false and kind 1.
        if (atom) Tool_ChangeFreeSites(*atom, !site.raise, site.kind);
        return noErr;
    }
    // Tools apply to the front document and need no atom, which is why Document_HotKey passes null
    // for them.
    if (HotKey_IsToolValue(value)) {
        if (Document* front = FrontDocument()) {
            const ToolNameRow* row = Tools_FindHotKeyName(value.c_str());
            if (!row) Beep();
            else Document_SetTool(front, row->type, row->subtype);
            return noErr;
        }
        if (!atom) return noErr;
    }
    return atom ? ApplyLabelText(*atom, value) : noErr;
}

OSErr Document_HotKey(Document* document, int32_t key) {
    if (!document) return noErr;
    Document_EndTextEditing(document);
    const OSErr loaded = HotKeyTable_Load();
    if (loaded != noErr) return loaded;
    SvSelection* selection = Document_Selection(document);
    if (!selection) return noErr;
    SVObject* hovered = document->LastHoverObject();
    SVAtom* atom = hovered && hovered->Kind() == SVObjectKind::Atom ? static_cast<SVAtom*>(hovered) : nullptr;
    SVBond* bond = hovered && hovered->Kind() == SVObjectKind::Bond ? static_cast<SVBond*>(hovered) : nullptr;
    const bool empty = selection->GetMemberSet().empty();
    // With nothing hovered or selected, only a key bound to a tool still has something to do.
    if (!hovered && empty && !IsToolKey(key)) {
        Beep();
        return noErr;
    }
    if (!empty) {
        const SVObjectSet& atoms = selection->SelectedAtoms();
        // The selection replaces the hovered atom as target, and just a single selected atom
        // counts as one here; larger selections go through ApplyToSelection.
        atom = atoms.size() == 1 ? static_cast<SVAtom*>(*atoms.begin()) : nullptr;
    } else if ((key == kKeyDelete || key == kKeyBackspace) && hovered && !(atom && SVAtom::HasLabelText(atom))) {
        // Deletes the object itself unless it is an atom with label text. Such an atom first loses
        // its label through the empty value, so a second Delete is needed to remove it. The view
        // is invalidated while the object still exists.
        hovered->InvalidateView();
        hovered->Delete();
        return noErr;
    }
    // Attachment points take no labels, so they count as no atom from here on. This comes after
    // the deletion above, which still applies to them.
    if (atom && atom->nodeType == NodeType::ConnectionPoint) atom = nullptr;
    if (empty || atom) {
        if (atom && key == kKeyReturn) return EditLabel(document, atom);
        if (!atom && !bond && !IsToolKey(key)) {
            Beep();
            return noErr;
        }
    }
    OSErr status = noErr;
    if (BuiltInKey(document, selection, key, hovered, atom, bond, status)) return status;

    std::string value;
    // A false result has already beeped or was a cancelled choice, so there is no status to show.
    if (!ValueOf(key, value)) return noErr;
    // Emptied before the value is applied, because ApplyLabelText adds each changed atom to the
    // new selection.
    document->ClearNewSelection();
    if (IsToolKey(key)) {
        status = Atom_ApplyHotKeyText(nullptr, EntryOf(key));
        if (status != noErr) return status;
    } else if (!empty) {
        status = ApplyToSelection(document, selection, value);
    } else {
        status = ApplyToAtom(document, atom, value);
    }
    if (status != noErr) return status;
    Objects_FlushPendingRedraws(document->Port());
    // Set last, since ApplyLabelText may have set the typing code on the way.
    if (key == kKeyEquals && !value.empty() && !IsToolKey(key)) document->SetUndoCode(kUndoCodeNickname);
    return noErr;
}

void HotKeys_Install() { DocWindow_HotKeyHandler() = Document_HotKey; }
