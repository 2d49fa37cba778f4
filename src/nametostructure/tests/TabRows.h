// The rows of a tab-separated file of the name-to-structure test data, comment lines ("#") and
// empty lines passed over.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::vector<std::string>> TestDataRows(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(std::string(SKELVANE_NTS_TEST_DATA "/") + file);
    EXPECT_TRUE(in) << file;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream cut(line);
        for (std::string field; std::getline(cut, field, '\t');)
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}
