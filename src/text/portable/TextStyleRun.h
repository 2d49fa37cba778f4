// One style run of a text and the operations on a text's sorted run list and line starts that
// need nothing of the window layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Longest text a text object holds: character positions of runs and lines are 16-bit.
constexpr int32_t kTextMaxLength = 32767;

struct TextStyleRun {
    int16_t start = 0;    // first character of the run
    int16_t font = 0;     // font id of the framework's font table
    double size = 0.0;    // document units (points times the screen's twips per pixel)
    uint8_t face = 0;     // TextFace bits
    int16_t color = 3;    // colour index; 3 is the default foreground
};

bool operator==(const TextStyleRun& a, const TextStyleRun& b);

// Inserts a run into a list sorted by start, merging it into a neighbour whose face AND mask,
// font and size equal it (mask 255 compares every face bit).
void Runs_ApplyStyle(std::vector<TextStyleRun>& runs, const TextStyleRun& run, uint8_t mask);

// The index of the run that holds a character (the last run starting at or before it); 0 for
// an empty list or a position before every run.
size_t Runs_IndexAt(const std::vector<TextStyleRun>& runs, int32_t position);

// Removes adjacent duplicate positions of a line-start list.
void LineStarts_Normalize(std::vector<int16_t>& starts);
