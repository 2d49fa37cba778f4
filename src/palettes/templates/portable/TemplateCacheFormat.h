// The picture cache beside a template file: its name, and its bytes (little-endian) - the mark
// "SKLR", version 0, the cell height and width in pixels, the frame of the grid picture twice,
// the length of the picture data and the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/portable/Status.h"

constexpr size_t kTemplateCacheHeaderSize = 30;

struct TemplateCacheHeader {
    int16_t cellHeight = 0;
    int16_t cellWidth = 0;
    int16_t frame[4] = {0, 0, 0, 0}; // top, left, bottom, right
};

// The cache's file name for a template's: the part from the last "." replaced by ".skr", or
// ".skr" appended when the name has none.
std::string TemplateCache_FileName(const std::string& templateName);

// The header followed by the picture data.
std::string TemplateCache_Format(const TemplateCacheHeader& header, const std::string& picture);

// Reads the header of the bytes and, when picture is given, the picture data after it. -39 when
// the header is cut short; -50 for another mark, a version other than 0, or (with a picture
// asked for) a picture record that is cut short or has a negative length.
OSErr TemplateCache_Parse(const uint8_t* bytes, size_t size, TemplateCacheHeader& header, std::string* picture);
