/*
 * Gives the text structure readers one current line at a time, with fixed-column access to it and
 * errors that carry its number.
 */
#include "formats/ffLineReader.h"

#include "formats/FormatShared.h"

bool ffLineReader::ReadLine()
{
    ++m_lineNumber;
    m_line.clear();
    if (AtEnd()) return false;
    Stream_ReadLine(m_in, m_line);
    return true;
}

bool ffLineReader::AtEnd() const
{
    // peek() looks past the last line feed, so a file ending in one yields no extra empty line.
    return !m_in.good() || m_in.peek() == std::char_traits<char>::eof();
}

std::string ffLineReader::Substring(size_t start, size_t length) const
{
    if (start >= m_line.size()) return std::string();
    return m_line.substr(start, length);
}

double ffLineReader::RealAt(size_t start, size_t length) const
{
    return Str_ParseReal(m_line, start, length);
}

int32_t ffLineReader::IntAt(size_t start, size_t length) const
{
    return Str_ParseInt(m_line, start, length);
}

void ffLineReader::Fail(const std::string& message) const
{
    throw ffTextError(message, m_lineNumber, m_line);
}
