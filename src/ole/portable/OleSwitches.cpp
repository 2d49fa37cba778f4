#include "ole/portable/OleSwitches.h"

#include "core/kvTokenizer.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

bool SameWord(const std::string& word, const char* name) {
    if (word.size() != std::strlen(name)) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

} // namespace

OleSwitches OleServer_ReadSwitches(const char* commandLine) {
    OleSwitches switches;
    if (!commandLine) return switches;
    kvTokenizer words(commandLine, kvTokenizer::Trim | kvTokenizer::Quote, " ");
    words.SetSeparators(" ");
    std::string word;
    while (words.NextToken(word)) {
        if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) continue;
        const std::string name = word.substr(1);
        if (SameWord(name, "Automation"))
            switches.automation = true;
        else if (SameWord(name, "Embedding"))
            switches.embedding = true;
        else if (SameWord(name, "RegToFile"))
            switches.regToFile = true;
        else if (SameWord(name, "UnregServer"))
            switches.unregServer = true;
        else if (SameWord(name, "RegServer"))
            switches.regServer = true;
    }
    return switches;
}
