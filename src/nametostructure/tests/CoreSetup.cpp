// The chemistry core's tables are filled once before the tests run, as the
// program does at start-up.
#include <gtest/gtest.h>

#include "core/kvCore.h"

namespace {

class CoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override { kvCore_Init(); }
};

const auto* const kCoreEnvironment = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

} // namespace
