/*
 * Turns a slot of found records into one flat text and copies answers into the caller's fixed-size
 * buffers. RecordText builds the fields, and ComposeAnswerRecords writes its result whole or
 * refuses. CopyReport handles text made of lines, so it can shorten it at a line end.
 */
#include "propengine/AnswerTexts.h"

#include "propengine/Real6.h"
#include "propengine/TextUtilities.h"

#include <cstring>

namespace propengine {

namespace {
void AppendField(std::string& text, const std::string& field)
{
    // The cast keeps bytes from 128 up, which are negative where char is signed, from counting as
    // control characters.
    for (char c : field) text += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    text += kFieldSeparator;
}

std::string Number(double value) { return FormatRealValue(Real6::From(value), 5, 2); }
} // namespace

std::string RecordText(const CDBVector& records, int32_t slot)
{
    const int32_t n = records.GetItemCount(slot);
    std::string text;
    AppendField(text, std::to_string(n));
    for (int32_t i = 0; i < n; ++i) {
        AppendField(text, std::to_string(records.GetItemField(slot, i)));
        // Only the low seven bits are written, so 0x85 comes out as 5.
        AppendField(text, std::to_string(records.GetItemProperty(slot, i) & 0x7F));
        AppendField(text, std::to_string(records.GetItemMethod(slot, i) & 0x7F));
        AppendField(text, Number(records.GetItemValue(slot, i)));
        AppendField(text, Number(records.GetItemError(slot, i)));
        for (int t = 1; t <= 5; ++t) AppendField(text, records.GetItemText(slot, i, t));
    }
    return text;
}

int32_t ComposeAnswerRecords(const CDBVector* records, int32_t slot, char** buffer)
{
    int32_t position = 0;
    if (!records || !records->FindSlot(slot, position) || !buffer || !*buffer) return 1;
    const std::string text = RecordText(*records, slot);
    // A cut record text would misparse: it is written whole or not at all.
    if (text.size() + 1 > kAnswerBufferSize) return 1;
    std::memcpy(*buffer, text.c_str(), text.size() + 1);
    return 0;
}

void CopyReport(const std::string& report, char** buffer)
{
    if (!buffer || !*buffer) return;
    size_t length = report.size();
    if (length + 1 > kAnswerBufferSize) {
        // The newline kept may stand at index 19998 at the latest, which leaves index 19999 for
        // the closing null. With no newline in that range the answer is empty.
        const size_t lineEnd = report.rfind('\n', kAnswerBufferSize - 2);
        length = lineEnd == std::string::npos ? 0 : lineEnd + 1;
    }
    std::memcpy(*buffer, report.data(), length);
    (*buffer)[length] = '\0';
}

} // namespace propengine
