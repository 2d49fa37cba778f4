/*
 * Turns a selection into element counts, charge, unpaired electrons and a list of drawing
 * problems, all within the constructor, and derives formula, masses and peaks from these on
 * request. The constructor gathers symbols, ring markers and bracket multipliers, counts atoms and
 * captions, and then checks rings, bonds and atoms. The drawing's graphics are reached through the
 * hooks of Analysis_Graphics, each tested before use. Analysis_Install connects the analysis to
 * selections, to the document reader and writer, and to export and copy.
 */
#include "analysis/ChemicalAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "analysis/AnalysisGraphics.h"
#include "analysis/AtomValence.h"
#include "analysis/CheckStructureCommand.h"
#include "analysis/NameToStructureCommand.h"
#include "analysis/StructureCommands.h"
#include "analysis/StructureToName.h"
#include "clipboard/DocumentWriter.h"
#include "clipboard/ExportByType.h"
#include "core/kvIsotopes.h"
#include "docio/DocumentReading.h"
#include "docio/DocumentWriting.h"
#include "document/AtomGeometry.h"
#include "drawing/portable/ViewMath.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "document/selection/DrawingSelections.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "text/portable/NicknameGroups.h"
#include "text/portable/NumberText.h"

namespace {

const char kTooManyBonds[] = "There are too many bonds to this unlabeled Carbon.";
const char kAromaticCharge[] = "There is a valence or charge error somewhere in this aromatic system.";
const char kConflictingCharges[] = "This label has conflicting or unassignable charges.";
const char kIsolatedBond[] = "This isolated bond is probably not intended to have chemical significance.";
const char kTooClose[] = "This atom is very close to another atom or bond.";
const char kNoStereobonds[] = "This stereocenter has no stereobonds specified.";
const char kAmbiguousStereobonds[] = "This stereocenter has conflicting or ambiguous stereobonds specified.";
const char kStereobondBetween[] = "This stereobond connects two stereocenters.";
const char kQuery[] = "Formula cannot be computed for queries.";

bool IsQueryStyle(const SVBond* bond) {
    return bond->order == 1 && bond->displayType >= 14 && bond->displayType <= 17;
}

// Text made up of blanks and line ends counts as no label, so an atom with such a label is treated
// like an unlabelled one.
bool HasLabelCharacters(const std::string& text) {
    return text.find_first_not_of(" \n\r\t") != std::string::npos;
}

// An atom drawn as a bare vertex: node type 1 and no label text. A label given to such an atom
// without a change of its node type (as Name to Structure gives methanol's OH) makes it no bare
// carbon.
bool IsBareCarbon(const SVAtom& atom) {
    return atom.nodeType == NodeType::Vertex && !(atom.Label() && HasLabelCharacters(atom.Label()->Text()));
}

DRect BoundsOf(SVObject* object) {
    DRect r{};
    return object->GetBounds(r);
}

} // namespace

// The parser of a label or caption text, made and attached (undo suspended) when it has none.
// A parser it has reads the text again: symbols drawn or moved beside it since its last parse
// change its charge and radicals without changing the text. The parser outlives the analysed
// selection, so it reads the drawing's objects rather than the selection's.
LabelParser* Analysis_EnsureLabelParser(SVObject* object, SVAtom* atom, bool flag) {
    auto* label = dynamic_cast<SVAtomLabel*>(object);
    if (!label) return nullptr;
    if (auto* parser = dynamic_cast<LabelParser*>(label->Parser())) {
        // Only this parser class can read its text again; a parser of another class is returned as
        // it stands.
        if (auto* derived = dynamic_cast<LabelParserDerived*>(parser)) derived->Reparse();
        return parser;
    }
    auto* text = dynamic_cast<SVText*>(object);
    if (!text) return nullptr;
    SVUndoSuspender suspend(object->GetDrawing() ? object->GetDrawing()->GetDocument() : nullptr);
    label->SetParser(std::make_unique<LabelParserDerived>(text, atom, nullptr, flag));
    return dynamic_cast<LabelParser*>(label->Parser());
}

AnalysisGraphics& Analysis_Graphics() {
    static AnalysisGraphics graphics;
    return graphics;
}

