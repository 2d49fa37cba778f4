// The NMR data compiler: reads the text forms of one nucleus's substructure
// definitions and increment tables, writes the packed binary files the
// prediction reads, reads them back and checks that they hold the same data.
// Any message of the readers (a cut name, a table without definition) is an
// error here: the shipped data must read cleanly.
//
// Usage: nmr_datac <substructure text> <increment text> <sub output> <inc output>
#include "nmr/NmrDataFiles.h"
#include "nmr/NmrStatus.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool ReadAll(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteAll(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "nmr_datac: %s\n", what.c_str());
    return 1;
}

// Reads one text form; a status or a message fails.
bool ReadText(const char* path, bool substructures, NmrDataSet& data, std::string& error) {
    std::string text;
    if (!ReadAll(path, text)) {
        error = std::string("cannot read ") + path;
        return false;
    }
    NMR_ClearMessage();
    const int16_t status =
        substructures ? NMR_ReadSubstructureText(text, data) : NMR_ReadIncrementText(text, data);
    if (status != kNmrOk || !NMR_PendingMessage().empty()) {
        error = std::string(path) + ":";
        if (status != kNmrOk)
            error += " line " + std::to_string(data.errorLine) + ": " + NMR_ErrorString(status, data.nucleus);
        if (!NMR_PendingMessage().empty()) error += " " + NMR_PendingMessage();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return Fail("usage: nmr_datac <substructure text> <increment text> <sub output> <inc output>");
    NmrDataSet text;
    const std::string name = argv[1];
    text.nucleus =
        name.size() >= 3 && name.compare(name.size() - 3, 3, ".h1") == 0 ? kNmrNucleusH1 : kNmrNucleusC13;
    std::string error;
    if (!ReadText(argv[1], true, text, error) || !ReadText(argv[2], false, text, error)) return Fail(error);
    std::string sub, inc;
    if (!NMR_WriteSubstructureBinary(text, sub, error) || !NMR_WriteIncrementBinary(text, inc, error))
        return Fail(error);
    NmrDataSet binary;
    NMR_ClearMessage();
    if (NMR_ReadSubstructureBinary(sub, binary) != kNmrOk || NMR_ReadIncrementBinary(inc, binary) != kNmrOk ||
        !NMR_PendingMessage().empty())
        return Fail("the written binary data do not read back");
    if (!NMR_SameData(text, binary, &error))
        return Fail("the written binary data differ from the text: " + error);
    if (!WriteAll(argv[3], sub) || !WriteAll(argv[4], inc)) return Fail("cannot write the binary files");
    return 0;
}
