// Recognising documents by their content: the first bytes of an interchange or version-coded
// file, interchange or native data carried in a picture's comment, the data fork of an
// AppleSingle file, and an SVXML text turned into a binary interchange stream.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/portable/Status.h"
#include "framework/portable/Stream.h"

// Bytes of a file's start that IsInterchangeContent looks at.
constexpr size_t kInterchangeSniffLength = 256;

// True for "VjSV0100", a version code 'V1' to 'Va', or "<?xml" with "<SVXML" in the first 256
// bytes.
bool IsInterchangeContent(std::string_view firstBytes);
// The same without the version codes: "VjSV0100", or SVXML as above. Such content is an
// interchange document whatever else its text might be read as.
bool IsInterchangeDocument(std::string_view firstBytes);

// Connection-table text: a title line, a line of two counts (at least one atom, both below
// 10000) and atom lines of three coordinates and a symbol.
bool IsConnectionTableText(std::string_view bytes);

// A DARC-F1 exchange file: a 36-byte header whose last 12 bytes are the date's digits, a
// structure-block count of at most 21 (0 for the plain form) and "$$$$" at the end. query
// tells the query form.
bool IsDarcF1File(std::string_view bytes, bool& query);

// A SMILES file: one structure a line, its SMILES first and a name after a blank or a tab. The
// SMILES of every line joined by "." (one drawing of them all); empty when a line's first word
// holds a character no SMILES has, or has no atom.
std::string SmilesOfText(std::string_view bytes);

// Interchange ("SVIF", 0, "VjSV0100") or native ("SKLV", 0, 0, "STR") data inside a picture;
// false and an empty result when there is none.
bool FindEmbeddedDocument(std::string_view bytes, std::string& out, bool& isInterchange);

// The offset of the data fork (entry 1) of the AppleSingle file whose header starts at the
// stream's position. -50 without such an entry or when the entry does not lie inside the file
// after the header; -39 when the header is cut short. The stream's position is left undefined.
OSErr AppleSingle_DataForkOffset(VwStream& stream, uint32_t& offset);

// Parses SVXML from the stream's position to its end and writes it as a binary interchange
// stream. 741 with the parser's message ("Error reading SVXML document at line N: ...") for
// malformed XML; -50 when no document was parsed or writing it failed.
OSErr SVXMLToBinary(VwStream& stream, std::string& out, std::string& message);
