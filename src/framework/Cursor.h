// Cursors by id: 0 arrow, 1 I-beam, 4 wait; any other id names a "CURS" resource, converted once
// into a system cursor and cached until the program ends.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

constexpr int16_t kCursorArrow = 0;
constexpr int16_t kCursorIBeam = 1;
constexpr int16_t kCursorWait = 4;

// Sets the cursor of the id (the wait cursor while the shell is busy) and answers it; a missing
// resource changes nothing and answers none. The id is remembered in every case.
HCURSOR Cursor_Set(int16_t id);
int16_t Cursor_LastId();
void Cursor_Init();
void Cursor_Show();
void Cursor_Hide();
// Destroys the cached cursors (an exit procedure).
void Cursor_DisposeCache();

// Where "CURS" resources come from: the program's own resources unless another loader is set.
using CursorResourceLoader = bool (*)(int16_t id, std::vector<uint8_t>& out);
void Cursor_SetResourceLoader(CursorResourceLoader loader);