ChemicalAnalysis::ChemicalAnalysis(SvSelection& selection, bool reportQueries)
    : reportQueries_(reportQueries) {
    drawing_ = selection.GetDrawing();
    // A selection with neither atoms nor texts, even one that holds bonds, ends here: nothing is
    // counted or recorded, and the result is marked questionable.
    if (selection.SelectedAtoms().empty() && selection.SelectedTexts().empty()) {
        questionable_ = true;
        return;
    }
    Elements_Load();
    Labels_LoadDefinitions();
    const AnalysisGraphics& graphics = Analysis_Graphics();
    // The symbols come from the whole drawing, so a charge beside a selected atom counts even when
    // the symbol itself is not selected. Ring markers and brackets are taken from the selection
    // only.
    if (graphics.chargeSymbols && drawing_)
        if (SvSelection* all = Drawing_AllObjects(drawing_, true)) graphics.chargeSymbols(*all, symbols_);
    if (graphics.ringMarkers) graphics.ringMarkers(selection, markers_);

    // Repeat counts of multiple-group brackets; nested brackets multiply.
    std::vector<AnalysisBracket> brackets;
    if (graphics.brackets) graphics.brackets(selection, brackets);
    for (const AnalysisBracket& bracket : brackets) {
        if (bracket.usage != 16 || !bracket.hasTag) continue;
        std::istringstream in(bracket.tagText);
        double count = 0;
        // Unreadable text becomes 0, and the next line then drops it together with zero, negative
        // and infinite counts, leaving the atoms of that bracket unmultiplied.
        if (!(in >> count)) count = 0;
        if (!(count > 0) || !std::isfinite(count)) continue;
        for (const SVAtom* atom : bracket.inner) {
            auto it = atomMultiplier_.try_emplace(atom, 1.0).first;
            it->second *= count;
        }
        if (bracket.paired)
            for (const auto& [bond, inner] : bracket.crossings) {
                if (!bond) continue;
                // The key pairs the crossing bond with its outer atom, where one drawn bond stands
                // for as many bonds as the group is repeated. The inner atom has just one such
                // bond in each copy, so it gets no entry.
                auto it = crossingMultiplier_.try_emplace({bond, bond->OtherAtom(inner)}, 1.0).first;
                it->second *= count;
            }
    }

    // The order matters: the multipliers must be complete before atoms are counted, and
    // CheckSymbolsAndRings reads label parsers that CountAtoms attaches. The questionable mark
    // comes last because every step before it can record a problem.
    CountAtoms(selection);
    CountCaptions(selection);
    CheckSymbolsAndRings(selection);
    CheckBonds(selection);
    CheckAtoms(selection);
    questionable_ = !problems_.empty() || counts_.empty();
}

ChemicalAnalysis::~ChemicalAnalysis() = default;

void ChemicalAnalysis::Record(SVObject* object, int32_t kind, std::string text) {
    problems_.push_back(AnalysisProblem{object, kind, std::move(text)});
}

// At most one query problem is recorded. Once the flag is set, whether here or by a query bond or
// a substituent count, later calls add none; with reporting off the flag is still set.
void ChemicalAnalysis::RecordQuery(SVObject* object) {
    if (!isQuery_ && reportQueries_) Record(object, AnalysisKind::Query, kQuery);
    isQuery_ = true;
}

int32_t ChemicalAnalysis::SymbolCharge(const SVAtom* atom) const {
    int32_t q = 0;
    for (const AnalysisChargeSymbol& symbol : symbols_)
        if (std::find(symbol.atoms.begin(), symbol.atoms.end(), atom) != symbol.atoms.end())
            q += (symbol.positive ? 1 : 0) - (symbol.negative ? 1 : 0);
    return q;
}

int32_t ChemicalAnalysis::SymbolRadicalCount(const SVAtom* atom) const {
    int32_t n = 0;
    for (const AnalysisChargeSymbol& symbol : symbols_)
        if (symbol.radical && std::find(symbol.atoms.begin(), symbol.atoms.end(), atom) != symbol.atoms.end())
            ++n;
    // Three or more radical symbols beside one atom still count as two electrons.
    return std::min(n, 2);
}

void ChemicalAnalysis::AddAtomRecord(int32_t element, int16_t isotope, int16_t hydrogens, int8_t charge,
                                     int8_t radicals, double m) {
    // An element outside 1 to 109 adds neither itself nor its hydrogens to the counts and makes
    // the result a query, yet its charge and unpaired electrons are still added below.
    if (element < 1 || element > 109) {
        isQuery_ = true;
    } else {
        ElementCounts_Add(counts_, element, isotope, m);
        if (hydrogens) ElementCounts_Add(counts_, 1, 0, m * hydrogens);
    }
    charge_ += m * charge;
    unpaired_ += m * radicals;
}

