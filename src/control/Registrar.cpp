/*
 * Turns a registry script into registry keys, or takes those keys out again. Registrar_Run has the
 * parser read the whole text into a tree of keys and checks the root names before it touches the
 * registry, so a script with a mistake changes nothing. It then walks the keys under each root:
 * Write creates a key before its children, while Remove deals with the children before it judges
 * the key itself.
 */
#include "control/Registrar.h"

#include <cctype>
#include <memory>
#include <vector>

namespace {

// One key of the script with all that is nested in it. hasDefault tells an empty default value
// from none at all, so = s '' still writes an empty string.
struct Key {
    std::string name;
    bool forceRemove = false, noRemove = false;
    bool hasDefault = false;
    std::string defaultValue;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<Key> children;
};

class Parser {
public:
    Parser(const std::string& text, const std::map<std::string, std::string>& replacements)
        : text_(text), replacements_(replacements) {}

    bool Parse(std::vector<Key>& roots) {
        while (Skip(), pos_ < text_.size()) {
            Key root;
            if (!Token(root.name) || !ParseBody(root)) return false;
            roots.push_back(std::move(root));
        }
        return true;
    }

private:
    void Skip() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // A bare word, a quoted string with its replacements, or one of "{", "}" and "=".
    bool Token(std::string& out) {
        Skip();
        out.clear();
        if (pos_ >= text_.size()) return false;
        const char c = text_[pos_];
        if (c == '{' || c == '}' || c == '=') {
            out = c;
            ++pos_;
            return true;
        }
        if (c == '\'') {
            ++pos_;
            while (pos_ < text_.size()) {
                const char d = text_[pos_++];
                if (d == '\'') {
                    // A doubled quote inside a string stands for one quote and does not end it:
                    // 'it''s' gives it's.
                    if (pos_ < text_.size() && text_[pos_] == '\'') {
                        out += '\'';
                        ++pos_;
                        continue;
                    }
                    return Replace(out);
                }
                out += d;
            }
            return false;
        }
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) && text_[pos_] != '=' &&
               text_[pos_] != '{' && text_[pos_] != '}')
            out += text_[pos_++];
        return !out.empty() && Replace(out);
    }
    // Works on a finished token, so braces, blanks or equal signs in a replacement's value stay
    // part of the word and are not split again. %% gives a single percent sign; an unclosed
    // percent or a name that is not in the map fails the whole parse.
    bool Replace(std::string& s) const {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '%') {
                out += s[i];
                continue;
            }
            const size_t end = s.find('%', i + 1);
            if (end == std::string::npos) return false;
            if (end == i + 1) {
                out += '%';
            } else {
                auto found = replacements_.find(s.substr(i + 1, end - i - 1));
                if (found == replacements_.end()) return false;
                out += found->second;
            }
            i = end;
        }
        s = out;
        return true;
    }
    // Reads one token and puts the position back, so a caller that gets true must still take the
    // token itself.
    bool Peek(const char* what) {
        const size_t saved = pos_;
        std::string t;
        const bool is = Token(t) && t == what;
        pos_ = saved;
        return is;
    }
    bool StringValue(std::string& out) {
        std::string kind;
        if (!Token(kind) || kind != "s") return false;
        return Token(out);
    }
    // After a key's name: "= s 'value'" and a braced body, each optional.
    bool ParseBody(Key& key) {
        if (Peek("=")) {
            std::string eq;
            Token(eq);
            if (!StringValue(key.defaultValue)) return false;
            key.hasDefault = true;
        }
        if (!Peek("{")) return true;
        std::string brace;
        Token(brace);
        // Ends well only at the closing brace; text that runs out first fails. A modifier is
        // followed by the key's name, which then replaces it in t.
        for (;;) {
            std::string t;
            if (!Token(t)) return false;
            if (t == "}") return true;
            if (t == "val") {
                std::string name, eq, value;
                if (!Token(name) || !Token(eq) || eq != "=" || !StringValue(value)) return false;
                key.values.emplace_back(name, value);
                continue;
            }
            Key child;
            if (t == "ForceRemove") {
                child.forceRemove = true;
                if (!Token(t)) return false;
            } else if (t == "NoRemove") {
                child.noRemove = true;
                if (!Token(t)) return false;
            }
            child.name = t;
            if (!ParseBody(child)) return false;
            key.children.push_back(std::move(child));
        }
    }

    const std::string& text_;
    const std::map<std::string, std::string>& replacements_;
    size_t pos_ = 0;
};

