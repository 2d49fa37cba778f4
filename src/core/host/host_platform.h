// The platform side of the host layer: each function has one body in
// host_posix.cpp and one in host_win32.cpp. Only host_common.cpp calls them.
#pragma once

#include <cstdint>
#include <string>

#include "core/host/host.h"

namespace host::platform {

uint32_t TickCount();
uint32_t ProcessorClock();
uint64_t FileTimeNow(); // 0 when the clock cannot be converted
void Sleep(int milliseconds);
int LastSystemError();
std::string SystemErrorText(int code); // may be empty
void ReadPunctuation(char* decimalPoint, char* thousandsSeparator, int* groupingSize);
void DebugOutput(const char* text);
void ShowMessageBox(const char* text, const char* caption);
// Local time of a file time by the platform's zone rules for that date.
bool LocalTimeFromFileTime(uint64_t fileTime, LocalTime* out);

} // namespace host::platform
