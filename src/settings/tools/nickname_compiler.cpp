// Compiles the readable default nicknames into the program's nickname file:
//   nickname_compiler <output .dat> <source .txt>
#include <fstream>
#include <iostream>
#include <sstream>

#include "settings/portable/NicknameFile.h"
#include "settings/tools/NicknameSource.h"

// Returns 2 for wrong arguments and 1 for any failure noticed later.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: nickname_compiler output.dat source.txt\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << argv[2] << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    NicknameMap table;
    try {
        for (Nickname& n : NicknameSource_Read(text.str(), 20.0)) {
            // Copied before the move, because the message below still needs the name.
            const std::string name = n.definition.name;
            // An insertion that finds the name already there changes nothing and reports false, so
            // a repeated name stops the run.
            if (!table.emplace(name, std::move(n)).second) {
                std::cerr << argv[2] << ": " << name << " defined twice\n";
                return 1;
            }
        }
    } catch (const NicknameSourceError& e) {
        std::cerr << argv[2] << ":" << e.line << ": " << e.message << "\n";
        return 1;
    }
    // Opened only after the whole source has been read without error, so a bad source leaves an
    // existing output file as it was.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << NicknameFile_Write(table);
    return out ? 0 : 1;
}
