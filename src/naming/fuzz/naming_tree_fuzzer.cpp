// libFuzzer target of the name tree on molfile text: after the naming call's
// own steps with the staged dictionary, the tree is built or refused without
// an internal failure, a built tree places every heavy atom and leaves no
// marked bond, and nothing stays allocated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "naming/tests/NameTreeRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const naming_test::TreeRun run = naming_test::BuildTreeOfMolfile(text);
    if (run.code == -1 || run.code == tavlex::kTreeInternalError) std::abort();
    if (run.code == 0 && (!run.unplaced.empty() || run.markedLeft)) std::abort();
    return 0;
}
