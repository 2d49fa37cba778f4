/*
 * Converts integer lists to a tagged binary property or to blank-separated decimals, and reads the
 * decimals back with the number scanner of SVXMLForm.
 */
#include "interchange/SVXIDList.h"

#include "interchange/SVXDataSink.h"
#include "interchange/SVXMLForm.h"

void SVXPutINT32List(SVXDataSink& sink, uint16_t tag, std::span<const int32_t> values)
{
    if (values.empty())
        return;
    sink.PutTag(tag);
    sink.PutLength(4 * values.size());
    for (int32_t value : values)
        sink.PutUINT32(static_cast<uint32_t>(value));
}

std::string SVXFormatINT32List(std::span<const int32_t> values)
{
    std::string text;
    for (int32_t value : values) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(value);
    }
    return text;
}

std::vector<int32_t> SVXParseINT32List(const std::string& text)
{
    std::vector<int32_t> values;
    // The numbers pass through double, which holds every 32-bit integer exactly; "7.9" gives 7 and
    // "3000000000" saturates to INT32_MAX.
    for (double value : SVXParseNumbers(text))
        values.push_back(SVXTruncate(value));
    return values;
}