void ChemicalAnalysis::CountLabel(SVObject* text, LabelParser& parser, SVAtom* atom, double m) {
    const int32_t kind = parser.Classify();
    // A label of one of these kinds is treated as a query and adds no atoms, charge or electrons.
    if (kind == 2 || kind == 3 || kind == 7 || kind == 8 || kind == 9 || kind == 13) {
        RecordQuery(text);
        return;
    }
    // The formula reading gives each record a count of its own, which multiplies with the
    // bracket's: a count of 3 inside a group repeated twice adds six.
    auto countFormula = [&] {
        std::vector<std::pair<LabelAtom, double>> list;
        parser.ParseFormula(list);
        for (const auto& [record, count] : list)
            AddAtomRecord(record.atomicNumber, record.isotope, record.hydrogens, record.charge,
                          record.radicals, m * count);
    };
    const int32_t error = parser.GetStatus();
    const bool abnormalAllowed = atom && atom->abnormalValence != 0;
    // A text that is itself the charge or radical annotation of an atom reports no error.
    const bool annotation =
        std::any_of(symbols_.begin(), symbols_.end(), [&](const AnalysisChargeSymbol& symbol) {
            return symbol.symbol == text && !symbol.atoms.empty();
        });
    // Error 1 is accepted on an atom that is allowed an abnormal valence, while other errors are
    // reported there too.
    if (error != 0 && !(error == 1 && abnormalAllowed) && !annotation) {
        std::string message;
        parser.StatusMessage(message);
        Record(text, error, message);
        // After error 1 with atoms in the fragment, the fragment is still counted below. After any
        // other recorded error, or with an empty fragment, the text is counted as a formula
        // instead, so a faulty label still contributes to the totals.
        if (!(error == 1 && !parser.Fragment().atoms.empty())) {
            countFormula();
            return;
        }
    }
    const LabelFragment& fragment = parser.Fragment();
    // For kind 1 the first atom of the fragment stands for the whole label; for other kinds each
    // atom of the fragment is counted.
    if (kind == 1 && !fragment.atoms.empty()) {
        const LabelAtom& a = fragment.atoms.front();
        AddAtomRecord(a.atomicNumber, a.isotope, a.hydrogens, a.charge, a.radicals, m);
    } else if (!fragment.atoms.empty()) {
        for (const LabelAtom& a : fragment.atoms) {
            AddAtomRecord(a.atomicNumber, a.isotope, a.hydrogens, a.charge, a.radicals, m);
            if (a.atomicNumber >= 110) RecordQuery(text);
        }
    } else {
        countFormula();
    }
}

