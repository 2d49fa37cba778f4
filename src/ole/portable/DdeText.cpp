#include "ole/portable/DdeText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/kvText.h"
#include "core/kvTokenizer.h"

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool SameIgnoringCase(const std::string& a, const std::string& b, size_t n) {
    if (a.size() < n || b.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct TransferName {
    int32_t code;
    const char* name;
};
// Ascending code, names of one code in their order: the first that matches wins.
constexpr TransferName kTransferNames[] = {
    {kTransferClipboard, "CLIP_BINARY"}, {kTransferClipboard, "CLIPBOARD"}, {kTransferFile, "FILE"},
    {kTransferDocument, "DOCUMENT"},     {kTransferClipSmiles, "CLIP_SMILES"}, {kTransferClipSln, "CLIP_SLN"},
    {kTransferTextSmiles, "TEXT_SMILES"}, {kTransferFileSmiles, "FILE_SMILES"},
};

std::vector<std::string> Split(const std::string& text, const char* separators) {
    kvTokenizer tokenizer(text, kvTokenizer::Trim | kvTokenizer::Quote, " ");
    tokenizer.SetSeparators(separators);
    std::vector<std::string> tokens;
    std::string token;
    while (tokenizer.NextToken(token)) tokens.push_back(token);
    return tokens;
}

} // namespace

bool DdeTopic_Parse(const std::string& topic, std::string& canonical, int32_t& number) {
    number = 0;
    const size_t hash = topic.find('#');
    if (hash == std::string::npos) {
        canonical = topic;
        return true;
    }
    const std::string digits = topic.substr(hash + 1);
    // Digits only after an optional minus, and few enough to stay a 32-bit number.
    if (digits.size() > 10 || !kvIsIntegerText(digits.c_str())) return false;
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    if (value < INT32_MIN || value > INT32_MAX) return false;
    number = static_cast<int32_t>(value);
    canonical = topic.substr(0, hash);
    return true;
}

DdeCommandText DdeCommand_Split(const std::string& text) {
    DdeCommandText command;
    command.whole = text.substr(0, text.find('\0'));
    const size_t blank = text.find(' ');
    command.word = text.substr(0, blank);
    if (!command.word.empty() && command.word.back() == '\0') command.word.pop_back();
    command.word = Upper(command.word);
    if (blank != std::string::npos) {
        command.hasArguments = true;
        const size_t start = text.find_first_not_of(' ', blank);
        if (start != std::string::npos) command.arguments = text.substr(start);
        command.arguments = command.arguments.substr(0, command.arguments.find('\0'));
    }
    return command;
}

bool DdeExecute_Text(const unsigned char* data, size_t size, std::string& text) {
    if (!data || size == 0 || size > kDdeMaxExecuteBytes) return false;
    text.assign(reinterpret_cast<const char*>(data), size);
    // The zero byte that ends most execute strings goes with the white space after the command.
    while (!text.empty() && (text.back() == '\0' || std::isspace(static_cast<unsigned char>(text.back()))))
        text.pop_back();
    return true;
}

std::vector<unsigned char> DdeReply_Bytes(const std::string& message, const std::vector<unsigned char>& data) {
    const size_t length = std::min<size_t>(message.size(), 255);
    std::vector<unsigned char> reply;
    reply.reserve(2 + length + data.size());
    reply.push_back(message.empty() ? 1 : 0);
    reply.push_back(static_cast<unsigned char>(length));
    reply.insert(reply.end(), message.begin(), message.begin() + static_cast<std::ptrdiff_t>(length));
    reply.insert(reply.end(), data.begin(), data.end());
    return reply;
}

bool DdeText_NextWord(const std::string& text, size_t at, std::string& word, size_t& next) {
    word.clear();
    next = text.size();
    if (at >= text.size()) return false;
    const size_t start = text.find_first_not_of(' ', at);
    if (start == std::string::npos) return false;
    const char first = text[start];
    if (first == '"' || first == '\'') {
        const size_t close = text.find(first, start + 1);
        word = text.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        next = close == std::string::npos ? text.size() : close + 1;
    } else {
        const size_t end = text.find(' ', start);
        word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        next = end == std::string::npos ? text.size() : end;
    }
    if (word.size() > kDdeMaxWord) {
        word.clear();
        return false;
    }
    return true;
}

std::vector<std::string> DdeText_Tokens(const std::string& text) {
    // The separator after a closing quote would otherwise give an empty token of its own.
    std::vector<std::string> tokens = Split(text, ", \t");
    tokens.erase(std::remove(tokens.begin(), tokens.end(), std::string()), tokens.end());
    return tokens;
}

bool DDE_ParseTransferSpec(const std::string& text, TransferSpec& spec) {
    spec = TransferSpec{};
    for (const std::string& token : Split(text, ", \t")) {
        if (token.empty()) continue;
        const size_t equals = token.find('=');
        const std::string name = token.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : token.substr(equals + 1);
        int32_t code = -1;
        for (const TransferName& entry : kTransferNames) {
            const std::string known = entry.name;
            const size_t n = std::max<size_t>(1, std::min(known.size(), name.size()));
            if (SameIgnoringCase(name, known, n)) {
                code = entry.code;
                break;
            }
        }
        if (code == kTransferFile && value.empty()) return false;
        if (code < 0) {
            if (!value.empty() || equals != std::string::npos) return false;
            code = kTransferFile; // a bare path names a file
            spec.codes.push_back(code);
            spec.values.push_back(token);
            continue;
        }
        spec.codes.push_back(code);
        spec.values.push_back(value);
    }
    return true;
}

bool DDE_ParseTransfer(const std::string& arguments, TransferSpec& source, TransferSpec& destination) {
    const std::vector<std::string> tokens = Split(arguments, " ");
    if (tokens.size() < 4 || tokens[0].empty() || tokens[0][0] != '<' || tokens[2].empty() || tokens[2][0] != '>')
        return false;
    if (!DDE_ParseTransferSpec(tokens[1], source) || !DDE_ParseTransferSpec(tokens[3], destination)) return false;
    return source.codes.size() == 1 && !destination.codes.empty();
}

bool DdeScale_Factor(const std::string& word, double& factor) {
    factor = 1.0;
    if (word.empty()) return false;
    char* end = nullptr;
    const double number = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0' || !std::isfinite(number) || number <= 0) return false;
    const double scaled = number * 0.01;
    if (scaled <= 0.01 || scaled > 100) return false;
    factor = scaled;
    return true;
}
