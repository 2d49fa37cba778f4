/* The exported functions of the structure-to-name library: zero-terminated
   8-bit texts in buffers the caller allocates and zeroes (name and second
   name 601 bytes, text 801, message 241). */
#pragma once

#include <stdint.h>

#ifdef _WIN32
#define TAVLEX_CALL __stdcall
#else
#define TAVLEX_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Names the structure (format "MOLFILE" or "MIRTEX") with the dictionary of
   the folder; 0 and the name, or the failure code and its "ERR-" text. */
int32_t TAVLEX_CALL TavlexName(const char* structure, const char* format, const char* folder, char* name,
                               char* secondName, char* text, char* message);
/* "2.02.118", valid while the library is loaded. */
const char* GetTavlexVersionStr(void);
/* The edition text and a zero byte into a buffer of at least 16 bytes. */
void TAVLEX_CALL TavlexVersion(char* buffer);

#ifdef __cplusplus
}
#endif