void ChemicalAnalysis::CountAtoms(SvSelection& selection) {
    // The selected atoms and those of BondAtoms are merged into one set, so an atom found in both
    // is counted once.
    SVObjectSet analysed = selection.SelectedAtoms();
    for (SVObject* atom : selection.BondAtoms())
        analysed.insert(atom);
    for (SVObject* object : analysed) {
        auto* atom = static_cast<SVAtom*>(object);
        const auto multiplier = atomMultiplier_.find(atom);
        const double m = multiplier == atomMultiplier_.end() ? 1.0 : multiplier->second;
        auto crossing = [&](const SVBond* bond) -> const double* {
            auto it = crossingMultiplier_.find({bond, atom});
            return it == crossingMultiplier_.end() ? nullptr : &it->second;
        };
        for (SVBond* bond : atom->bonds) {
            // A bond outside the selection leaves an open valence on the atom. One carbon of
            // ethane selected without its bond therefore counts as CH3 with one unpaired electron:
            // the bond still uses valence further down, so only three hydrogens are added.
            if (!selection.Contains(bond)) {
                const double* c = crossing(bond);
                unpaired_ += c ? bond->order * *c : bond->order;
            }
            if (IsQueryStyle(bond)) isQuery_ = true;
        }
        if (atom->substituentMode != 0) isQuery_ = true;

        SVObject* labelObject = atom->LabelObject();
        const std::string* labelText = atom->Label() ? &atom->Label()->Text() : nullptr;
        if (labelObject && labelText && HasLabelCharacters(*labelText)) {
            LabelParser* parser = Analysis_EnsureLabelParser(labelObject, atom, !reportQueries_);
            // A star stands for an open end: it adds an unpaired electron and no element. With a
            // trailing carriage return it is read so only on an atom with fewer than two bonds.
            if (*labelText == "*" || (*labelText == "*\r" && atom->bonds.size() < 2))
                unpaired_ += m;
            else if (parser)
                CountLabel(labelObject, *parser, atom, m);
            continue;
        }
        if (atom->nodeType == NodeType::ConnectionPoint) {
            unpaired_ += m;
            continue;
        }
        if (atom->nodeType == NodeType::AttachmentPoint) {
            if (atom->attachment && atom->attachment->variable == 1) ElementCounts_Add(counts_, 1, 0, -m);
            continue;
        }
        // An unlabelled carbon: its hydrogens follow from the valence it uses.
        ElementCounts_Add(counts_, 6, 0, m);
        // Here v collects the valence used and d counts the delocalised bonds, each of which
        // enters v as 1 until the correction after the loop.
        int32_t v = 0, d = 0;
        for (SVBond* bond : atom->bonds) {
            if (Bond_IsDelocalised(*bond) ||
                std::any_of(markers_.begin(), markers_.end(), [&](const AnalysisRingMarker& marker) {
                    return std::find(marker.bonds.begin(), marker.bonds.end(), bond) != marker.bonds.end();
                })) {
                ++v;
                ++d;
            } else if (const double* c = crossing(bond)) {
                // Take a methyl group in a bracket repeated three times, bonded to one outer
                // carbon. The outer carbon's single bond counts as 3, which leaves it one
                // hydrogen, and the methyl adds 3 C and 9 H, so the total is C4H10. The cap keeps
                // a huge count within the range of the integer it is converted to.
                v = static_cast<int32_t>(std::trunc(std::min(bond->order * *c + v, 1e6)));
            } else {
                v += bond->order;
            }
        }
        // Two delocalised bonds add 2 / 2 = 1 to a v of 2, giving 3 and one hydrogen, as on a
        // benzene carbon. Three give 3 + 1 = 4 and none, as where two rings are fused. A lone one
        // is raised from 1 to 2. A carbon already at 4 is left alone, or it would seem overfilled.
        if (v < 4) {
            v += d / 2;
            if (d == 1) ++v;
        }
        const int32_t q = Atom_DativeBalance(*atom) + SymbolCharge(atom);
        charge_ += q * m;
        // A charge of either sign takes up a bonding place, so a carbon with no bonds and a charge
        // of +1 or -1 gets three hydrogens.
        v += std::abs(q);
        // Mode 1 adds its whole count, while modes 2 and 3 add only what exceeds the drawn bonds:
        // a count of 3 on an atom with two bonds adds 1, and a count of 1 adds nothing.
        if (atom->substituentMode == 1)
            v += atom->substituentCount;
        else if (atom->substituentMode == 2 || atom->substituentMode == 3)
            v += std::max(0, atom->substituentCount - static_cast<int32_t>(atom->bonds.size()));
        const int32_t r = SymbolRadicalCount(atom);
        unpaired_ += r * m;
        v += r;
        const bool hydrogenNode =
            atom->nodeType == NodeType::HydrogenDot || atom->nodeType == NodeType::HydrogenDash;
        const bool abnormal = atom->abnormalValence != 0;
        // Up to 3 the carbon is filled with hydrogens to 4, and at exactly 4 an ordinary carbon
        // needs nothing more. Above 4 it is a problem unless abnormal valence is allowed, and a
        // dot or dash node is a problem from 4 onwards even then.
        if (v <= 3) {
            ElementCounts_Add(counts_, 1, 0, (4 - v) * m);
        } else if ((v == 4 || (v > 4 && abnormal)) && hydrogenNode) {
            // The dot or dash stands for a hydrogen that has no room; never fewer than none.
            Record(atom, AnalysisKind::Valence, kTooManyBonds);
        } else if (v > 4 && !abnormal) {
            Record(atom, AnalysisKind::Valence, kTooManyBonds);
        }
    }
}

void ChemicalAnalysis::CountCaptions(SvSelection& selection) {
    const SelectionServices& services = Selection_Services();
    for (SVObject* text : selection.SelectedTexts()) {
        auto* label = dynamic_cast<SVAtomLabel*>(text);
        if (!label || label->OwnerAtom()) continue; // atom labels were counted with their atoms
        std::string name;
        if (services.alternativeGroup && services.alternativeGroup(text, name)) {
            RecordQuery(text);
            continue;
        }
        // Only a caption in formula style stands for chemistry; a plain one (a name, a note, the
        // program's own result captions) is no label and is neither counted nor checked.
        auto* caption = dynamic_cast<SVText*>(text);
        if (!caption || !caption->IsFormulaText()) continue;
        // A caption has no atom behind it, so it is counted once, without a bracket multiplier and
        // without the allowance for abnormal valence.
        if (LabelParser* parser = Analysis_EnsureLabelParser(text, nullptr, false))
            CountLabel(text, *parser, nullptr, 1.0);
    }
}

