// The data text codec: binary exchange data (an interchange document, a picture) carried as text
// through automation. Base64 with the standard alphabet and "=" padding, with optional CR LF line
// breaks when encoding and an optional keyed form: a text that begins with "#" and three digits
// uses an alphabet scrambled by those digits. The keyed form hides nothing (its key is inside the
// text); the program decodes it only when DataCodec_SetKeyedEnabled has switched it on, which
// nothing in the program does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The first four characters are "#" and three decimal digits (only for texts of four or more).
bool DataCodec_HasKeyMarker(const char* text, size_t length);
// Every character after a key marker is white space, a letter, a digit, "+", "/" or "=".
bool DataCodec_IsEncodedText(const char* text, size_t length);
// The 64-character alphabet of a text: the standard one, scrambled when the text has a key marker.
std::string DataCodec_MakeAlphabet(const char* text, size_t length);

// Decodes a text into a buffer the codec allocates (the bytes and one zero byte after them),
// freed with DataCodec_Free. Answers the number of bytes; 0 (and no buffer) when the text is no
// encoded text, is keyed while keyed decoding is off, or is plain while requireKeyed asks for the
// keyed form. Characters outside the alphabet (padding, blanks, line breaks) are skipped.
size_t DataCodec_Decode(const char* text, size_t length, char** out, bool requireKeyed);
// Encodes bytes into a zero-terminated text the codec allocates, freed with DataCodec_Free; keyed
// texts begin with a key marker. A positive line length (rounded down to a multiple of 4) puts CR
// LF after every so many characters and after a last short line; 0 or less puts no breaks. Answers
// the size of the allocated buffer (at least the text's length plus one).
size_t DataCodec_Encode(const uint8_t* bytes, size_t count, char** out, bool keyed, int32_t lineLength);
void DataCodec_Free(char* buffer);

// Whether texts in the keyed form are decoded (off at start).
bool DataCodec_KeyedEnabled();
void DataCodec_SetKeyedEnabled(bool enabled);
// The seed from which the next keyed encoding draws its key; tests set it. Unset, the first
// keyed encoding takes it from the clock.
void DataCodec_SetKeySeed(uint32_t seed);
