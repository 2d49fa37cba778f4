// The drawing's graphics as the chemistry reads them: the selection's charge-symbol map,
// bracket analysis and delocalised-bond scan, and the analysis's and labels' views of them.
#include "analysis/AnalysisGraphics.h"

#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "graphics/BracketAnalysis.h"
#include "graphics/ChargeSymbolMap.h"
#include "analysis/ChemicalAnalysis.h"
#include "analysis/DelocalisedBonds.h"
#include "document/SVAtom.h"
#include "document/SVAtomLabel.h"
#include "document/SVBond.h"
#include "graphics/SVArrow.h"
#include "graphics/SVObjectTag.h"
#include "document/selection/DrawingSelections.h"
#include "text/LabelParser.h"

namespace {

DRect BoundsOf(const SVObject* object) {
    DRect r{};
    return object->GetBounds(r);
}

// Entries whose target is not an atom are dropped. An atom named by several entries is listed
// once, at the place of its first entry, so the result can be shorter than the input and is empty
// when no entry points to an atom.
std::vector<SVAtom*> AtomsOf(const std::vector<const SVChargeSymbolEntry*>& entries) {
    std::vector<SVAtom*> atoms;
    for (const SVChargeSymbolEntry* entry : entries)
        if (auto* atom = dynamic_cast<SVAtom*>(entry->target))
            if (std::find(atoms.begin(), atoms.end(), atom) == atoms.end()) atoms.push_back(atom);
    return atoms;
}

void RingMarkers(SvSelection& selection, std::vector<AnalysisRingMarker>& out) {
    SVObjectSet bonds;
    // The scan runs before any circle below is asked for its bonds. The bond set it fills is not
    // read here, since each marker takes its bonds from RingCircle_Bonds.
    Selection_ComputeDelocalisedBonds(selection, bonds, nullptr);
    auto add = [&](SVObject* object, bool curve) {
        const SVObjectSet* ring = Object_IsRingCircle(object) ? RingCircle_Bonds(object) : nullptr;
        // Objects that are no ring circle, and circles that hold no bonds, give no marker, so a
        // marker passed on has at least one bond.
        if (!ring || ring->empty()) return;
        AnalysisRingMarker marker;
        marker.marker = object;
        marker.curve = curve;
        marker.bounds = BoundsOf(object);
        for (SVObject* bond : *ring)
            marker.bonds.push_back(static_cast<SVBond*>(bond));
        out.push_back(std::move(marker));
    };
    for (SVObject* graphic : selection.SelectedArrows())
        add(graphic, false);
    for (SVObject* curve : selection.SelectedCurves())
        add(curve, true);
}

void ChargeSymbols(SvSelection& selection, std::vector<AnalysisChargeSymbol>& out) {
    SVChargeSymbolMap* map = Selection_ChargeSymbolMap(selection);
    for (SVObject* object : selection.SelectedArrows()) {
        auto* graphic = dynamic_cast<SVArrow*>(object);
        const uint32_t flags = graphic ? graphic->Flags() : 0;
        if (!(flags & GraphicFlag::ChargeOrElectron)) continue;
        AnalysisChargeSymbol symbol;
        symbol.symbol = graphic;
        // The flags are read independently: one graphic can be a radical and a charge at once, and
        // a radical without a sign leaves both positive and negative false.
        symbol.radical = flags & GraphicFlag::Electron;
        symbol.positive = flags & GraphicFlag::PlusSign;
        symbol.negative = flags & GraphicFlag::MinusSign;
        symbol.bounds = BoundsOf(graphic);
        // Without a map the graphic is still reported, with an empty atom list, whereas the
        // captions below are then left out altogether.
        if (map) symbol.atoms = AtomsOf(map->EntriesOfSymbol(graphic));
        out.push_back(std::move(symbol));
    }
    // A "+" or "-" caption counts as a symbol only beside an atom; a free one is read as a formula.
    if (!map) return;
    for (SVObject* text : selection.SelectedTexts()) {
        const std::vector<const SVChargeSymbolEntry*> entries = map->EntriesOfSymbol(text);
        std::vector<SVAtom*> atoms = AtomsOf(entries);
        if (atoms.empty()) continue;
        AnalysisChargeSymbol symbol;
        symbol.symbol = text;
        // The entries cannot be empty here, because the atom list was built from them and is not.
        // The sign is that of the first entry alone, and a value of zero sets neither flag.
        symbol.positive = entries.front()->value > 0;
        symbol.negative = entries.front()->value < 0;
        symbol.bounds = BoundsOf(text);
        symbol.atoms = std::move(atoms);
        out.push_back(std::move(symbol));
    }
}

// The text of a repeat-count tag: a text tag's characters, or a value tag's value.
std::string TagText(const SVObject* tag) {
    // A text tag without characters falls through to the value test. The analysis later reads the
    // result as a number, so an integer value 3 becomes "3" and a double 2.5 becomes "2.5"; a tag
    // of a type not listed below gives an empty string, which it ignores.
    if (auto* text = dynamic_cast<const SVAtomLabel*>(tag); text && !text->Text().empty()) return text->Text();
    auto* value = dynamic_cast<const SVObjectTag*>(tag);
    if (!value) return std::string();
    std::ostringstream out;
    switch (value->TagType()) {
    case SVObjectTag::kTypeString: return value->StringValue();
    case SVObjectTag::kTypeInteger: out << value->IntegerValue(); break;
    case SVObjectTag::kTypeDouble: out << value->DoubleValue(); break;
    default: break;
    }
    return out.str();
}

void AddBracketGroup(const BracketGroup& group, std::vector<AnalysisBracket>& out) {
    // A group without member sides adds no record, which also keeps the call to back() below
    // valid, but its nested groups are still visited.
    if (!group.memberSides.empty()) {
        AnalysisBracket record;
        for (const BracketSide* side : group.memberSides) {
            SVArrow* graphic = side->graphic;
            if (!record.bracket) record.bracket = graphic;
            // The first side fills in the graphic, and the first side with a usage other than 0
            // replaces it; later sides then change nothing. With usages 0, 16 and 3 in that order,
            // the second side's graphic and 16 are kept.
            if (graphic->bracketUsage != 0 && record.usage == 0) {
                record.bracket = graphic;
                record.usage = graphic->bracketUsage;
            }
            if (SVObject* tag = graphic->FindTag("bracketusage"); tag && !record.hasTag) {
                record.hasTag = true;
                record.tagText = TagText(tag);
            }
        }
        // The enclosed atoms come from the last member side, whichever side supplied the graphic
        // and the tag.
        const BracketSide& leader = *group.memberSides.back();
        record.inner.assign(leader.groupAtoms.begin(), leader.groupAtoms.end());
        record.paired = !group.crossings.empty();
        for (const BracketCrossing& crossing : group.crossings)
            record.crossings.emplace_back(crossing.bond, crossing.innerAtom);
        out.push_back(std::move(record));
    }
    // Nested groups get records of their own after the outer one. An atom listed as inner in both
    // takes both repeat counts in the analysis, 2 and 3 making 6.
    for (const auto& nested : group.nestedGroups)
        AddBracketGroup(*nested, out);
}

void Brackets(SvSelection& selection, std::vector<AnalysisBracket>& out) {
    if (BracketAnalysis* analysis = Selection_BracketAnalysis(selection))
        for (const auto& group : analysis->Groups())
            AddBracketGroup(*group, out);
}

// Set while a charge-symbol map is being built: bringing a label up to date then may make its
// parser, which must not ask for the map being built.
bool& BuildingSymbolMap() {
    static bool building = false;
    return building;
}

// The symbols the drawing's map gives an atom or caption, for its label.
void LabelSymbols(SVObject* target, std::vector<LabelDrawnSymbol>& out) {
    // A label parsed during the build gets no drawn symbols from this call. The output is then
    // left as it came in, as it is when the target has no drawing or there is no map.
    if (BuildingSymbolMap()) return;
    SVDrawing* drawing = target ? target->GetDrawing() : nullptr;
    SvSelection* all = drawing ? Drawing_AllObjects(drawing, true) : nullptr;
    SVChargeSymbolMap* map = all ? Selection_ChargeSymbolMap(*all) : nullptr;
    if (!map) return;
    for (const SVChargeSymbolEntry* entry : map->EntriesOf(target))
        out.push_back(LabelDrawnSymbol{entry->position, entry->property, entry->value});
}

bool LabelBondDelocalised(const SVBond& bond) {
    if (Bond_IsDelocalised(bond)) return true;
    SVDrawing* drawing = bond.GetDrawing();
    SvSelection* all = drawing ? Drawing_AllObjects(drawing, true) : nullptr;
    // The set belongs to the whole drawing, so the answer does not depend on what the user has
    // selected. The cast only matches the set's key type; the bond is not changed.
    return all && all->Fragments().count(const_cast<SVBond*>(&bond)) != 0;
}

// The marks of the bare atoms among contracted objects: each charge or radical graphic among
// them belongs to the nearest of their atoms within the drawing's search radius.
void HiddenMarks(const std::vector<SVObject*>& objects, std::map<const SVAtom*, HiddenAtomMarks>& out) {
    // The atoms are gathered in a pass of their own, so that a graphic listed before its atom
    // still finds it.
    std::vector<const SVAtom*> atoms;
    for (SVObject* object : objects)
        if (auto* atom = dynamic_cast<const SVAtom*>(object); atom && atom->nodeType != NodeType::ConnectionPoint)
            atoms.push_back(atom);
    for (SVObject* object : objects) {
        auto* graphic = dynamic_cast<SVArrow*>(object);
        const uint32_t flags = graphic ? graphic->Flags() : 0;
        if (!(flags & GraphicFlag::ChargeOrElectron) || graphic->code == 62) continue;
        const SVDrawing* drawing = graphic->GetDrawing();
        if (!drawing && !atoms.empty()) drawing = atoms.front()->GetDrawing();
        // The reach starts as the search radius and shrinks to the nearest distance so far. With a
        // radius of 10 and atoms at 8, 5 and 7 it becomes 8, then 5, and the atom at 7 is refused;
        // at equal distances the later atom wins. Without a drawing there is no limit.
        double reach = drawing ? Drawing_NearestAtomReach(*drawing, 1) : HUGE_VAL;
        const SVAtom* nearest = nullptr;
        for (const SVAtom* atom : atoms) {
            const double d = std::hypot(atom->position.x - graphic->first.x, atom->position.y - graphic->first.y);
            if (d <= reach) {
                reach = d;
                nearest = atom;
            }
        }
        // A mark whose nearest atom carries a label is dropped, not handed on to the next bare
        // atom.
        if (!nearest || SVAtom::HasLabelText(nearest)) continue;
        // The entry is made on first use and then added to, so two plus signs and one minus beside
        // the same atom raise its charge by 1 in all.
        HiddenAtomMarks& mark = out[nearest];
        if (flags & GraphicFlag::PlusSign) ++mark.charge;
        if (flags & GraphicFlag::MinusSign) --mark.charge;
        if (flags & GraphicFlag::Electron) ++mark.radicals;
    }
}

} // namespace

