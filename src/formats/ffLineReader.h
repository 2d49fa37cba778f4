// ffLineReader: the line-by-line reader of the text structure formats, over a
// stream the caller owns; it counts lines so that errors can name them.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "formats/ffTextError.h"

class ffLineReader {
public:
    explicit ffLineReader(std::istream& in) : m_in(in) {}

    // Reads the next line without its line feed; false when nothing was left
    // (the line is then empty). Either way the line number goes up by one.
    bool ReadLine();
    // The same; kept apart for the readers that read a line as it stands.
    bool ReadLinePlain() { return ReadLine(); }
    bool AtEnd() const;

    const std::string& Line() const { return m_line; }
    int32_t LineNumber() const { return m_lineNumber; }
    // Part of the current line; empty when start lies beyond it.
    std::string Substring(size_t start, size_t length = std::string::npos) const;
    double RealAt(size_t start, size_t length) const;
    int32_t IntAt(size_t start, size_t length) const;
    char CharAt(size_t index) const { return index < m_line.size() ? m_line[index] : '\0'; }

    // Raises ffTextError with the current line's number and text.
    [[noreturn]] void Fail(const std::string& message) const;

    // The record count that bond records are checked against.
    int32_t expectedCount = 0;

private:
    std::istream& m_in;
    std::string m_line;
    int32_t m_lineNumber = 0;
};
