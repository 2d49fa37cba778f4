#include "analysis/DefineNickname.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/LabelMap.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/Alert.h"
#include "app/CommandRegistry.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "text/FormulaDrawing.h"
#include "settings/NicknameCommands.h"
#include "settings/Nicknames.h"

namespace {

constexpr int16_t kMsgLabelErrors = 651;     // "Sorry, the nickname could not be created because of errors in the labels."
constexpr int16_t kMsgNameInLabel = 652;     // "Sorry, one of the labels in the nickname contains that string."
constexpr int16_t kMsgVariableAttachment = 653;
constexpr int16_t kMsgNoAttachment = 9851;
constexpr int16_t kMsgElementSymbol = 654;   // first button: Override
constexpr int16_t kMsgNameInUse = 655;       // first button: Replace
constexpr int32_t kPossibleErrorDialog = 284;
constexpr int32_t kElementNode = 1;

int8_t RadicalCode(int32_t dots) { return dots == 1 ? 2 : dots > 1 ? 1 : 0; }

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

bool HasLabel(const SVAtom* atom) {
    if (!SVAtom::HasLabelText(atom)) return false;
    const std::string& text = atom->Label()->Text();
    return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

bool IsDelocalised(const LabelMapBond& bond) {
    return bond.order == 2 && (bond.display & 0x44) != 0;
}

// A carbon without a label: as many hydrogens as its bonds leave. A delocalised bond uses one
// valence, and a pair of them half a bond more (one bond more for a single one), as the analysis
// counts them.
int32_t CarbonHydrogens(const SVLabelMap& map, int32_t index) {
    int32_t used = 0, delocalised = 0;
    for (const LabelMapBond& bond : map.bonds) {
        if (bond.first != index && bond.second != index) continue;
        if (IsDelocalised(bond)) {
            ++used;
            ++delocalised;
        } else {
            used += std::max<int32_t>(1, bond.order);
        }
    }
    if (used < 4) used += delocalised / 2 + (delocalised == 1 ? 1 : 0);
    const LabelMapAtom& entry = map.atoms[size_t(index)];
    return 4 - used - std::abs(entry.charge) - entry.radical;
}

// The nickname's items and links from the label map of the taken objects: every entry an item
// (a label that reads stands as the atoms of its expansion), every bond between two entries a
// link, and the bonds out to atoms outside the selection, one for each outside atom, the
// attachment points. A label that does not read as one group of known elements refuses.
bool BuildFromMap(const SVLabelMap& map, Nickname& out) {
    NicknameDefinition& d = out.definition;
    for (size_t i = 0; i < map.atoms.size(); ++i) {
        const LabelMapAtom& entry = map.atoms[i];
        const auto drawn = map.atomOfEntry.find(int32_t(i));
        const SVAtom* atom = drawn == map.atomOfEntry.end() ? nullptr : drawn->second;
        if (entry.element < 1 || entry.element > 109) return false;
        const bool plainCarbon = atom && !HasLabel(atom);
        const int32_t hydrogens = plainCarbon ? CarbonHydrogens(map, int32_t(i)) : std::max<int16_t>(entry.hydrogens, 0);
        d.items.push_back(HydrogenCarrier(entry.element, entry.position, hydrogens,
                                          static_cast<int8_t>(std::clamp<int16_t>(entry.charge, -127, 127)),
                                          RadicalCode(entry.radical)));
        out.nodeTypes.push_back(kElementNode);
    }
    std::set<int32_t> outside;
    for (const LabelMapBond& bond : map.bonds) {
        const uint8_t order = std::max<uint8_t>(1, bond.order);
        if (bond.first >= 0 && bond.second >= 0) {
            d.links.push_back(NicknameLink{bond.display, bond.first, bond.second, order});
            continue;
        }
        const int16_t taken = bond.first >= 0 ? bond.first : bond.second;
        if (taken < 0 || !outside.insert(bond.first >= 0 ? bond.second : bond.first).second) continue;
        if (d.attachmentCount >= 2) continue;
        d.attachmentItems[d.attachmentCount] = taken;
        d.attachmentOrders[d.attachmentCount] = order;
        ++d.attachmentCount;
    }
    return true;
}

bool StartsWell(const std::string& name) {
    if (name.empty()) return false;
    const unsigned char c = static_cast<unsigned char>(name[0]);
    return std::isalnum(c) || c == '(';
}

} // namespace

int16_t Nickname_FromSelection(SvSelection& selection, Nickname& out, SVObjectSet& taken) {
    out = Nickname{};
    std::vector<SVAtom*> atoms;
    for (SVObject* object : selection.SelectedAtoms()) {
        auto* atom = static_cast<SVAtom*>(object);
        if (atom->nodeType == NodeType::AttachmentPoint) return kMsgVariableAttachment;
        if (atom->nodeType != NodeType::ConnectionPoint) atoms.push_back(atom);
    }
    for (SVAtom* atom : atoms) {
        taken.insert(atom);
        for (SVBond* bond : atom->bonds)
            if (!selection.Contains(bond->OtherAtom(atom))) taken.insert(bond);
    }
    for (SVObject* object : selection.SelectedBonds()) {
        auto* bond = static_cast<SVBond*>(object);
        if (taken.count(bond->atom1) || taken.count(bond->atom2)) taken.insert(bond);
    }
    SVDrawing* drawing = selection.GetDrawing();
    if (!drawing) return 0;
    SvSetSelection fragment(drawing, true, taken);
    const SVLabelMap map(fragment, LabelMapOption::ExpandAll | LabelMapOption::DelocalisedBonds);
    return BuildFromMap(map, out) ? 0 : kMsgLabelErrors;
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
            if (SVAtom::HasLabelText(atom) && atom->Label()->Text().find(name) != std::string::npos) {
                Alert_ShowString(0, kMsgNameInLabel);
                return Refuse();
            }
        }
    char length = 0;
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
    Nicknames_ReadIfChanged();
    Nickname nickname;
    SVObjectSet taken;
    const int16_t refused = Nickname_FromSelection(*selection, nickname, taken);
    if (refused == kMsgVariableAttachment) {
        Alert_ShowString(0, kMsgVariableAttachment);
        return noErr;
    }
    if (refused != 0) return refused;
    // A group with no bond to the rest of the structure could be written, but every reader takes
    // such a record for a damaged file and loses the nicknames after it: it is refused here.
    if (nickname.definition.attachmentCount == 0) {
        Alert_ShowString(0, kMsgNoAttachment);
        return noErr;
    }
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
    Nicknames_Table().Erase(name);
    if (!Nicknames_Table().Insert(std::move(nickname))) return memFullErr;
    Labels_ReinterpretAll();
    Nicknames_Write();
    return noErr;
}

void DefineNickname_Install() {
    if (!CommandHandler_IsRegistered(kCmdDefineNickname))
        (new OSErrCommandHandlerWhichobj(kCmdDefineNickname, Cmd_DefineNickname))->SetOwned(true);
}
