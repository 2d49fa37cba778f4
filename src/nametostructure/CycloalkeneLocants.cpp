// The locant written before a cycloalkene stem names its double bond.
#include <cctype>
#include <cstdlib>
#include <string>

#include "core/kvCTab.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenTests.h"

// A locant written before a cycloalkene stem (2-cyclohexen-1-one,
// 2-cyclohexenone, 4-cyclohexene-1,2-dicarboxylic acid) names the ring's
// double bond, which the stem has between its atoms 1 and 2: the bond moves
// to the locant's atom and the next one round the ring.
void nomTree::PlaceRingDoubleBond(LigandNode* s) {
    LigandNode* locant = s->prev;
    const std::string& name = s->name;
    const bool ene = name.size() > 4 && (name.compare(name.size() - 2, 2, "en") == 0 ||
                                         name.compare(name.size() - 3, 3, "ene") == 0);
    if (!ene || !IsLocant(locant) || !s->freeValences.empty() || !s->IsMonocycle()) return;
    // An ending written with its own locant (4-cyclohex-1-enyl-pyridine) has its double bond
    // placed already: the locant before the stem is the position of the group.
    const size_t stem = name.rfind("en");
    if (stem != std::string::npos && stem >= 2 && name[stem - 1] == '-' &&
        std::isdigit(static_cast<unsigned char>(name[stem - 2])))
        return;
    const kvCTab* table = s->fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    if (!table) return;
    const int ringSize = s->AtomCount();
    int16_t doubleBond = -1;
    for (int16_t b = 0; b < s->fragment.GetNB(); ++b) {
        if (s->BondOrder(b) != 2) continue;
        if (doubleBond >= 0) return;
        doubleBond = b;
    }
    const int16_t one = s->FindLocant("1", false, false), two = s->FindLocant("2", false, false);
    const int number = std::atoi(locant->name.c_str());
    if (doubleBond < 0 || number < 1 || number > ringSize || std::to_string(number) != locant->name) return;
    const int16_t ends[2] = {table->BondAtom1(doubleBond), table->BondAtom2(doubleBond)};
    if (!((ends[0] == one && ends[1] == two) || (ends[0] == two && ends[1] == one))) return;
    const int16_t from = s->FindLocant(locant->name, false, false);
    const int16_t to = s->FindLocant(std::to_string(number % ringSize + 1), false, false);
    int16_t moved = -1;
    for (int16_t b = 0; b < s->fragment.GetNB(); ++b) {
        const int16_t a1 = table->BondAtom1(b), a2 = table->BondAtom2(b);
        if ((a1 == from && a2 == to) || (a1 == to && a2 == from)) moved = b;
    }
    if (from < 0 || to < 0 || moved < 0 || s->AtomElement(from) != 6 || s->AtomElement(to) != 6) return;
    s->SetBondOrder(doubleBond, 1);
    s->SetBondOrder(moved, 2);
    s->name = locant->name + "-" + s->name;
    Remove(locant);
}
