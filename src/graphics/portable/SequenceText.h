// The texts of sequences: an identifier, one space and a number ("Compound 3"). The identifier
// of a text is what stands before the first space that is followed by a decimal digit.
#pragma once

#include <cstdint>
#include <string>

// The text up to the first space followed by a decimal digit (the space not included); the
// whole text when there is no such space.
std::string Sequence_IdentifierOf(const std::string& text);
// Whether the text carries a number after its identifier.
bool Sequence_IsNumbered(const std::string& text);
// The identifier, one space and n in decimal (" n" for an empty identifier).
std::string Sequence_FormatNumbered(const std::string& identifier, int32_t n);
// A sequence is one line: no carriage return or line feed, or only one as the last character.
bool Sequence_AcceptsText(const std::string& text);
