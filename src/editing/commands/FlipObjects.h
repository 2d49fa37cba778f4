// How each kind of drawing object mirrors itself across a horizontal or vertical line: atoms and
// curves mirror their points, bonds follow their atoms (a user-placed double bond keeps its
// second line on the mirrored side, stereo bonds optionally take their mirror type), graphics
// mirror their two points and swap arrow directions, texts and pictures move without mirroring
// their content. Every change posts its undo record first.
#pragma once

#include <cstdint>

#include "document/Undo.h"

class SVObject;
class SVText;

namespace UndoCode {
constexpr int32_t Flip = 218;
} // namespace UndoCode

// The single-bond display type that keeps a flipped drawing's configuration: wedges become
// hashed wedges and back, bold becomes hashed and back; every other type stays. Applying it twice
// gives the type back.
int8_t Bond_FlipStereoType(int8_t type);

// Mirrors the object: vertical false mirrors x (x' = mirrorSum - x), true mirrors y.
// swapStereoBonds passes single stereo bonds through Bond_FlipStereoType.
void Object_Flip(SVObject* object, bool vertical, double mirrorSum, bool swapStereoBonds);

// Code 218 "Flip": an atom label's alignment (7 left, 9 right) before a flip exchanged it.
class UndoFlipText : public UndoCommand {
public:
    explicit UndoFlipText(SVText* text);
    void Undo() override;

private:
    SVText* text_;
    int32_t alignment_;
};
