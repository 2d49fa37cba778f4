// Status codes of the NMR prediction, their texts, and the one pending user
// message that the steps of a run leave for the caller (the last one wins).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Nucleus codes used throughout the engine.
constexpr int16_t kNmrNucleusH1 = 1;
constexpr int16_t kNmrNucleusC13 = 7;

// "No value" for a shift, a base value or an increment.
constexpr int16_t kNmrNoValue = 5000;

// Status codes (0 success, 2 and 3 notes, negative errors).
enum : int16_t {
    kNmrOk = 0,
    kNmrNoteChair = 2,
    kNmrNoteSymmetry = 3,
    kNmrNotPossible = -5,
    kNmrSubBinaryMissing = -6,
    kNmrAlignment = -7,
    kNmrSubTextUnreadable = -8,
    kNmrSubTextError = -9,
    kNmrNoMemory = -10,
    kNmrSubListTooSmall = -11,
    kNmrIncBinaryMissing = -12,
    kNmrIncTextUnreadable = -14,
    kNmrIncTextError = -15,
    kNmrIncTextNoMemory = -16,
    kNmrAlphaColumns = -18,
    kNmrIncBinaryError = -23,
    kNmrNoSteric = -26,
    kNmrNoAlpha = -27,
    kNmrNoGamma = -28,
    kNmrSubBinaryError = -29,
    kNmrNoMolecule = -34,
    kNmrMolfileError = -35,
    kNmrLabelTooLong = -38,
    kNmrRingSystem = -41,
    kNmrAtomList = -50,
    kNmrMessageSet = -100,
};

// The file-name suffix of a nucleus: "h1" for 1H, "c13" otherwise.
const char* NMR_NucleusSuffix(int16_t nucleus);

// Writes the text of a status into buffer (at most size bytes, always
// terminated when size > 0) and returns its length with the terminator; for
// -100 nothing is written and 0 is returned.
int NMR_ErrorText(int16_t status, char* buffer, size_t size, int16_t nucleus);
// The same as a string (empty for -100).
std::string NMR_ErrorString(int16_t status, int16_t nucleus);

// Sets the pending user message to text followed by "!".
void NMR_SetMessage(std::string_view text);
const std::string& NMR_PendingMessage();
void NMR_ClearMessage();
// How many messages were set so far, so that a step can tell whether it set one.
uint32_t NMR_MessagesSet();
