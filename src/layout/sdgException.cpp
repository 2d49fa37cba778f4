/*
 * Composes the message once, in the static MessageFor, while runtime_error is being constructed;
 * no member is set yet, so MessageFor must work from its arguments alone.
 */
#include "layout/sdgException.h"

sdgException::sdgException(int32_t code, std::optional<std::string> detail)
    : std::runtime_error(MessageFor(code, detail)), m_code(code) {}

std::string sdgException::MessageFor(int32_t code, const std::optional<std::string>& detail) {
    // Code 0 wins over a detail, which is then dropped.
    if (code == kNone) return "No error";
    std::string text;
    if (code == kBailout)
        text = "Preemptive bailout to avoid memory corruption";
    else if (code == kTimeLimit)
        text = "Took too long";
    if (detail) {
        if (!text.empty()) text += ": ";
        text += *detail;
    } else if (text.empty()) {
        text = "SDG error";
    }
    return text;
}