HKEY RootOf(const std::string& name) {
    if (name == "HKCR" || name == "HKEY_CLASSES_ROOT") return HKEY_CLASSES_ROOT;
    if (name == "HKCU" || name == "HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
    if (name == "HKLM" || name == "HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
    return nullptr;
}

// A child is created through its parent's open handle, so parents come first. ForceRemove drops
// the old key with its subtree before that, so nothing from an earlier registration survives under
// it. A failure stops the rest of this branch, but the handle is still closed and what was already
// written stays.
HRESULT Write(HKEY parent, const Key& key) {
    if (key.forceRemove) RegDeleteTreeA(parent, key.name.c_str());
    HKEY k = nullptr;
    LONG e = RegCreateKeyExA(parent, key.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    if (e != ERROR_SUCCESS) return HRESULT_FROM_WIN32(e);
    HRESULT hr = S_OK;
    // Without a default, e is still ERROR_SUCCESS from the creation. The sizes here and below
    // count the terminating null.
    if (key.hasDefault)
        e = RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(key.defaultValue.c_str()),
                           static_cast<DWORD>(key.defaultValue.size() + 1));
    if (e != ERROR_SUCCESS) hr = HRESULT_FROM_WIN32(e);
    for (const auto& v : key.values) {
        if (FAILED(hr)) break;
        e = RegSetValueExA(k, v.first.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.second.c_str()),
                           static_cast<DWORD>(v.second.size() + 1));
        if (e != ERROR_SUCCESS) hr = HRESULT_FROM_WIN32(e);
    }
    for (const Key& child : key.children) {
        if (FAILED(hr)) break;
        hr = Write(k, child);
    }
    RegCloseKey(k);
    return hr;
}

// Works from the deepest keys up, so the subkeys are counted after the script's children have been
// dealt with. With NoRemove CLSID over a ForceRemove key, the inner key is deleted with its
// subtree and CLSID stays. A key that cannot be opened is passed over.
void Remove(HKEY parent, const Key& key) {
    if (key.forceRemove) {
        RegDeleteTreeA(parent, key.name.c_str());
        return;
    }
    HKEY k = nullptr;
    if (RegOpenKeyExA(parent, key.name.c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return;
    for (const Key& child : key.children)
        Remove(k, child);
    DWORD subkeys = 0, values = 0;
    RegQueryInfoKeyA(k, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(k);
    // A key this script made, left without subkeys, goes; so do its values with it.
    if (!key.noRemove && subkeys == 0) RegDeleteTreeA(parent, key.name.c_str());
}

} // namespace

HRESULT Registrar_Run(const std::string& script, const std::map<std::string, std::string>& replacements,
                      bool registering) {
    std::vector<Key> roots;
    if (!Parser(script, replacements).Parse(roots)) return E_INVALIDARG;
    // Each root is checked before the first write, so an unknown one in the last block keeps the
    // earlier blocks from being written too.
    for (const Key& root : roots)
        if (!RootOf(root.name)) return E_INVALIDARG;
    HRESULT first = S_OK;
    for (const Key& root : roots)
        for (const Key& child : root.children) {
            if (registering) {
                const HRESULT hr = Write(RootOf(root.name), child);
                // A failed key does not stop its siblings; the caller gets the first failure.
                // Removal reports nothing, so it leaves S_OK here.
                if (FAILED(hr) && SUCCEEDED(first)) first = hr;
            } else {
                Remove(RootOf(root.name), child);
            }
        }
    return first;
}
