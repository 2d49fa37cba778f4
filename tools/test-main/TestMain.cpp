// The main of every test program: it installs the perception library's engine, as the
// program's start-up does, then runs the cases.
#include <gmock/gmock.h>

#include "perception/kvPerceptionInstall.h"

int main(int argc, char** argv) {
    kvPerception_Install();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