void ChemicalAnalysis::CheckSymbolsAndRings(SvSelection& selection) {
    // These symbols are those of the selection, in contrast to symbols_, which covers the whole
    // drawing. The charge of attached ones was dealt with while atoms were counted, so only the
    // free ones are settled here.
    std::vector<AnalysisChargeSymbol> selected;
    if (Analysis_Graphics().chargeSymbols) Analysis_Graphics().chargeSymbols(selection, selected);
    std::vector<const AnalysisRingMarker*> positiveMarkers, negativeMarkers;
    int32_t freePositive = 0, freeNegative = 0;
    // A symbol beside an atom of the drawing is no free symbol, even with its atom unselected.
    auto attached = [this](const AnalysisChargeSymbol& symbol) {
        return !symbol.atoms.empty() ||
               std::any_of(symbols_.begin(), symbols_.end(), [&](const AnalysisChargeSymbol& s) {
                   return s.symbol == symbol.symbol && !s.atoms.empty();
               });
    };
    for (const AnalysisChargeSymbol& symbol : selected) {
        if (attached(symbol)) continue;
        const AnalysisRingMarker* marker = nullptr;
        // Markers that are no curves are tried first, and a curve is taken only when none of them
        // overlaps the symbol. The comparison with the symbol keeps a graphic from being taken as
        // its own ring.
        for (const AnalysisRingMarker& candidate : markers_)
            if (!candidate.curve && candidate.marker != symbol.symbol &&
                DRect_Overlap(candidate.bounds, symbol.bounds)) {
                marker = &candidate;
                break;
            }
        if (!marker)
            for (const AnalysisRingMarker& candidate : markers_)
                if (candidate.curve && DRect_Overlap(candidate.bounds, symbol.bounds)) {
                    marker = &candidate;
                    break;
                }
        if (symbol.radical) unpaired_ += 1;
        // A charge symbol inside a ring marker is that ring's charge; one beyond every atom and
        // ring marker counts only when an aromatic ring below takes it, else for nothing (a sign
        // left on empty paper is no structure's charge).
        if (symbol.positive || symbol.negative) {
            if (marker) {
                charge_ += symbol.positive ? 1 : -1;
                (symbol.positive ? positiveMarkers : negativeMarkers).push_back(marker);
            } else {
                ++(symbol.positive ? freePositive : freeNegative);
            }
        }
    }
    for (const AnalysisRingMarker& marker : markers_) {
        // Neighbouring bonds share atoms, and the set keeps each one once. A bond that lacks an
        // atom puts in a null, which is removed before the atoms are used.
        std::set<SVAtom*> ringAtoms;
        for (SVBond* bond : marker.bonds) {
            ringAtoms.insert(bond->atom1);
            ringAtoms.insert(bond->atom2);
        }
        ringAtoms.erase(nullptr);
        bool spanned = false;
        for (SVAttachmentRecord* record : selection.AttachmentNodeRecords())
            for (SVAtom* atom : ringAtoms)
                if (record && record->Holds(atom)) spanned = true;
        DRect ringBounds{};
        bool first = true;
        int32_t n = 0;
        for (SVAtom* atom : ringAtoms) {
            DRect b = BoundsOf(atom);
            if (!(b.right > b.left && b.bottom > b.top)) // an unlabelled atom: its position
                b = DRect{atom->position.y, atom->position.x, atom->position.y, atom->position.x};
            if (first)
                ringBounds = b;
            else
                SvSelection::UniteBounds(ringBounds, b);
            first = false;
            // A donor is an atom that does not give the ring exactly one electron; n counts the
            // others.
            bool donor = false;
            const std::string* text = atom->Label() ? &atom->Label()->Text() : nullptr;
            if (text && HasLabelCharacters(*text)) {
                LabelParser* parser = dynamic_cast<LabelParser*>(atom->Label()->Parser());
                if (parser && !parser->Fragment().atoms.empty()) {
                    const LabelFragment& fragment = parser->Fragment();
                    const LabelAtom& a = fragment.atoms.front();
                    // Subtracting the charge puts the atom beside the neutral element with as many
                    // electrons: a nitrogen with charge +1 gives 7 - 1 = 6 and is judged like
                    // carbon.
                    const int32_t z = a.atomicNumber - a.charge;
                    int32_t orders = a.hydrogens;
                    for (int32_t b : a.bonds)
                        if (b >= 0 && b < static_cast<int32_t>(fragment.bonds.size()))
                            orders += fragment.bonds[b].order;
                    const bool three = z == 5 || z == 7 || z == 15 || z == 33 || z == 51;
                    const bool four = z == 6 || z == 14 || z == 32;
                    // A nitrogen whose three single bonds or hydrogens fill its valence (the NH of
                    // pyrrole or indole, caffeine's N-methyls) gives its lone pair, as one read
                    // with a double ring bond does.
                    const bool filledWithSingles = three && orders == 3 &&
                                                   a.hydrogens + static_cast<int32_t>(a.bonds.size()) == 3;
                    // A nitrogen with one double and one single bond in its fragment has orders 3
                    // but only two partners, so it is no donor, as in pyridine. An oxygen, with z
                    // 8, belongs to neither group and is one, as in furan.
                    donor = (!three && !four) || (three && orders == 4) || (four && orders == 5) || filledWithSingles;
                }
            } else {
                // A bare carbon with a charge symbol of its own already accounts for the ring's
                // charge, so it is left out of n.
                donor = SymbolCharge(atom) != 0;
            }
            if (!donor) ++n;
        }
        // With one electron from each counted atom, five need one more to reach six, hence a minus
        // sign; seven must give one up to reach six, and three to reach two, hence a plus.
        // Pyrrole's five atoms less its donor nitrogen make four and need no sign. A ring whose
        // atoms an attachment record holds is not judged.
        if (spanned || (n != 3 && n != 5 && n != 7)) continue;
        auto& markers = n == 5 ? negativeMarkers : positiveMarkers;
        int32_t& free = n == 5 ? freeNegative : freePositive;
        bool consumed = false;
        // The sign is removed once used, so that it cannot serve a second ring. Its charge was
        // added when it was found inside its marker; a free sign adds its charge only when a ring
        // takes it below.
        for (auto it = markers.begin(); it != markers.end(); ++it)
            if (DRect_Overlap((*it)->bounds, ringBounds)) {
                markers.erase(it);
                consumed = true;
                break;
            }
        if (!consumed && free > 0) {
            --free;
            charge_ += n == 5 ? -1 : 1;
            consumed = true;
        }
        if (!consumed) Record(marker.marker, AnalysisKind::Valence, kAromaticCharge);
    }
    // The signs left over lie in ring markers but were needed by no ring, so each is reported
    // against its marker.
    for (const AnalysisRingMarker* marker : positiveMarkers)
        Record(marker->marker, AnalysisKind::Charges, kConflictingCharges);
    for (const AnalysisRingMarker* marker : negativeMarkers)
        Record(marker->marker, AnalysisKind::Charges, kConflictingCharges);
}

