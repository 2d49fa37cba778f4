// String-table entries and "STRI" string lists of the program's resources.
#include "framework/ResourceStrings.h"

#include <windows.h>

#include "framework/AppFrame.h"

namespace {

OSErr gResourceError = noErr;

constexpr int kStringBufferSize = 255;

// The raw bytes of a custom resource of the program, or none.
const uint8_t* FindCustomResource(const char* type, int16_t id, size_t& size) {
    HMODULE module = App_Instance();
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(static_cast<uint16_t>(id)), type);
    if (!info) return nullptr;
    HGLOBAL loaded = LoadResource(module, info);
    if (!loaded) {
        gResourceError = static_cast<OSErr>(OSErr_FromFailedCall(421));
        return nullptr;
    }
    size = SizeofResource(module, info);
    return static_cast<const uint8_t*>(LockResource(loaded));
}

int16_t ReadCount(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    return static_cast<int16_t>(data[0] | (data[1] << 8));
}

} // namespace

std::string Rsrc_ReplaceArguments(const std::string& text, const std::string& a0, const std::string& a1,
                                  const std::string& a2, const std::string& a3) {
    const std::string* args[4] = {&a0, &a1, &a2, &a3};
    std::string out;
    out.reserve(text.size());
    // One pass over the template: an argument's own text is never searched for markers.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            const std::string& arg = *args[text[i + 1] - '0'];
            if (!arg.empty()) {
                out += arg;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string& Rsrc_GetString(std::string& out, int16_t id, const std::string& a0, const std::string& a1,
                            const std::string& a2, const std::string& a3) {
    char buffer[kStringBufferSize] = {};
    const int length = LoadStringA(App_Instance(), static_cast<uint16_t>(id), buffer, kStringBufferSize);
    if (length <= 0) {
        Trace_Text(("String Resource " + std::to_string(id) + " not found").c_str());
        out.clear();
        return out;
    }
    out = Rsrc_ReplaceArguments(std::string(buffer, static_cast<size_t>(length)), a0, a1, a2, a3);
    return out;
}

bool Rsrc_StringListEntry(const uint8_t* data, size_t size, int16_t index, std::string& out) {
    out.clear();
    if (!data || size < 2) return false;
    const int16_t count = ReadCount(data, size);
    size_t at = 2;
    if (count > 0) {
        if (index <= 0 || index > count) return false;
        for (int16_t i = 1;; ++i) {
            if (at >= size) return false;
            const size_t length = data[at++];
            if (at + length > size) return false;
            if (i == index) {
                out.assign(reinterpret_cast<const char*>(data + at), length);
                return true;
            }
            at += length;
        }
    }
    // Count 0: zero-terminated strings up to the end of the resource.
    for (int16_t i = 1;; ++i) {
        if (at >= size) return false;
        size_t end = at;
        while (end < size && data[end] != 0)
            ++end;
        if (i >= index) {
            out.assign(reinterpret_cast<const char*>(data + at), end - at);
            return true;
        }
        at = end + 1;
    }
}

std::string& Rsrc_GetIndString(std::string& out, int16_t id, int16_t index) {
    gResourceError = noErr;
    out.clear();
    size_t size = 0;
    const uint8_t* data = FindCustomResource("STRI", id, size);
    if (!data) {
        if (gResourceError == noErr) gResourceError = static_cast<OSErr>(OSErr_FromFailedCall(415));
        return out;
    }
    if (!Rsrc_StringListEntry(data, size, index, out)) gResourceError = paramErr;
    return out;
}

std::vector<std::string>& Rsrc_GetStringList(std::vector<std::string>& out, int16_t id) {
    out.clear();
    size_t size = 0;
    const uint8_t* data = FindCustomResource("STRI", id, size);
    if (!data) return out;
    const int16_t count = ReadCount(data, size);
    std::string entry;
    for (int16_t i = 1; i <= count && Rsrc_StringListEntry(data, size, i, entry); ++i)
        out.push_back(entry);
    return out;
}

void Rsrc_SetError(OSErr error) {
    gResourceError = error;
}

OSErr Rsrc_Error() {
    const OSErr error = gResourceError;
    gResourceError = noErr;
    return error;
}
