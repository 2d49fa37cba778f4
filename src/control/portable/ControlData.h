// The texts the control library reads from outside and the codec of its data: "data:" addresses,
// the file name made from a stream's address, and standard base64 (plain, or in lines of 64
// characters each ended by CR LF).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A "data:" address: "data:" (exactly), a header up to the first ",", the contents after it.
// A header that ends in ";base64" loses that suffix and sets the flag; the rest is the MIME type.
struct DataAddress {
    std::string type;
    bool base64 = false;
    std::string contents;
};
// False, and the out value untouched, for an address that is no data address (no "data:" at the
// start, or no comma).
bool DataAddress_Parse(std::string_view address, DataAddress& out);

// The file name a stream-as-file call passes on when the host gave none: the text after the
// first "///" with its first "|" made ":", or the whole address; then, for more than two
// characters, "%" and two hexadecimal digits (the first not 0) become that byte. A given name
// is kept. Either way a name with three backslashes in a row starts at the second of them.
std::string Stream_FileNameFor(std::string_view givenName, std::string_view address);

// Standard base64; with lines, every 64 characters and the end are followed by CR LF.
std::string Data_EncodeText(std::string_view bytes, bool lines);
// Decodes standard base64, skipping white space; stops at the first "=" or any other byte that
// is not of the alphabet. The decoded bytes (empty for none).
std::string Data_DecodeText(std::string_view text);
