// Look-ups in the table of commands.
#include "framework/CommandIds.h"

#include <algorithm>
#include <iterator>

const CommandDefinition* Command_Definition(uint16_t id) {
    // The table is in the order of the ids.
    const auto* end = std::end(kCommandDefinitions);
    const auto* found = std::lower_bound(std::begin(kCommandDefinitions), end, id,
                                         [](const CommandDefinition& row, uint16_t value) { return row.id < value; });
    return found != end && found->id == id ? found : nullptr;
}

bool Command_IsDefined(uint16_t id) {
    return (id >= kFirstDynamicCommand && id <= kLastDynamicCommand) || Command_Definition(id) != nullptr;
}
