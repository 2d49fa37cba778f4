// The periodic table that the program fills at start-up, loaded once before the tests of a
// program whose connection tables need it.
#pragma once

#include "core/kvPeriodicTable.h"

#include <gtest/gtest.h>

namespace kvtest {

class PeriodicTableEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (kvPeriodicTable::Instance().Count() <= 0)
            kvPeriodicTable::Instance().LoadBuiltIn();
    }
};

}  // namespace kvtest

namespace {

[[maybe_unused]] ::testing::Environment* const g_periodicTable =
    ::testing::AddGlobalTestEnvironment(new kvtest::PeriodicTableEnvironment);

}  // namespace