void ChemicalAnalysis::CheckBonds(SvSelection& selection) {
    for (SVObject* object : selection.SelectedBonds()) {
        auto* bond = static_cast<SVBond*>(object);
        if (!bond->atom1 || !bond->atom2 || bond->order != 1) continue;
        if (IsBareCarbon(*bond->atom1) && IsBareCarbon(*bond->atom2) && bond->atom1->bonds.size() == 1 &&
            bond->atom2->bonds.size() == 1)
            Record(bond, AnalysisKind::IsolatedBond, kIsolatedBond);
        const int8_t s = bond->displayType;
        const bool stereoStyle = (s >= 2 && s <= 8) || s == 10 || s == 11;
        auto centre = [](const SVAtom* a) { return a->stereoDescriptor != 0 && a->stereoDescriptor != 1; };
        // A stereo bond between two stereocentres leaves open which of them it describes. Atoms
        // with descriptor 0 or 1 do not count as centres here.
        if (stereoStyle && centre(bond->atom1) && centre(bond->atom2))
            Record(bond, AnalysisKind::StereobondBetweenCentres, kStereobondBetween);
    }
}

void ChemicalAnalysis::CheckAtoms(SvSelection& selection) {
    // The grid is refreshed before the loop because the loop looks up bonds by position.
    if (drawing_) drawing_->RefreshCrossingGrid(drawing_->PendingBonds(), 0);
    // "Very close" is the pick tolerance on the screen, but never more than it is at actual
    // size: a reduced view brings sound atoms within a few pixels of other bonds, and the
    // warnings must not come and go with the magnification.
    const double actualSizeTolerance = SVObject::PickTolerance() * Drawing_ScreenScale();
    for (SVObject* object : selection.SelectedAtoms()) {
        auto* atom = static_cast<SVAtom*>(object);
        if (!SVAtom::HasLabelText(atom) && atom->nodeType != NodeType::ConnectionPoint &&
            atom->nodeType != NodeType::AttachmentPoint && atom->GetDrawing()) {
            auto nearBonds = atom->GetDrawing()->FindBondsNearPoint(atom->position);
            for (SVBond* bond : nearBonds ? *nearBonds : std::set<SVBond*>{}) {
                // The atom's own bonds are at distance 0 from it and would otherwise be reported
                // each time.
                if (!bond->atom1 || !bond->atom2 || bond->atom1 == atom || bond->atom2 == atom) continue;
                const double distance =
                    Geom_PointSegmentDistance(atom->position, bond->atom1->position, bond->atom2->position);
                if (distance < std::min(bond->GetHitTolerance(), actualSizeTolerance)) {
                    Record(atom, AnalysisKind::TooClose, kTooClose);
                    // One close bond is enough, so an atom gets at most one problem of this kind.
                    break;
                }
            }
        }
        if (atom->GetSetting(SVSettingId::ShowAtomStereo).intValue != 0 && atom->stereoDescriptor == 6) {
            const bool wedged = std::any_of(atom->bonds.begin(), atom->bonds.end(), [](const SVBond* bond) {
                const int8_t s = bond->displayType;
                return bond->order == 1 && (s == 4 || s == 5 || s == 7 || s == 8 || s == 10 || s == 11);
            });
            // The text depends on the bonds: at least one single bond of the listed styles makes
            // the marking ambiguous, and none at all means it is absent.
            Record(atom, AnalysisKind::Stereocentre, wedged ? kAmbiguousStereobonds : kNoStereobonds);
        }
    }
}

