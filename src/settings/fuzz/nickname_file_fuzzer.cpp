// libFuzzer target of the nickname file reader: the file is shared with other program
// instances and may be anything; any bytes read or stop with a status, and every record that
// joins the table is one the label parser can expand without leaving its definition.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "settings/portable/NicknameFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    NicknameMap table;
    (void)NicknameFile_Read(data, size, table);
    for (const auto& [name, nickname] : table)
        if (!nickname.definition.IsValid() || name.size() > 63) std::abort();
    return 0;
}
