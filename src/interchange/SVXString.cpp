/*
 * Converts a styled string to and from its binary form: a 16-bit run count, 10 bytes for each run,
 * then the text without a length of its own.
 */
#include "interchange/SVXString.h"

#include <stdexcept>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"

void SVXString::Read(SVXDataSource& source, size_t length)
{
    if (length < 2)
        throw std::runtime_error("SVXString::Read - too short");
    size_t n = source.GetUINT16();
    // One run needs at least 12 bytes; without this check the subtraction below could wrap around.
    if (length < 2 + 10 * n)
        throw std::runtime_error("SVXString::Read - too short");
    for (size_t i = 0; i < n; ++i) {
        SVXStyleRun run;
        run.start = source.GetUINT16();
        run.font = source.GetUINT16();
        run.face = source.GetUINT16();
        run.size = source.GetUINT16();
        run.color = source.GetUINT16();
        // Runs are added to those present, while str is replaced, so read into an empty string.
        runs.push_back(run);
    }
    str = source.GetString(length - 2 - 10 * n);
}

void SVXString::Write(SVXDataSink& sink) const
{
    sink.PutUINT16(static_cast<uint16_t>(runs.size()));
    for (const SVXStyleRun& run : runs) {
        sink.PutUINT16(run.start);
        sink.PutUINT16(run.font);
        sink.PutUINT16(run.face);
        sink.PutUINT16(run.size);
        sink.PutUINT16(run.color);
    }
    if (!str.empty())
        sink.PutBytes(str.data(), str.size());
}

void SVXString::Append(const SVXString& other)
{
    size_t shift = str.size();
    str += other.str;
    for (SVXStyleRun run : other.runs) {
        // Starts count from the beginning of the joined text: appended to "AB", a start of 0
        // becomes 2.
        run.start = static_cast<uint16_t>(run.start + shift);
        runs.push_back(run);
    }
}