// --- Results ---------------------------------------------------------------------------------

double ChemicalAnalysis::GetExactMass() {
    // The mass is worked out at the first request and kept. That holds good because the counts and
    // the charge no longer change once the constructor has finished; the getters below rely on the
    // same rule.
    if (!haveExact_) exactMass_ = ElementCounts_ExactMass(counts_, charge_);
    haveExact_ = true;
    return exactMass_;
}

double ChemicalAnalysis::GetMolecularWeight() {
    if (!haveWeight_) molecularWeight_ = ElementCounts_MolecularWeight(counts_, charge_);
    haveWeight_ = true;
    return molecularWeight_;
}

void ChemicalAnalysis::GetFormula(std::string& text, std::string& faces) {
    if (!haveFormula_) ElementCounts_Formula(counts_, unpaired_, charge_, formula_, faces_);
    haveFormula_ = true;
    text = formula_;
    faces = faces_;
}

void ChemicalAnalysis::GetElementalAnalysis(std::string& text) {
    // The weight is fetched through its getter, which computes it if need be, so the results can
    // be asked for in any order.
    if (!haveAnalysis_)
        elementalAnalysis_ = ElementCounts_ElementalAnalysis(counts_, GetMolecularWeight(),
                                                             NumberText_Environment().separators.decimal);
    haveAnalysis_ = true;
    text = elementalAnalysis_;
}

std::map<double, double> ChemicalAnalysis::GetIsotopeDistribution(double binWidth) const {
    return ElementCounts_IsotopeDistribution(counts_, binWidth);
}

std::map<double, double> ChemicalAnalysis::GetMassToChargePeaks(double binWidth) const {
    return ElementCounts_MassToChargePeaks(counts_, charge_, binWidth);
}

int32_t ChemicalAnalysis::GetAtomCount() {
    // A negative value means that the atoms have not been counted yet.
    if (atomCount_ < 0) atomCount_ = ElementCounts_AtomCount(counts_);
    return atomCount_;
}

bool ChemicalAnalysis::HasOnlyProblemsOfKinds(const std::set<int32_t>& kinds) {
    // A selection with practically no mass fails whatever its problems are. Otherwise an analysis
    // without problems passes for any set of kinds, even an empty one.
    if (GetExactMass() < 1.0) return false;
    return std::all_of(problems_.begin(), problems_.end(),
                       [&](const AnalysisProblem& p) { return kinds.count(p.kind) != 0; });
}

const AnalysisProblem* ChemicalAnalysis::FirstProblemOf(const SVObject* object) const {
    for (const AnalysisProblem& problem : problems_)
        if (problem.object == object) return &problem;
    return nullptr;
}

// --- Lookups for other layers ----------------------------------------------------------------

ChemicalAnalysis* Analysis_OfDrawing(SVDrawing* drawing) {
    SvSelection* all = drawing ? Drawing_AllObjects(drawing, true) : nullptr;
    return all ? dynamic_cast<ChemicalAnalysis*>(all->Analysis()) : nullptr;
}

std::vector<SVCheckEntry> Analysis_CheckEntries(SVDrawing& drawing) {
    std::vector<SVCheckEntry> entries;
    SvSelection* all = Drawing_AllObjects(&drawing, true);
    if (!all) return entries;
    all->ForgetCaches(); // the drawing changed since the last analysis
    ChemicalAnalysis* analysis = dynamic_cast<ChemicalAnalysis*>(all->Analysis());
    if (!analysis) return entries;
    // The entries are copies, so their text stays valid when the analysis is discarded; the object
    // pointers still refer to the drawing.
    for (const AnalysisProblem& problem : analysis->Problems())
        entries.push_back(SVCheckEntry{problem.object, problem.kind, problem.text});
    return entries;
}

