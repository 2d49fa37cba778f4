#include "text/LabelParser.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "core/kvIsotopes.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/ResourceStrings.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "text/SVText.h"
#include "text/portable/NicknameGroups.h"
#include "text/portable/NumberText.h"

// --- LabelParser ------------------------------------------------------------------------------

namespace {
// The string list of the status messages and its length (the later entries are the structure
// check's warnings).
constexpr int16_t kStatusMessageList = 31;
constexpr int32_t kStatusMessages = 13;
} // namespace

int32_t LabelParser::GetStatus() {
    Parse();
    return status_;
}

void LabelParser::CollectSymbols(SVObjectSet&, bool) {}

void LabelParser::Transform(const VwTransform& transform) {
    for (LabelAtom& atom : Fragment().atoms) {
        DPoint out;
        Transform_MapPoint(transform, out, DPoint{atom.y, atom.x});
        atom.x = out.x;
        atom.y = out.y;
    }
}

void LabelParser::Flip(bool vertical, double axis, bool reflect) {
    for (LabelAtom& atom : Fragment().atoms) {
        if (vertical)
            atom.y = axis - atom.y;
        else
            atom.x = axis - atom.x;
    }
    if (!reflect) return;
    for (LabelBond& bond : Fragment().bonds) {
        if (bond.order != 1) continue;
        switch (bond.kind) {
        case 2:
            bond.kind = 10;
            break;
        case 10:
            bond.kind = 2;
            break;
        case 11:
            bond.kind = 2;
            break;
        case 3:
            bond.kind = 6;
            break;
        case 6:
            bond.kind = 3;
            break;
        case 4:
            bond.kind = 7;
            break;
        case 7:
            bond.kind = 4;
            break;
        case 5:
            bond.kind = 8;
            break;
        case 8:
            bond.kind = 5;
            break;
        default:
            break;
        }
    }
}

bool LabelParser::ParseFormula(std::vector<std::pair<LabelAtom, double>>& list) {
    list.clear();
    return false;
}

void LabelParser::StatusMessage(std::string& out) {
    int32_t status = GetStatus();
    if (status < 1 || status > kStatusMessages) status = 5;
    Rsrc_GetIndString(out, kStatusMessageList, static_cast<int16_t>(status));
    if (out.empty()) out = Label_StatusMessageText(status); // the same texts, built in
}

int32_t LabelParser::HydrogenFix(LabelAtom&, int32_t& hydrogens) {
    hydrogens = 0;
    return -1;
}

void LabelParser::HydrogenQuery(int32_t& position, int32_t& needed) {
    LabelAtom token;
    needed = 0;
    GetStatus();
    position = HydrogenFix(token, needed);
}

void LabelParser::GroupValues(int32_t& element, int32_t& charge, int32_t& shown) {
    LabelAtom token;
    int32_t needed = 0;
    GetStatus();
    HydrogenFix(token, needed);
    element = token.atomicNumber;
    charge = token.charge;
    shown = token.hydrogens;
}

// --- LabelParserDerived -------------------------------------------------------------------------

LabelDrawingLookups& Label_DrawingLookups() {
    static LabelDrawingLookups lookups;
    return lookups;
}

// The label text, its atom and the atom's bonds as the parser reads them.
class LabelParserDerived::TextSource : public LabelSource {
public:
    TextSource(SVText* text, SVAtom* atom, SvSelection* selection)
        : text_(text), atom_(atom), selection_(selection) {}

