// sdgException: the error of the structure layout, a code (0 none, 1
// preemptive bailout, 2 time limit, 3 any other failure) with a message made
// from the code and an optional detail text.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

class sdgException : public std::runtime_error {
public:
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kBailout = 1;
    static constexpr int32_t kTimeLimit = 2;
    static constexpr int32_t kOther = 3;

    explicit sdgException(int32_t code = kNone, std::optional<std::string> detail = std::nullopt);

    int32_t Code() const { return m_code; }
    std::string Message() const { return what(); }

    // The message of a code and an optional detail: "No error" for code 0;
    // otherwise the code's base text, ": " when both it and a detail are
    // there, then the detail; "SDG error" when neither is there.
    static std::string MessageFor(int32_t code, const std::optional<std::string>& detail);

private:
    int32_t m_code;
};
