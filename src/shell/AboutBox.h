// The About box (command 5 of the Help menu): a modal dialog whose face the program draws, with
// the product's name and subtitle, the maker lines, a contact block and the version line.
#pragma once

#include <cstdint>

constexpr int32_t kAboutTemplate = 256;
constexpr int32_t kAboutFaceLines = 28;

// Runs the About box modally (the callback of command 5).
void AboutBox_Show();
// Registers command 5 (with the Help menu's commands).
void AboutBox_RegisterCommand();
// The height of one line of the face: ascent, descent and leading of the system font at size 15
// for the screen's scale.
int32_t AboutBox_LineHeight();
