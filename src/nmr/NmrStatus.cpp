/*
 * Turns status codes into user texts and holds the pending message. A step with words of its own
 * calls NMR_SetMessage and returns -100, as FindAllRings does; the text functions then give
 * nothing, and the words are read with NMR_PendingMessage. The message and its counter exist once
 * for the whole process, so a message stays until it is replaced or cleared.
 */
#include "nmr/NmrStatus.h"

#include <cstring>

namespace {

struct StatusText {
    int16_t status;
    const char* text; // "%s" stands for the nucleus suffix
};

// Searched from the top by status, so the order is free as long as each code stands once. Only the
// first "%s" of a text is replaced.
constexpr StatusText kTexts[] = {
    {kNmrOk, ""},
    {kNmrNoteChair, "Note that you can take the stereochemistry into account by drawing a cyclohexane ring "
                    "in chair conformation"},
    {kNmrNoteSymmetry, "Note that it was not possible to determine topological symmetry"},
    {kNmrNotPossible, "Estimation not possible"},
    {kNmrSubBinaryMissing, "The file 'sub.%s' must be in the 'Ravlen' directory"},
    {kNmrAlignment, "Probably byte alignment error -> byte alignment should be 1"},
    {kNmrSubTextUnreadable, "Not possible to read 'substr.%s'"},
    {kNmrSubTextError, "Error encountered while reading 'substr.%s'"},
    {kNmrNoMemory, "Not enough memory available"},
    {kNmrSubListTooSmall, "Error: Internal array gSubList is too small"},
    {kNmrIncBinaryMissing, "The file 'inc.%s' must be in the 'Ravlen' directory"},
    {kNmrIncTextUnreadable, "Not possible to read 'increm.%s'"},
    {kNmrIncTextError, "Error encountered while reading 'increm.%s'"},
    {kNmrIncTextNoMemory, "Not enough memory to read 'increm.%s'"},
    {kNmrAlphaColumns, "Error in 'increm.%s': 2 increment columns needed with 'alpha'"},
    {kNmrIncBinaryError, "Error encountered while reading 'inc.%s'"},
    {kNmrNoSteric, "Table of steric corrections is missing in the increment file"},
    {kNmrNoAlpha, "Table of alpha corrections is missing in the increment file"},
    {kNmrNoGamma, "Table of gamma corrections is missing in the increment file"},
    {kNmrSubBinaryError, "Error encountered while reading 'sub.%s'"},
    {kNmrNoMolecule, "Not possible to read input molecule"},
    {kNmrMolfileError, "Error encountered while reading molfile"},
    {kNmrLabelTooLong, "Only 8 characters are allowed for atom labels"},
    {kNmrRingSystem, "Ravlen can't handle this complex ring system in a appropriate way"},
    {kNmrAtomList, "Ravlen cannot calculate shifts for structures containing atom lists"},
};

std::string& Pending() {
    static std::string message;
    return message;
}

uint32_t& MessagesSet() {
    static uint32_t count = 0;
    return count;
}

} // namespace

const char* NMR_NucleusSuffix(int16_t nucleus) {
    return nucleus == kNmrNucleusH1 ? "h1" : "c13";
}

std::string NMR_ErrorString(int16_t status, int16_t nucleus) {
    if (status == kNmrMessageSet) return {};
    for (const StatusText& entry : kTexts) {
        if (entry.status != status) continue;
        std::string text = entry.text;
        const size_t at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, NMR_NucleusSuffix(nucleus));
        return text;
    }
    // A code without an entry still gives a text: -99 becomes "Error encountered: -99 ".
    return "Error encountered: " + std::to_string(status) + " ";
}

int NMR_ErrorText(int16_t status, char* buffer, size_t size, int16_t nucleus) {
    if (status == kNmrMessageSet) return 0;
    const std::string text = NMR_ErrorString(status, nucleus);
    if (buffer && size > 0) {
        // The text is cut to fit, but the full length is returned: "Estimation not possible" with
        // size 10 writes 9 characters and the terminator and returns 24. A result above size
        // therefore means a cut text, and a null buffer only asks for the length.
        const size_t n = text.size() < size - 1 ? text.size() : size - 1;
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return int(text.size() + 1);
}

void NMR_SetMessage(std::string_view text) {
    Pending().assign(text);
    Pending() += '!';
    // Clearing the message does not reset this count, so a step compares the values before and
    // after a call.
    ++MessagesSet();
}

uint32_t NMR_MessagesSet() {
    return MessagesSet();
}

const std::string& NMR_PendingMessage() {
    // The caller gets the live string, which the next set or clear changes; copy it to keep the
    // words.
    return Pending();
}

void NMR_ClearMessage() {
    Pending().clear();
}
