// Styled pieces of atom labels: mass numbers, charges and radical signs.
#include "analysis/LabelInsertion.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "analysis/AtomValence.h"
#include "core/kvIsotopes.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "framework/portable/Status.h"
#include "text/SVText.h"
#include "text/portable/TextStyleRun.h"

namespace {

constexpr uint8_t kSuperscript = 0x40;
// The face bits a piece replaces; the others come from the style around it.
constexpr uint8_t kScriptMask = 0x60;
constexpr const char* kBullet = "\x95";

// The runs after inserting length characters at the position: runs at or after it move on,
// the piece gets a run of its own and the style it interrupts resumes after it.
std::vector<TextStyleRun> RunsWithPiece(std::vector<TextStyleRun> runs, int32_t position, int32_t length,
                                        int32_t newLength, uint8_t bits, uint8_t mask, double factor) {
    // With no runs there is no style to copy, and the list stays empty.
    if (runs.empty()) return runs;
    // The piece takes its style from the character before it, or from the first run at position 0.
    const TextStyleRun base = runs[Runs_IndexAt(runs, position > 0 ? position - 1 : 0)];
    for (TextStyleRun& run : runs)
        if (run.start >= position) run.start = static_cast<int16_t>(run.start + length);
    TextStyleRun piece = base;
    piece.start = static_cast<int16_t>(position);
    piece.size = base.size * factor;
    piece.face = static_cast<uint8_t>((base.face & ~mask) | (bits & mask));
    runs.push_back(piece);
    const int32_t after = position + length;
    const bool resumes = std::any_of(runs.begin(), runs.end(), [after](const TextStyleRun& r) { return r.start == after; });
    // Inserting 2 characters at 1 into runs starting at 0 and 3 gives 0, 1, 3 and 5, where 3
    // resumes the old style. No run is added when a moved run already starts there or when the
    // piece ends the text.
    if (!resumes && after < newLength) {
        TextStyleRun rest = base;
        rest.start = static_cast<int16_t>(after);
        runs.push_back(rest);
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const TextStyleRun& a, const TextStyleRun& b) { return a.start < b.start; });
    return runs;
}

} // namespace

// The position counts bytes, and the text's size itself is allowed, which appends. For an empty
// text any position becomes 0.
int16_t Label_InsertStyled(SVText* text, const std::string& piece, int32_t position, uint8_t bits, uint8_t mask,
                           double factor) {
    if (!text) return paramErr;
    const std::string old = text->Characters();
    if (old.empty()) position = 0;
    if (position < 0 || position > static_cast<int32_t>(old.size())) return paramErr;
    if (piece.empty()) return noErr;
    const std::string now = old.substr(0, position) + piece + old.substr(position);
    // Worked out from the runs of the old text, as RunsWithPiece moves them on itself; they are
    // set only once the new text is known to be in place.
    std::vector<TextStyleRun> runs =
        RunsWithPiece(text->StyleRuns(), position, static_cast<int32_t>(piece.size()),
                      static_cast<int32_t>(now.size()), bits, mask, factor);
    text->SetText(now);
    if (text->Characters() != now) return paramErr; // refused (too long)
    text->SetStyleRuns(runs);
    return noErr;
}

int16_t Label_InsertNumber(SVText* text, int16_t number, int32_t position) {
    return Label_InsertStyled(text, std::to_string(number), position, kSuperscript, kScriptMask, 1.0);
}

// Up to three charges repeat the sign, more put it before the number: 2 gives "++", -3 gives
// "---", 4 gives "+4". Zero gives an empty text, which Label_InsertStyled accepts without changing
// anything.
std::string Label_ChargeText(int32_t charge) {
    const int32_t n = std::abs(charge);
    const char sign = charge > 0 ? '+' : '-';
    if (n == 0) return {};
    if (n > 3) return sign + std::to_string(n);
    return std::string(static_cast<size_t>(n), sign);
}

int16_t Label_InsertCharge(SVText* text, int16_t charge, int32_t position) {
    return Label_InsertStyled(text, Label_ChargeText(charge), position, kSuperscript, kScriptMask, 1.0);
}

// Codes 1 and 3 both mean two electrons, so the sign drawn for them is the same.
int32_t Radical_ToElectrons(int32_t code) {
    if (code == 2) return 1;
    if (code == 1 || code == 3) return 2;
    return 0;
}

// Zero bits under the script mask clear any raised or lowered style taken from the neighbouring
// character. The sign is enlarged instead: at size 12 the bullet becomes 15 and the colon 13.2.
int16_t Label_InsertRadical(SVText* text, int16_t code, int32_t position) {
    const int32_t electrons = Radical_ToElectrons(code);
    if (electrons <= 0) return noErr;
    if (electrons == 1) return Label_InsertStyled(text, kBullet, position, 0, kScriptMask, 1.25);
    return Label_InsertStyled(text, ":", position, 0, kScriptMask, 1.1);
}

int16_t Atom_SetLabelWithHydrogens(SVText* label, SVAtom* atom, const ElementInfo* element, bool hydrogensFirst,
                                   bool withHydrogens) {
    if (!label || !atom) return paramErr;
    int32_t hydrogens = atom->hydrogenMode;
    if (hydrogens < 0) {
        // A negative mode holds a fixed count as its complement: -1 means none, -4 means three.
        // This count takes precedence over the valence.
        hydrogens = ~hydrogens;
    } else if (element && atom->GetDrawing()) {
        SVDrawing* drawing = atom->GetDrawing();
        // The drawing's objects as the valence sees them; a set of them all where the drawing
        // keeps no selections.
        std::optional<SvSetSelection> every;
        // The optional is declared outside the if, so that the substitute selection is still alive
        // when the hydrogens are counted.
        SvSelection* all = Drawing_AllObjects(drawing, false);
        if (!all) all = &every.emplace(drawing, 0, drawing->CountObjects());
        // A negative result from the valence counts as no hydrogens.
        hydrogens = std::max(0, Atom_ImplicitHydrogenCount(*atom, *all, element->atomicNumber));
    }
    std::string part;
    if (withHydrogens && hydrogens > 0) part = hydrogens > 1 ? "H" + std::to_string(hydrogens) : "H";
    // Without an element the label's present text serves as the symbol, so it must be read before
    // SetText replaces it.
    const std::string symbol = element ? element->Symbol() : label->Text();
    if (hydrogensFirst) {
        // Carbon with three hydrogens becomes "H3C" here and "CH3" otherwise. The node type
        // changes only in this branch, even if no hydrogens are written.
        atom->nodeType = NodeType::LabelRight;
        label->SetText(part + symbol);
    } else {
        label->SetText(symbol + part);
    }
    return noErr;
}
