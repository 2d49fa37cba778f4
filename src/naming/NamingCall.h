// The naming call: one structure text in, a name or an "ERR-" text and a
// message of notes out, every stage of the engine run in a fixed order on the
// one engine state.
#pragma once

#include <cstdint>
#include <string>

namespace tavlex {

// Buffer sizes the host allocates.
constexpr size_t kNameBufferSize = 601;
constexpr size_t kMessageBufferSize = 241;
// The longest dictionary folder taken.
constexpr size_t kMaxFolderLength = 255;

// Names the structure (format "MOLFILE" or "MIRTEX", any case) with the
// dictionary "TVLRD21.QXW" of folder, or of fallbackFolder when folder is
// absent or empty. name receives the name or the error text (601 bytes),
// message the notes (241 bytes; empty after a failure). 0 on success, else
// the failure code. secondName and text are not written.
int32_t NameStructure(const char* structure, const char* format, const char* folder, char* name,
                      char* secondName, char* text, char* message, const std::string& fallbackFolder);

// The steps of a component before its name is assembled: ring systems,
// characteristic groups, charges, ring classes and assemblies, parent
// selection and chain completion. False on failure; true with nothing more
// to do when the groups named the whole component (SkipNaming).
bool PerceiveComponentParent();

} // namespace tavlex
