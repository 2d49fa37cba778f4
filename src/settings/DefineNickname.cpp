/*
 * Turns the selected part of a drawing into a nickname and stores it under a name the user types.
 * Cmd_DefineNickname brings the nickname table up to date, has Nickname_FromSelection convert
 * first the atoms and then the bonds through NicknameBuilder, checks the result with a chemical
 * analysis, and asks for the name in NameShortCutDialog. A name has to pass Validate before it
 * reaches the table; after that the labels of the open documents are read again and the table is
 * written. Refusals travel as message numbers, with 0 for success.
 */
#include "settings/DefineNickname.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/Alert.h"
#include "palettes/selection/DrawingSelections.h"
#include "palettes/selection/SelectionKinds.h"
#include "palettes/toolbars/FormulaDrawing.h"
#include "settings/NicknameCommands.h"
#include "settings/Nicknames.h"
#include "text/LabelParser.h"
#include "text/SVText.h"

namespace {

constexpr int16_t kMsgLabelErrors = 651;     // "Sorry, the nickname could not be created because of errors in the labels."
constexpr int16_t kMsgNameInLabel = 652;     // "Sorry, one of the labels in the nickname contains that string."
constexpr int16_t kMsgVariableAttachment = 653;
constexpr int16_t kMsgElementSymbol = 654;   // first button: Override
constexpr int16_t kMsgNameInUse = 655;       // first button: Replace
constexpr int32_t kPossibleErrorDialog = 284;
// Node type stored for every item the builder makes; nodeTypes grows in step with
// definition.items, so one index serves both.
constexpr int32_t kElementNode = 1;

// One dot becomes the stored code 2, more dots become 1, none becomes 0. DotsOf goes back the
// other way and also counts code 3 as two dots.
int8_t RadicalCode(int32_t dots) { return dots == 1 ? 2 : dots > 1 ? 1 : 0; }
int32_t DotsOf(int8_t radical) { return radical == 2 ? 1 : radical == 1 || radical == 3 ? 2 : 0; }

// The hydrogens are kept as that many H atoms in the item's own fragment, whose size is their
// count when the nickname is drawn. A negative count, as an overfilled carbon yields, gives none.
NicknameItem HydrogenCarrier(int32_t element, DPoint at, int32_t hydrogens, int8_t charge, int8_t radical) {
    NicknameItem item;
    item.element = element;
    item.x = at.x;
    item.y = at.y;
    item.charge = charge;
    item.radical = radical;
    LabelAtom hydrogen;
    hydrogen.atomicNumber = 1;
    hydrogen.symbol = "H";
    item.fragment.atoms.assign(static_cast<size_t>(std::max(0, hydrogens)), hydrogen);
    return item;
}

LabelParser* ParserOf(SVAtom* atom) {
    auto* text = dynamic_cast<SVText*>(atom->LabelObject());
    if (!text) return nullptr;
    if (!text->Parser()) atom->Update();
    return dynamic_cast<LabelParser*>(text->Parser());
}

// A label of nothing but blanks counts as none, so such an atom is taken as a plain carbon.
bool HasLabel(const SVAtom* atom) {
    if (!SVAtom::HasLabelText(atom)) return false;
    const std::string& text = atom->Label()->Text();
    return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

// The items of the nickname and, for each taken drawing atom, the item its bonds attach to.
class NicknameBuilder {
public:
    explicit NicknameBuilder(Nickname& out) : out_(out) {}

    // A carbon without a label: its hydrogens from the bonds it has.
    void AddCarbon(SVAtom* atom) {
        int32_t used = 0;
        // Bonds leading out of the selection count as well, and an order below 1 counts as 1. With
        // a double and a single bond, no charge and no radical, 4 - 3 leaves one hydrogen.
        for (SVBond* bond : atom->bonds)
            used += std::max<int32_t>(1, bond->order);
        const int32_t hydrogens = 4 - used - std::abs(atom->charge) - DotsOf(atom->radical);
        Add(atom, HydrogenCarrier(6, atom->position, hydrogens, atom->charge, atom->radical));
    }

    // A label that reads: the atoms and bonds of its expansion where the label is drawn.
    bool AddLabel(SVAtom* atom) {
        LabelParser* parser = ParserOf(atom);
        if (!parser || parser->GetStatus() != 0) return false;
        const LabelFragment& fragment = parser->Fragment();
        if (fragment.atoms.empty()) return false;
        // Fragment indices start at 0 for each label, so base shifts them to their place in the
        // nickname: with 3 items already there, atom 1 of the label is item 4.
        const int16_t base = static_cast<int16_t>(out_.definition.items.size());
        int16_t attachAt = base;
        for (const LabelAtom& expansion : fragment.atoms) {
            if (expansion.atomicNumber < 1 || expansion.atomicNumber > 109) return false;
            const DPoint at{atom->position.y + expansion.y, atom->position.x + expansion.x};
            out_.definition.items.push_back(HydrogenCarrier(expansion.atomicNumber, at, expansion.hydrogens,
                                                            expansion.charge, RadicalCode(expansion.radicals)));
            out_.nodeTypes.push_back(kElementNode);
        }
        for (const LabelBond& bond : fragment.bonds) {
            if (bond.second < 0 || static_cast<size_t>(bond.second) >= fragment.atoms.size()) continue;
            // A negative first index stands for the outside of the label, not for an atom, so this
            // bond yields the attachment item and no link.
            if (bond.first < 0) {
                attachAt = static_cast<int16_t>(base + bond.second); // where the drawn bonds meet it
                continue;
            }
            out_.definition.links.push_back(NicknameLink{
                1, static_cast<int16_t>(base + bond.first), static_cast<int16_t>(base + bond.second), bond.order});
        }
        entryOf_[atom] = attachAt;
        return true;
    }

    // A bond: between two taken atoms a link, from one taken atom outwards an attachment.
    void AddBond(SVBond* bond) {
        // The atoms must have been added before, since one missing from entryOf_ is taken to lie
        // outside the nickname.
        const auto first = entryOf_.find(bond->atom1), second = entryOf_.find(bond->atom2);
        const uint8_t order = static_cast<uint8_t>(std::max<int8_t>(1, bond->order));
        if (first != entryOf_.end() && second != entryOf_.end()) {
            out_.definition.links.push_back(NicknameLink{1, first->second, second->second, order});
            return;
        }
        const auto taken = first != entryOf_.end() ? first : second;
        if (taken == entryOf_.end()) return;
        SVAtom* outside = taken == first ? bond->atom2 : bond->atom1;
        NicknameDefinition& d = out_.definition;
        // Two bonds to the same outside atom, as in a ring closed through it, make one attachment
        // with the item and order of the bond met first.
        const auto known = std::find(outside_.begin(), outside_.end(), outside);
        if (known != outside_.end()) return;
        outside_.push_back(outside);
        if (d.attachmentCount >= 2) return;
        d.attachmentItems[d.attachmentCount] = taken->second;
        d.attachmentOrders[d.attachmentCount] = order;
        ++d.attachmentCount;
    }

private:
    void Add(SVAtom* atom, NicknameItem item) {
        entryOf_[atom] = static_cast<int16_t>(out_.definition.items.size());
        out_.definition.items.push_back(std::move(item));
        out_.nodeTypes.push_back(kElementNode);
    }
    Nickname& out_;
    // Item index at which a taken atom's bonds attach; for a label this may be an item in the
    // middle of its expansion.
    std::map<SVAtom*, int16_t> entryOf_;
    std::vector<SVAtom*> outside_;
};

bool StartsWell(const std::string& name) {
    if (name.empty()) return false;
    const unsigned char c = static_cast<unsigned char>(name[0]);
    return std::isalnum(c) || c == '(';
}

} // namespace

// Returns 0 or the number of the message that explains the refusal; after a refusal out and taken
// may be partly filled and are not to be used. Otherwise taken holds the converted atoms, the
// bonds leading out of the selection, and the selected bonds that touch a converted atom.
int16_t Nickname_FromSelection(SvSelection& selection, Nickname& out, SVObjectSet& taken) {
    out = Nickname{};
    std::vector<SVAtom*> atoms;
    for (SVObject* object : selection.SelectedAtoms()) {
        auto* atom = static_cast<SVAtom*>(object);
        if (atom->nodeType == NodeType::AttachmentPoint) return kMsgVariableAttachment;
        // Connection points are left out as atoms, so a selected bond to one becomes an attachment
        // of the atom at its other end.
        if (atom->nodeType != NodeType::ConnectionPoint) atoms.push_back(atom);
    }
    NicknameBuilder builder(out);
    for (SVAtom* atom : atoms) {
        if (!HasLabel(atom))
            builder.AddCarbon(atom);
        else if (!builder.AddLabel(atom))
            return kMsgLabelErrors;
        taken.insert(atom);
        // Bonds that leave the selection are taken even when not selected, because they mark where
        // the nickname attaches. A bond between two selected atoms has to be selected itself.
        for (SVBond* bond : atom->bonds)
            if (!selection.Contains(bond->OtherAtom(atom))) taken.insert(bond);
    }
    for (SVObject* object : selection.SelectedBonds()) {
        auto* bond = static_cast<SVBond*>(object);
        if (taken.count(bond->atom1) || taken.count(bond->atom2)) taken.insert(bond);
    }
    for (SVObject* object : taken)
        if (auto* bond = dynamic_cast<SVBond*>(object)) builder.AddBond(bond);
    return 0;
}

NameShortCutDialog::NameShortCutDialog(Document* document, std::string formula, std::string styles, std::string& name)
    : VwDialog(kDefineNicknameDialog), document_(document), formula_(std::move(formula)), styles_(std::move(styles)),
      name_(name) {}

void NameShortCutDialog::InitItems() {
    SetItemText(kDefineNicknameNameItem, "");
    EnableItem(kItemOK, false);
    SetFocusItem(kDefineNicknameNameItem);
}

void NameShortCutDialog::EditChanged(int32_t item) {
    if (item == kDefineNicknameNameItem) EnableItem(kItemOK, StartsWell(GetItemText(item)));
}

bool NameShortCutDialog::Refuse() {
    SetFocusItem(kDefineNicknameNameItem);
    return false;
}

bool NameShortCutDialog::Validate(bool) {
    const std::string name = GetItemText(kDefineNicknameNameItem);
    if (!StartsWell(name)) return Refuse();
    if (SvSelection* selection = Document_Selection(document_))
        for (SVObject* object : selection->SelectedAtoms()) {
            auto* atom = static_cast<SVAtom*>(object);
            // A case-sensitive search within the label: the name Me is refused when a selected
            // label reads OMe.
            if (SVAtom::HasLabelText(atom) && atom->Label()->Text().find(name) != std::string::npos) {
                Alert_ShowString(0, kMsgNameInLabel);
                return Refuse();
            }
        }
    char length = 0;
    // Asks only when the symbol covers the whole name; a longer name that merely begins with a
    // symbol passes without a question.
    if (name.size() <= 3 && Elements_FromSymbolString(name, &length, false) > 0 &&
        static_cast<size_t>(length) == name.size() && Alert_ShowString(2, kMsgElementSymbol) != 1)
        return Refuse();
    if (Nicknames_Table().Find(name) && Alert_ShowString(2, kMsgNameInUse) != 1) return Refuse();
    name_ = name;
    Nicknames_ListIndex() = 0;
    return true;
}

void NameShortCutDialog::DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) {
    if (item != kDefineNicknameFormulaItem || !draw) {
        VwDialog::DrawItem(item, draw);
        return;
    }
    FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(draw->hDC, TRANSPARENT);
    SetTextColor(draw->hDC, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ font = SelectObject(draw->hDC, reinterpret_cast<HGDIOBJ>(SendMessageA(Window(), WM_GETFONT, 0, 0)));
    Formula_DrawStyled(draw->hDC, draw->rcItem, formula_, styles_);
    SelectObject(draw->hDC, font);
}

OSErr Cmd_DefineNickname(SvSelection* selection) {
    if (!selection) return noErr;
    SVDrawing* drawing = selection->GetDrawing();
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document) return noErr;
    // Done first so that the check for a name in use and the later replacement work on the current
    // table.
    Nicknames_ReadIfChanged();
    Nickname nickname;
    SVObjectSet taken;
    const int16_t refused = Nickname_FromSelection(*selection, nickname, taken);
    // This refusal is reported here and counts as handled, hence noErr; a label error goes back to
    // the caller as its number.
    if (refused == kMsgVariableAttachment) {
        Alert_ShowString(0, kMsgVariableAttachment);
        return noErr;
    }
    if (refused != 0) return refused;
    // The fragment itself: its atoms and the bonds among them (an attachment bond would bring
    // the outside atom into the formula).
    SVObjectSet inside;
    for (SVObject* object : taken) {
        auto* bond = dynamic_cast<SVBond*>(object);
        if (!bond || (taken.count(bond->atom1) && taken.count(bond->atom2))) inside.insert(object);
    }
    SvSetSelection fragment(drawing, true, inside);
    ChemicalAnalysis analysis(fragment, false);
    if (analysis.ProblemCount() > 0 && analysis.ShowWarnings(kPossibleErrorDialog)) return kMsgLabelErrors;
    Nicknames_CheckWritable();
    std::string formula, styles, name;
    analysis.GetFormula(formula, styles);
    NameShortCutDialog dialog(document, formula, styles, name);
    if (dialog.RunModal(false, 0) != kItemOK || name.empty()) return userCanceledErr;
    nickname.definition.name = name;
    // A name in use gets here only after Replace was chosen, so the old entry makes way for the
    // new one.
    Nicknames_Table().Erase(name);
    if (!Nicknames_Table().Insert(std::move(nickname))) return memFullErr;
    Labels_ReinterpretAll();
    Nicknames_Write();
    return noErr;
}
