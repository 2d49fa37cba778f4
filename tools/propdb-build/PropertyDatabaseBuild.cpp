// The builder of the property library's database of measured values: reads a
// table of structures and values with the molfiles it names and writes the
// database files property.* into the output folder, the codes made by the
// library's own code path.
//
// Usage: propdb_build <table> <molfile folder> <output folder>
#include "propengine/AtomTypes.h"
#include "propengine/DatabaseBuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: propdb_build <table> <molfile folder> <output folder>\n");
        return 2;
    }
    const std::string table = ReadAll(argv[1]);
    if (table.empty()) {
        std::fprintf(stderr, "propdb_build: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::filesystem::path molfiles = argv[2];
    std::filesystem::create_directories(argv[3]);
    propengine::LoadTypeTables();
    std::string message;
    const bool built = propengine::BuildPropertyDatabase(
        table, [&](const std::string& name) { return ReadAll(molfiles / name); }, argv[3], message);
    if (!built) {
        std::fprintf(stderr, "propdb_build: %s: %s\n", argv[1], message.c_str());
        return 1;
    }
    return 0;
}
