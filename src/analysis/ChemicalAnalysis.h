// ChemicalAnalysis: one pass over a selection of drawing objects that counts the elements the
// drawn atoms, atom labels and formula-style captions stand for (times the repeat counts of
// multiple-group brackets), totals charge and unpaired electrons, and records the likely drawing
// errors it meets. The formula, masses, elemental analysis and isotope pattern are derived from
// the counts.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis/portable/ElementCounts.h"
#include "framework/portable/Geometry.h"
#include "document/SVDrawing.h"
#include "document/selection/SvSelection.h"

class SVAtom;
class SVBond;
class SVDrawing;
class SVObject;
class SVText;
class LabelParser;

struct AnalysisProblem {
    SVObject* object = nullptr; // atom, bond, text or ring marker (not owned)
    int32_t kind = 0;
    std::string text;
};

// Problem kinds.
namespace AnalysisKind {
constexpr int32_t Valence = 1;
constexpr int32_t AlternativeGroup = 2;
constexpr int32_t Charges = 4;
constexpr int32_t IsolatedBond = 7;
constexpr int32_t TooClose = 8;
constexpr int32_t Stereocentre = 10;
constexpr int32_t StereobondBetweenCentres = 12;
constexpr int32_t Query = 13;
} // namespace AnalysisKind

// The graphics the analysis reads: ring markers (circle graphics and curves with the ring bonds
// they stand for), charge and radical symbols, and multiple-group brackets. The graphics layer
// installs the lookups; without them a selection has none of these objects.
struct AnalysisRingMarker {
    SVObject* marker = nullptr;
    std::vector<SVBond*> bonds;
    DRect bounds;
    bool curve = false; // a curve rather than a circle graphic
};
struct AnalysisChargeSymbol {
    SVObject* symbol = nullptr;
    bool radical = false, positive = false, negative = false;
    DRect bounds;
    std::vector<SVAtom*> atoms; // the atoms it is attached to; empty for a free symbol
};
struct AnalysisBracket {
    SVObject* bracket = nullptr;
    int32_t usage = 0;          // 16: a multiple group
    bool hasTag = false;        // a "bracketusage" tag is attached
    std::string tagText;        // its text: the repeat count
    std::vector<SVAtom*> inner; // atoms inside the bracket
    bool paired = false;        // the crossing bonds are paired with inner atoms
    std::vector<std::pair<SVBond*, SVAtom*>> crossings;
};
struct AnalysisGraphics {
    void (*ringMarkers)(SvSelection& selection, std::vector<AnalysisRingMarker>& out) = nullptr;
    // The charge and radical symbols among the selection's graphics.
    void (*chargeSymbols)(SvSelection& selection, std::vector<AnalysisChargeSymbol>& out) = nullptr;
    void (*brackets)(SvSelection& selection, std::vector<AnalysisBracket>& out) = nullptr;
};
AnalysisGraphics& Analysis_Graphics();

// The parser of a label or caption text, made and attached with undo suspended when it has none;
// a parser it has reads the text again. None for an object that is no label text.
LabelParser* Analysis_EnsureLabelParser(SVObject* object, SVAtom* atom, bool flag);

class ChemicalAnalysis : public SelectionRecord {
public:
    ChemicalAnalysis(SvSelection& selection, bool reportQueries);
    ~ChemicalAnalysis() override;

    // --- Results (built on first request and kept). ---
    void GetFormula(std::string& text, std::string& faces);
    double GetExactMass();
    double GetMolecularWeight();
    void GetElementalAnalysis(std::string& text);
    std::map<double, double> GetIsotopeDistribution(double binWidth) const; // not cached
    // The peaks as m/e: masses less the charge's electrons over the number of charges, binned in
    // m/e (the m/e the Analysis palette lists); not cached.
    std::map<double, double> GetMassToChargePeaks(double binWidth) const;
    int32_t GetAtomCount();