    std::string Characters() const override { return text_ ? text_->Characters() : std::string(); }
    std::vector<TextStyleRun> Runs() const override {
        return text_ ? text_->StyleRuns() : std::vector<TextStyleRun>{};
    }
    int32_t LineStartCount() const override {
        return text_ ? static_cast<int32_t>(text_->LineStarts().size()) : 0;
    }
    bool HasAtom() const override { return atom_ != nullptr; }
    int32_t AtomType() const override { return atom_ ? atom_->nodeType : 15; }
    bool JustifiedRight() const override {
        return text_ && static_cast<int8_t>(text_->JustificationSetting()) == -1;
    }
    bool HasContractedParser() const override {
        SVAtomLabel* label = atom_ ? atom_->Label() : nullptr;
        return label && dynamic_cast<LabelParserContracted*>(label->Parser()) != nullptr;
    }
    std::vector<LabelBondInfo> Bonds() const override {
        std::vector<LabelBondInfo> out;
        if (!atom_) return out;
        for (SVBond* bond : atom_->bonds) {
            if (!bond) continue;
            LabelBondInfo info;
            info.order = bond->order;
            info.type = static_cast<uint8_t>(bond->displayType);
            info.atomIsFirst = bond->atom1 == atom_;
            info.delocalised = Label_DrawingLookups().delocalised && Label_DrawingLookups().delocalised(*bond);
            info.key = info.atomIsFirst ? bond->labelIndex1 : bond->labelIndex2;
            if (info.key < 0) info.key = CharacterAt(info.atomIsFirst ? bond->end1 : bond->end2);
            out.push_back(info);
        }
        return out;
    }
    // The symbols beside the atom (or caption), keyed by the character under each one's anchor,
    // moved back over spaces.
    std::vector<LabelCharProperty> CharProperties() const override {
        std::vector<LabelCharProperty> out;
        auto lookup = Label_DrawingLookups().symbols;
        if (!lookup || !text_) return out;
        std::vector<LabelDrawnSymbol> symbols;
        lookup(atom_ ? static_cast<SVObject*>(atom_) : static_cast<SVObject*>(text_), symbols);
        if (symbols.empty()) return out;
        text_->Recompute();
        const std::string& characters = text_->Characters();
        for (const LabelDrawnSymbol& symbol : symbols) {
            int32_t key = text_->PartAt(symbol.position);
            while (key >= 0 && size_t(key) < characters.size() && characters[size_t(key)] == ' ')
                --key;
            out.push_back(LabelCharProperty{key, symbol.tag, symbol.value});
        }
        return out;
    }
    void Origin(double& x, double& y) const override {
        if (atom_) {
            x = atom_->position.x;
            y = atom_->position.y;
        } else if (text_) {
            x = text_->Position().x;
            y = text_->Position().y;
        } else {
            x = y = 0.0;
        }
    }
    bool SingleBondPartner(int32_t& element) const override {
        element = 0;
        if (!atom_ || atom_->bonds.size() != 1 || !atom_->bonds[0] || atom_->bonds[0]->order != 1)
            return false;
        const SVAtom* other = atom_->bonds[0]->OtherAtom(atom_);
        SVAtomLabel* label = other ? other->Label() : nullptr;
        if (!label) return true;
        const std::string& text = label->Text();
        char length = 0;
        const int z = Elements_LookupSymbol(text.data(), static_cast<int>(text.size()), &length, false);
        if (z != 0 && static_cast<size_t>(length) == text.size()) element = z;
        return true;
    }
    // The drawing's alternative group whose name is the longest that begins the text.
    LabelAltGroupMatch AltGroupAt(const char* text, int32_t length) const override {
        LabelAltGroupMatch match;
        SvSelection* objects = selection_;
        if (!objects && text_ && text_->GetDrawing())
            objects = Drawing_AllObjects(text_->GetDrawing(), false);
        auto nameOf = Selection_Services().alternativeGroup;
        if (!objects || !nameOf || length <= 0) return match;
        SVObject* group = objects->AlternativeGroupPrefix(std::string(text, size_t(length)));
        std::string name;
        if (!group || !nameOf(group, name) || name.empty()) return match;
        match.length = static_cast<int32_t>(name.size());
        match.group = group;
        match.name = name;
        return match;
    }
    char DecimalSeparator() const override { return NumberText_Environment().separators.decimal; }
    const NicknameTable* Nicknames() const override { return Labels_NicknameTable(); }
    const GenericNicknameList* GenericNicknames() const override { return &Labels_GenericNicknames(); }

private:
    // The label character whose box holds the point, -1 when none.
    int32_t CharacterAt(const DPoint& point) const {
        if (!text_) return -1;
        const int32_t n = static_cast<int32_t>(text_->Characters().size());
        for (int32_t i = 0; i < n; ++i) {
            const DRect box = text_->CharBox(i);
            if (point.y >= box.top && point.y <= box.bottom && point.x >= box.left && point.x <= box.right)
                return i;
        }
        return -1;
    }

    SVText* text_;
    SVAtom* atom_;
    SvSelection* selection_;
};

LabelParserDerived::LabelParserDerived(SVText* text, SVAtom* atom, SvSelection* selection, bool option)
    : source_(std::make_unique<TextSource>(text, atom, selection)), option_(option) {
    core_ = std::make_unique<LabelParserCore>(*source_);
}

LabelParserDerived::~LabelParserDerived() = default;

int32_t LabelParserDerived::Classify() {
    try {
        return core_->Classify();
    } catch (int16_t) {
        return LabelKind::Unspecified;
    }
}

LabelFragment& LabelParserDerived::Fragment() {
    core_->Parse();
    return core_->Fragment();
}

