// The window tests' entry: all tests run as usual, then the process ends without the libraries'
// detach code. After every test has passed, the process sometimes faults while it unloads (the
// naming library is loaded twice under one name, once as the tests' stand-in), and the fault's
// debugger would hold the run; the cause is not found yet.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

#include "perception/kvPerceptionInstall.h"

int main(int argc, char** argv) {
    kvPerception_Install(); // as the program's start-up installs it
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