    // False below an exact mass of 1 (nothing chemical selected); else true when every problem
    // is of one of the kinds.
    bool HasOnlyProblemsOfKinds(const std::set<int32_t>& kinds);

    size_t ProblemCount() const { return problems_.size(); }
    const std::vector<AnalysisProblem>& Problems() const { return problems_; }
    AnalysisProblem ProblemAt(size_t index) const {
        return index < problems_.size() ? problems_[index] : AnalysisProblem{};
    }
    // Shows the problems one at a time in the dialog (284): Ignore goes on, Ignore All sets
    // ignoreAll and ends, Stop selects the problem's object alone and answers true.
    bool ShowWarnings(int32_t dialogId);
    // The first problem recorded on the object; none when there is none.
    const AnalysisProblem* FirstProblemOf(const SVObject* object) const;

    const ElementCounts& Counts() const { return counts_; }
    double Charge() const { return charge_; }
    double Unpaired() const { return unpaired_; }
    bool IsQuery() const { return isQuery_; }
    bool IsQuestionable() const { return questionable_; }
    SVDrawing* Drawing() const { return drawing_; }
    // Always 0: an analysis that exists was made.
    int16_t Status() const { return 0; }
    bool ignoreAll = false;

private:
    void CountAtoms(SvSelection& selection);
    void CountCaptions(SvSelection& selection);
    void CheckSymbolsAndRings(SvSelection& selection);
    void CheckBonds(SvSelection& selection);
    void CheckAtoms(SvSelection& selection);
    void CountLabel(SVObject* text, LabelParser& parser, SVAtom* atom, double m);
    void AddAtomRecord(int32_t element, int16_t isotope, int16_t hydrogens, int8_t charge, int8_t radicals,
                       double m);
    void Record(SVObject* object, int32_t kind, std::string text);
    void RecordQuery(SVObject* object);
    int32_t SymbolCharge(const SVAtom* atom) const;
    int32_t SymbolRadicalCount(const SVAtom* atom) const;

    bool reportQueries_;
    SVDrawing* drawing_ = nullptr;
    ElementCounts counts_;
    double charge_ = 0.0;
    double unpaired_ = 0.0;
    bool isQuery_ = false;
    bool questionable_ = false;
    std::vector<AnalysisProblem> problems_;
    std::map<const SVAtom*, double> atomMultiplier_;
    std::map<std::pair<const SVBond*, const SVAtom*>, double> crossingMultiplier_;
    std::vector<AnalysisChargeSymbol> symbols_;
    std::vector<AnalysisRingMarker> markers_;

    bool haveExact_ = false, haveWeight_ = false, haveFormula_ = false, haveAnalysis_ = false;
    double exactMass_ = 0.0, molecularWeight_ = 0.0;
    std::string formula_, faces_, elementalAnalysis_;
    int32_t atomCount_ = -1;
};

// The analysis of the drawing's all-objects set, for single objects; none without a drawing.
ChemicalAnalysis* Analysis_OfDrawing(SVDrawing* drawing);
// The structure-check entries of everything in the drawing, analysed afresh.
std::vector<SVCheckEntry> Analysis_CheckEntries(SVDrawing& drawing);
// Charge and radical code of the symbols attached to an atom (radical: 0 none, 2 one, 1 more).
int32_t Atom_ChargeFromSymbols(const SVAtom* atom);
int32_t Atom_RadicalFromSymbols(const SVAtom* atom);
// The atoms a charge or radical symbol is attached to; empty for a free symbol.
std::vector<SVAtom*> ChargeSymbols_EntriesOf(const SVObject* symbol);
// The bond is drawn delocalised: a double bond with style bit 0x04 or 0x40, or a ring-marker bond.
bool Bond_IsDelocalised(const SVBond& bond);

// Installs the analysis into the selections (both cached analyses) and the document writer's
// warning and delocalisation lookups, and registers the structure commands. Once, at start-up.
void Analysis_Install();