void LabelParserDerived::Reparse() {
    core_ = std::make_unique<LabelParserCore>(*source_);
}

int32_t LabelParserDerived::HydrogenFix(LabelAtom& token, int32_t& hydrogens) {
    core_->Parse();
    return core_->HydrogenFixPosition(token, hydrogens);
}

// --- LabelParserContracted -------------------------------------------------------------------------

LabelParserContracted::LabelParserContracted(std::vector<SVObject*> objects, const LabelFragment& fragment,
                                             const std::map<SVAtom*, SVBond*>* attachments, int32_t status) {
    fragment_ = fragment;
    status_ = status;
    if (attachments) attachments_ = *attachments;
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    for (SVObject* object : objects)
        if (object) objects_.emplace_back(object);
}

LabelParserContracted::~LabelParserContracted() = default;

void LabelParserContracted::Transform(const VwTransform& transform) {
    for (const auto& object : objects_)
        object->Transform(transform);
    LabelParser::Transform(transform);
}

void LabelParserContracted::Flip(bool vertical, double axis, bool reflect) {
    VwTransform mirror;
    if (vertical) {
        mirror.d = -1.0;
        mirror.ty = axis;
    } else {
        mirror.a = -1.0;
        mirror.tx = axis;
    }
    for (const auto& object : objects_) {
        object->Transform(mirror);
        if (reflect) object->OnFlip(!vertical);
    }
    LabelParser::Flip(vertical, axis, reflect);
}

void LabelParserContracted::GetObjects(SVObjectSet& out) const {
    out.clear();
    for (const auto& object : objects_)
        out.insert(object.get());
}

std::vector<SVObject*> LabelParserContracted::SetObjects(const SVObjectSet& objects) {
    std::vector<SVObject*> released;
    for (auto& object : objects_)
        if (!objects.count(object.get()))
            released.push_back(object.release());
        else
            object.release();
    objects_.clear();
    for (SVObject* object : objects)
        if (object) objects_.emplace_back(object);
    return released;
}

// --- Contracted labels read from documents ---------------------------------------------------

