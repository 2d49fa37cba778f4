// ffTextError: raised by the readers of text structure formats; carries the
// number and the text of the offending line beside the message shown to the user.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class ffTextError : public std::runtime_error {
public:
    ffTextError(const std::string& message, int32_t lineNumber, const std::string& lineText)
        : std::runtime_error(message), m_lineNumber(lineNumber), m_lineText(lineText)
    {
    }

    int32_t LineNumber() const { return m_lineNumber; }
    const std::string& LineText() const { return m_lineText; }

private:
    int32_t m_lineNumber;
    std::string m_lineText;
};
