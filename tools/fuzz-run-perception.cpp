// Linked by tools/fuzz-run into every libFuzzer target whose readers reach perception: the
// perception engine is installed before the first input, as the program's start-up installs
// it. libFuzzer keeps main to itself, and a target may have an LLVMFuzzerInitialize of its own.
#include "perception/kvPerceptionInstall.h"

__attribute__((constructor)) static void InstallPerception() {
    kvPerception_Install();
}
