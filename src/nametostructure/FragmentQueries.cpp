// Small queries and locant edits of a node's fragment, and the layout entry
// the converter uses for fragments.
#include "core/kvAtom.h"
#include "layout/SDGModes.h"
#include "layout/SDG_Run.h"
#include "nametostructure/NameTokens.h"
#include "perception/kvPerception.h"

// The index must be valid: unlike the edits, this and the coordinate getters do not check it.
int LigandNode::AtomElement(int16_t atom) const {
    return fragment.GetAtom(atom)->GetType();
}

double LigandNode::AtomX(int16_t atom) const {
    return fragment.GetAtom(atom)->Pos().x;
}

double LigandNode::AtomY(int16_t atom) const {
    return fragment.GetAtom(atom)->Pos().y;
}

// Not const, because it may have to perceive the rings first. An invalid atom or failed perception
// gives 0, the same answer as for a chain atom.
int LigandNode::RingCountOfAtom(int16_t atom) {
    if (!fragment.IsValidAtomIndex(atom)) return 0;
    kvPerception* perception = fragment.Perceive(kvErr_Discard);
    if (!perception) return 0;
    return perception->GetRingInfo().RingsOfAtom(atom, false).Count();
}

void LigandNode::AddLocant(const std::string& text, int16_t atom) {
    if (atom < 0) return;
    // A name already present keeps its atom, since emplace does not overwrite.
    locants.emplace(text, atom);
}

// Lays out from scratch, with the mode flag that keeps externally set stereo.
bool LayoutFragment(kvMolecule* molecule, const kvSet* atoms, const kvSet* bonds, double bondLength) {
    return SDG_Run(molecule, kDeNovo | kKeepExternalStereo, atoms, bonds, bondLength, nullptr, nullptr,
                   nullptr);
}
