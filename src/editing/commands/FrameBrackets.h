// The Add Frame commands of the Object menu: a pair of brackets, parentheses or braces, or one
// of four rectangles, drawn around the selection with a margin; the new frame is then the only
// selected object.
#pragma once

#include <cstdint>
#include "framework/CommandIds.h"

class Document;


// The graphic type code the command draws (an unknown id counts as brackets).
int32_t Frame_GraphicType(uint16_t command);
// Draws the frame of the command around the document's selection.
void FrameCommand(Document* document, uint16_t command);