namespace {

std::vector<AnalysisChargeSymbol> DrawingSymbols(const SVObject* object) {
    std::vector<AnalysisChargeSymbol> symbols;
    SVDrawing* drawing = object ? object->GetDrawing() : nullptr;
    SvSelection* all = drawing ? Drawing_AllObjects(drawing, true) : nullptr;
    // The lookups below go through the hook for the whole drawing at each call and need no
    // analysis. A null object, or one outside a drawing, yields no symbols and so a charge of 0,
    // no radical or no atoms.
    if (all && Analysis_Graphics().chargeSymbols) Analysis_Graphics().chargeSymbols(*all, symbols);
    return symbols;
}

} // namespace

int32_t Atom_ChargeFromSymbols(const SVAtom* atom) {
    int32_t q = 0;
    for (const AnalysisChargeSymbol& symbol : DrawingSymbols(atom))
        if (std::find(symbol.atoms.begin(), symbol.atoms.end(), atom) != symbol.atoms.end())
            q += (symbol.positive ? 1 : 0) - (symbol.negative ? 1 : 0);
    return q;
}

std::vector<SVAtom*> ChargeSymbols_EntriesOf(const SVObject* symbol) {
    for (const AnalysisChargeSymbol& entry : DrawingSymbols(symbol))
        if (entry.symbol == symbol) return entry.atoms;
    // An object that is no charge symbol gets the same empty answer as a symbol that stands beside
    // no atom.
    return {};
}

int32_t Atom_RadicalFromSymbols(const SVAtom* atom) {
    int32_t n = 0;
    for (const AnalysisChargeSymbol& symbol : DrawingSymbols(atom))
        if (symbol.radical && std::find(symbol.atoms.begin(), symbol.atoms.end(), atom) != symbol.atoms.end())
            ++n;
    // The result is a code and not a count: no symbol gives 0, one gives 2, and two or more give
    // 1. The count used for the valence comes from SymbolRadicalCount.
    return n == 0 ? 0 : n == 1 ? 2 : 1;
}

bool Bond_IsDelocalised(const SVBond& bond) {
    // The order has to be tested too, because single bonds of display types such as 4, 5 and 7,
    // which are stereo styles, also have bit 0x04 set.
    return bond.order == 2 && (bond.displayType & 0x44) != 0;
}

void Analysis_Install() {
    Selection_Services().analysis = [](SvSelection& selection,
                                       int32_t option) -> std::unique_ptr<SelectionRecord> {
        // A nonzero option makes the analysis report queries as problems.
        return std::make_unique<ChemicalAnalysis>(selection, option != 0);
    };
    SVXWriterHost& writer = Docio_WriterHost();
    // The drawing's delocalised bonds are scanned once and kept until the drawing changes.
    writer.isDelocalised = [](const SVBond& bond) {
        if (Bond_IsDelocalised(bond)) return true;
        SvSelection* all = bond.GetDrawing() ? Drawing_AllObjects(bond.GetDrawing(), true) : nullptr;
        return all && all->Fragments().count(const_cast<SVBond*>(&bond)) != 0;
    };
    writer.warning = [](const SVObject& object) -> std::string {
        ChemicalAnalysis* analysis = Analysis_OfDrawing(object.GetDrawing());
        // An object with several problems gets the text of the first one recorded, and one without
        // problems an empty text.
        const AnalysisProblem* problem = analysis ? analysis->FirstProblemOf(&object) : nullptr;
        return problem ? problem->text : std::string();
    };
    // Names pasted or imported as structures.
    Docio_ReaderHost().nameToStructure = Cmd_NameToStructure;
    // The drawings' structure-check lists, rebuilt as the structures change.
    SVDrawing::Analysis() = Analysis_CheckEntries;
    AnalysisGraphics_Install();
    StructureCommands_Register();
    // What the document writer and the copy ask of the analysis.
    ExportServices& exports = Export_Services();
    exports.checkStructures = [](SvSelection& selection, bool warn) -> OSErr {
        // This uses the analysis the selection provides, while the check before a copy makes a new
        // one through CheckStructure. Without an analysis the export goes ahead, and with warnings
        // off only a failed analysis holds it back.
        auto* analysis = dynamic_cast<ChemicalAnalysis*>(selection.Analysis());
        if (!analysis) return noErr;
        if (analysis->Status() != noErr) return analysis->Status();
        if (!warn || analysis->ProblemCount() == 0) return noErr;
        // A handler set in the writer's services replaces the analysis's own warning dialog;
        // either way, a true result means the user stopped and the export is cancelled.
        auto walk = DocumentWriter_Services().showWarnings;
        const bool stopped =
            walk ? walk(*analysis, kDialogPossibleError) : analysis->ShowWarnings(kDialogPossibleError);
        return stopped ? userCanceledErr : noErr;
    };
    exports.checkBeforeCopy = [](SvSelection& selection) { return CheckStructure(selection, false); };
    exports.structureName = Export_StructureName;
}