void AnalysisGraphics_Install() {
    SelectionServices& services = Selection_Services();
    services.chargeSymbols = [](SvSelection& selection) -> std::unique_ptr<SelectionRecord> {
        struct Building {
            // The initialiser reads the flag before the constructor body sets it, so only the
            // outermost build sees it clear. A nested build leaves it set when it ends, and the
            // destructor clears it even when making the map throws.
            bool outer = !BuildingSymbolMap();
            Building() { BuildingSymbolMap() = true; }
            ~Building() {
                if (outer) BuildingSymbolMap() = false;
            }
        } building;
        return std::make_unique<SVChargeSymbolMap>(selection);
    };
    services.bracketRecords = [](SvSelection& selection) -> std::unique_ptr<SelectionRecord> {
        return std::make_unique<BracketAnalysis>(selection);
    };
    services.scanBonds = [](SvSelection& selection, SVObjectSet& bonds, SVObjectSet& circles) {
        Selection_ComputeDelocalisedBonds(selection, bonds, &circles);
    };
    services.findByPosition = [](SVDrawing& drawing, const DPoint& at, SVObject* object, int32_t mode) {
        return Drawing_FindNearestAtom(drawing, at, nullptr, object, mode);
    };
    AnalysisGraphics& graphics = Analysis_Graphics();
    graphics.ringMarkers = RingMarkers;
    graphics.chargeSymbols = ChargeSymbols;
    graphics.brackets = Brackets;
    Label_DrawingLookups().symbols = LabelSymbols;
    Label_DrawingLookups().delocalised = LabelBondDelocalised;
    Label_DrawingLookups().hiddenMarks = HiddenMarks;
}
