/*
 * Converts each non-empty line of the file named by the PROBE environment variable and prints the
 * name, its structure description or NONE, and the converter's message, separated by tabs; without
 * the variable the test is skipped.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include "nametostructure/tests/MoleculeDescription.h"
#include "nametostructure/tests/ShippedLexicon.h"
TEST(ZzScratch, Probe) {
    const char* f = std::getenv("PROBE");
    if (!f) GTEST_SKIP();
    std::ifstream in(f);
    for (std::string name; std::getline(in, name);) {
        if (name.empty()) continue;
        std::string msg;
        auto m = ShippedLexicon().ConvertName(name, msg, false, true, true);
        if (m) printf("%s\t%s\t%s\n", name.c_str(), DescribeMolecule(*m, false).c_str(), msg.c_str());
        else printf("%s\tNONE\t%s\n", name.c_str(), msg.c_str());
    }
}
