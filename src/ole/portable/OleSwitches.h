// The server switches of the program's command line: "/Automation", "/Embedding",
// "/RegToFile", "/UnregServer" and "/RegServer", each also with "-" in front and in any letter
// case. Words are split at blanks, a word in single or double quotes being one word; words that
// are no switch are left for the opening of documents.
#pragma once

struct OleSwitches {
    bool automation = false;
    bool embedding = false;
    bool regToFile = false;
    bool unregServer = false;
    bool regServer = false;
};

OleSwitches OleServer_ReadSwitches(const char* commandLine);
