// Texts the converters take from property payloads: string properties (a run count, style runs,
// then the characters), the atom-number and generic-nickname texts, and the label of an element
// list node.
#pragma once

#include <cstdint>
#include <string>

class CSVXObject;

// The plain text of a string property; empty when absent. A run count with any of the bits 0xE000
// set means the whole payload is text. Raises -39 when the payload ends inside its count or runs.
std::string ReadStringProperty(const CSVXObject& object, uint16_t tag, bool swap);

// The text of an atom-number or generic-nickname payload: from 3 bytes on, a run count, then as
// many whole 10-byte runs as are there, then the text; a shorter payload is all text.
std::string ReadRunPrefixedText(const uint8_t* bytes, uint32_t length, bool swap);

// "NOT " when the count is negative, then "[" and the element symbols of the listed atomic numbers
// joined by ", ", then "]"; the payload is little-endian as it stands. Only the numbers the payload
// holds are read; a count of 0 or an empty payload gives no label (empty text).
std::string ElementListLabelText(const uint8_t* bytes, uint32_t length);
