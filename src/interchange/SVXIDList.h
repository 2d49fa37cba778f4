// Lists of 32-bit integers (object IDs and the like) in both forms: 4 bytes an
// entry in binary, decimals separated by one blank in XML.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class SVXDataSink;

// A property of 4 bytes an entry; nothing when the list is empty.
void SVXPutINT32List(SVXDataSink& sink, uint16_t tag, std::span<const int32_t> values);
// "1 2 3".
std::string SVXFormatINT32List(std::span<const int32_t> values);
// 32-bit integers read one after another until the text gives no more.
std::vector<int32_t> SVXParseINT32List(const std::string& text);
