// The program's side of the structure-to-name library that needs no window layer: where the
// library is looked for, its version as shown, how its answer buffers become a name or an error,
// its markup turned into styled caption text, and its atom-number text split per molfile atom.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "text/portable/TextStyleRun.h"

// A name as captions hold it: the characters and their style runs, sorted by start.
struct StyledName {
    std::string text;
    std::vector<TextStyleRun> runs;
};

// The library's markup: "#…!" italic, "%…&" superscript, "$x" the character x in font 7. The text
// starts as one run of the caption style, whose subscript and superscript bits are cleared and
// whose colour is index 3.
StyledName Name_ApplyMarkup(const std::string& text, const TextStyleRun& captionStyle);

// "1_2_-_3" gives one entry per molfile atom in molfile order; "-" (no number) is an empty entry.
std::vector<std::string> Name_SplitAtomNumbers(const std::string& text);

// The engine version as shown: at most 4 characters, and a "0" in the third place dropped
// ("2.02.118" is shown as "2.2"); 3 characters or fewer are shown as they are.
std::string Naming_ShortVersion(const std::string& version);

// What a naming call answered. failed: the answer was an error ("ERR-" and a three-digit code,
// over 10 characters); message is then the text to show; else text is the name with its notes.
struct NamingReply {
    bool failed = false;
    std::string text;
    std::string message;
};

// The name buffer (or the second name when it is empty) with the message buffer after a line
// break. An error 219 on a drawing with ring markers or curves is reported as unsupported
// delocalised systems.
NamingReply Naming_ReadReply(const std::string& name, const std::string& secondName, const std::string& message,
                             bool drawingHasDelocalisedMarkers);

// Where the library was found: status 0 with the path to load (which may not exist when nothing
// was found and no registered location applies), or -43 when the registered location holds none.
struct NamingLocation {
    int16_t status = 0;
    std::string path;
};

// The search order: the program folder, the items folder, the folder containing the items folder,
// then the registered location. Folders end with a backslash; registeredFolder is null when the
// registry value cannot be read. exists answers whether the system reports attributes for a path.
NamingLocation Naming_Locate(const std::string& programFolder, const std::string& itemsFolder,
                             const std::string* registeredFolder,
                             const std::function<bool(const std::string&)>& exists);
