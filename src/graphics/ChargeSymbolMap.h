// The charge-symbol map of a selection: which charge and radical symbols (graphics, and one-
// character "+" and "-" captions) are drawn beside which atom, found by position, and what they
// contribute. The selection caches it; the analysis and the label parser read it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/portable/Geometry.h"
#include "document/selection/SvSelection.h"

class SVDrawing;
class SVObject;

constexpr int32_t kChargeSymbolCharge = 1057;
constexpr int32_t kChargeSymbolRadical = 1058;

struct SVChargeSymbolEntry {
    SVObject* symbol = nullptr; // the graphic or caption that carries the charge or electron
    SVObject* target = nullptr; // the atom (or caption) it belongs to
    int32_t property = 0;       // kChargeSymbolCharge or kChargeSymbolRadical
    int16_t value = 0;          // +1 or -1 for charges, 0 or 1 electrons for radicals
    int16_t labelIndex = -1;    // the target label's character nearest the symbol, -1 none
    DPoint position;            // the symbol's anchor
    SVDrawing* drawing = nullptr;
};

class SVChargeSymbolMap : public SelectionRecord {
public:
    explicit SVChargeSymbolMap(SvSelection& selection);

    // Sum of the object's charge entries (an atom label stands for its atom).
    int16_t TotalCharge(const SVObject* object) const;
    // 2 (doublet) for one radical electron, 1 (singlet) for more, 0 for none.
    int32_t RadicalCode(const SVObject* object) const;
    int32_t RadicalElectrons(const SVObject* object) const;
    std::vector<const SVChargeSymbolEntry*> EntriesOf(const SVObject* object) const;
    std::vector<const SVChargeSymbolEntry*> EntriesOfSymbol(const SVObject* symbol) const;
    size_t Size() const { return entries_.size(); }

private:
    void MapGraphic(SvSelection& selection, SVObject* graphic);
    void MapCaption(SvSelection& selection, SVObject* caption);
    void Add(SVObject* symbol, SVObject* target, int32_t property, int16_t value, const DPoint& at);

    std::vector<std::unique_ptr<SVChargeSymbolEntry>> entries_;
    std::multimap<const SVObject*, const SVChargeSymbolEntry*> byTarget_, bySymbol_;
};

// The radical code of a number of electrons (its inverse is Radical_ToElectrons).
int32_t Radical_FromElectrons(int32_t electrons);

// The drawing's search radius of the nearest-atom search: the square root of factor x e^2 / 4,
// e the larger of BondLength and twice CaptionSize. A "+" caption or charge symbol placed
// farther than this from every atom belongs to none.
double Drawing_NearestAtomReach(const SVDrawing& drawing, double factor);
// The same radius for a bond length and caption size.
double ChargeSymbol_Reach(double bondLength, double captionSize, double factor);

// The atom or caption nearest the point within the drawing's search radius (its square is
// factor x e^2 / 4, e the larger of BondLength and twice CaptionSize), never the excluded
// object; none when nothing is that near. An atom's label stands for the atom. With an index
// output, a found atom gives the label character nearest the point.
SVObject* Drawing_FindNearestAtom(SVDrawing& drawing, const DPoint& p, int32_t* labelIndex,
                                  const SVObject* excluded, double factor);
// The character of the atom's label whose box is nearest the point; -1 for anything else.
int32_t Atom_NearestLabelChar(const DPoint& p, SVObject* object);

// The selection's cached map; none before the services are installed.
SVChargeSymbolMap* Selection_ChargeSymbolMap(SvSelection& selection);