namespace {

constexpr size_t kFragmentIndexLimit = 32767; // fragment atom and bond indices are 16-bit

// The fragment of a label over its hidden atoms and bonds. A hidden atom with a label adds its
// label's expansion (an unreadable label adds one atom that shows the text); an unlabelled one
// is a carbon with the hydrogens its bonds leave. False when the indices run out.
bool BuildHiddenFragment(const std::vector<SVObject*>& objects, LabelFragment& fragment,
                         const std::map<const SVAtom*, HiddenAtomMarks>* marks = nullptr) {
    std::map<const SVAtom*, HiddenAtomMarks> found;
    if (!marks && Label_DrawingLookups().hiddenMarks) {
        Label_DrawingLookups().hiddenMarks(objects, found);
        marks = &found;
    }
    std::map<const SVAtom*, std::vector<int32_t>> atomsOf; // hidden atom -> its fragment atoms
    std::map<const SVAtom*, int32_t> outside;              // connection point -> its number
    std::vector<const SVAtom*> atoms;
    std::vector<const SVBond*> bonds;
    for (SVObject* object : objects) {
        if (auto* atom = dynamic_cast<const SVAtom*>(object))
            atoms.push_back(atom);
        else if (auto* bond = dynamic_cast<const SVBond*>(object))
            bonds.push_back(bond);
    }
    auto addBond = [&](int32_t first, int32_t second, int8_t order, uint8_t kind) {
        if (fragment.bonds.size() >= kFragmentIndexLimit) return false;
        const int32_t index = static_cast<int32_t>(fragment.bonds.size());
        fragment.bonds.push_back(LabelBond{static_cast<int16_t>(first), static_cast<int16_t>(second),
                                           static_cast<uint8_t>(order), kind});
        if (first >= 0) fragment.atoms[size_t(first)].bonds.push_back(index);
        if (second >= 0) fragment.atoms[size_t(second)].bonds.push_back(index);
        return true;
    };
    for (const SVAtom* atom : atoms) {
        if (atom->nodeType == NodeType::ConnectionPoint) {
            const int32_t number = static_cast<int32_t>(outside.size());
            outside[atom] = number;
            continue;
        }
        std::vector<int32_t>& mine = atomsOf[atom];
        const int32_t base = static_cast<int32_t>(fragment.atoms.size());
        auto* text = SVAtom::HasLabelText(atom) ? dynamic_cast<SVText*>(atom->LabelObject()) : nullptr;
        if (text) {
            LabelParserDerived parser(text, const_cast<SVAtom*>(atom), nullptr, false);
            const int32_t status = parser.GetStatus();
            const LabelFragment& own = parser.Fragment();
            if ((status == 0 || status == 1) && !own.atoms.empty()) {
                if (fragment.atoms.size() + own.atoms.size() > kFragmentIndexLimit) return false;
                // Bonds to the outside of the label's own expansion stand for the hidden atom's
                // bonds; the atom each one reaches is kept by the bond's number.
                std::vector<int32_t> reached(atom->bonds.size(), -1);
                for (const LabelBond& b : own.bonds)
                    if (b.first < 0 && size_t(-1 - b.first) < reached.size() && b.second >= 0)
                        reached[size_t(-1 - b.first)] = base + b.second;
                for (LabelAtom a : own.atoms) {
                    a.bonds.clear();
                    fragment.atoms.push_back(std::move(a));
                }
                for (const LabelBond& b : own.bonds)
                    if (b.first >= 0 && !addBond(base + b.first, base + b.second, int8_t(b.order), b.kind))
                        return false;
                for (int32_t r : reached)
                    mine.push_back(r < 0 ? base : r);
                continue;
            }
        }
        if (fragment.atoms.size() >= kFragmentIndexLimit) return false;
        LabelAtom a;
        a.x = atom->position.x;
        a.y = atom->position.y;
        a.isotope = atom->isotope;
        a.charge = atom->charge;
        if (text) {
            a.symbol = text->Text(); // a label that does not read stands for itself
        } else {
            a.symbol = "C";
            a.atomicNumber = 6;
            if (marks)
                if (const auto mark = marks->find(atom); mark != marks->end()) {
                    a.charge = static_cast<int8_t>(a.charge + mark->second.charge);
                    a.radicals = mark->second.radicals;
                }
            int32_t used = std::abs(int32_t(a.charge)) + a.radicals;
            for (const SVBond* bond : atom->bonds)
                used += bond->order;
            a.hydrogens = static_cast<int16_t>(std::max(0, 4 - used));
        }
        fragment.atoms.push_back(std::move(a));
        mine.assign(atom->bonds.size(), base);
    }
    // The fragment atom at which a hidden atom's bond ends.
    auto endOf = [&](const SVAtom* atom, const SVBond* bond) -> int32_t {
        const auto found = atomsOf.find(atom);
        if (found == atomsOf.end() || found->second.empty()) return -1;
        const auto at = std::find(atom->bonds.begin(), atom->bonds.end(), bond);
        const size_t k = at == atom->bonds.end() ? 0 : size_t(at - atom->bonds.begin());
        return found->second[k < found->second.size() ? k : 0];
    };
    for (const SVBond* bond : bonds) {
        const uint8_t kind = bond->IsPlainSingle() ? 1 : 0;
        const auto out1 = outside.find(bond->atom1), out2 = outside.find(bond->atom2);
        if (out1 != outside.end() || out2 != outside.end()) {
            if (out1 != outside.end() && out2 != outside.end()) continue; // between two outside ends
            const auto out = out1 != outside.end() ? out1 : out2;
            const int32_t end = endOf(out1 != outside.end() ? bond->atom2 : bond->atom1, bond);
            if (end >= 0 && !addBond(-1 - out->second, end, bond->order, kind)) return false;
            continue;
        }
        const int32_t first = endOf(bond->atom1, bond), second = endOf(bond->atom2, bond);
        if (first >= 0 && second >= 0 && !addBond(first, second, bond->order, kind)) return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SVLabelParser> Text_MakeContractedParser(const std::vector<SVObject*>& objects, SVAtom*,
                                                         int32_t kind) {
    LabelFragment fragment;
    if (!BuildHiddenFragment(objects, fragment)) return nullptr;
    // From here on the parser owns the objects: they leave their drawing.
    for (SVObject* object : objects)
        if (SVDrawing* drawing = object ? object->GetDrawing() : nullptr) drawing->RemoveObject(object);
    auto parser = std::make_unique<LabelParserContracted>(objects, fragment, nullptr, kind);
    parser->SetKeepContracted(false);
    return parser;
}

bool Text_ContractedFragment(const std::vector<SVObject*>& objects, LabelFragment& fragment,
                             const std::map<const SVAtom*, HiddenAtomMarks>* marks) {
    return BuildHiddenFragment(objects, fragment, marks);
}

bool Text_IsContractedParser(const SVLabelParser* parser) {
    return dynamic_cast<const LabelParserContracted*>(parser) != nullptr;
}
