/*
 * Builds caption objects on the general text class, passes their text check to a separate
 * function, and enters each new one in its drawing's kind list before registering its ID.
 */
#include "graphics/SVSequence.h"

#include <new>

#include "document/SVDrawing.h"
#include "graphics/portable/SequenceText.h"

SVSequence::SVSequence(SVDrawing* drawing) : SVText(drawing, nullptr) {}

bool SVSequence::AcceptsText(const std::string& text) const {
    return Sequence_AcceptsText(text);
}

SVSequence* Drawing_CreateSequence(SVDrawing* drawing, int32_t requestedID) {
    if (!drawing) return nullptr;
    SVSequence* sequence = new (std::nothrow) SVSequence(drawing);
    if (!sequence) return nullptr;
    drawing->AppendToKindList(sequence);
    drawing->RegisterObject(sequence, requestedID);
    return sequence;
}
