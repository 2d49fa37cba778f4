// The list of exit procedures.
#include "framework/portable/ExitProcs.h"

#include <memory>

namespace {

struct ExitProcNode {
    ExitProc proc;
    std::unique_ptr<ExitProcNode> next;
};

std::unique_ptr<ExitProcNode> gExitProcs;

bool ExitProcs_Contains(ExitProc proc) {
    for (const ExitProcNode* node = gExitProcs.get(); node; node = node->next.get())
        if (node->proc == proc) return true;
    return false;
}

} // namespace

void App_AddExitProc(ExitProc proc) {
    if (!proc || ExitProcs_Contains(proc)) return;
    auto node = std::make_unique<ExitProcNode>();
    node->proc = proc;
    node->next = std::move(gExitProcs);
    gExitProcs = std::move(node);
}

void App_RunExitProcs() {
    while (gExitProcs) {
        std::unique_ptr<ExitProcNode> node = std::move(gExitProcs);
        gExitProcs = std::move(node->next);
        node->proc();
    }
}
