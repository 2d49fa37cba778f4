// kvStream: the core's binary stream over the buffer of a standard stream.
// One transfer routine per record serves both directions: it reads when the
// stream reads and writes otherwise. All values are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

class kvStream : public std::iostream {
public:
    enum Mode { Reading = 1, Writing = 2 };

    // Uses the buffer of stream (not owned).
    kvStream(std::ios& stream, int mode);

    bool IsReading() const { return (m_mode & Reading) != 0; }
    bool IsWriting() const { return (m_mode & Writing) != 0; }
    uint16_t Version() const { return m_version; }

    // Writes 'V' and the version, or checks them: throws std::runtime_error
    // "Bad mol format" or "Mol version not supported".
    void TransferHeader();

    // Exactly the bytes of the value. Reading at the end of the data leaves
    // the value 0 and the stream failed.
    void Transfer(uint8_t& value);
    void Transfer(int8_t& value);
    void Transfer(uint16_t& value);
    void Transfer(int16_t& value);
    void Transfer(uint32_t& value);
    void Transfer(int32_t& value);
    void Transfer(double& value);
    void TransferBytes(void* bytes, size_t length);

    // A length prefix (one byte below 255; else 255 and a 16-bit length, or
    // 255, 0xFFFF and a 32-bit length), then the characters.
    void TransferText(std::string& text);

    // The text format for a caller's buffer of capacity bytes: writing takes
    // the characters up to the terminator (or capacity); reading stores the
    // characters without a terminator and answers their count. A stored text
    // longer than capacity throws std::runtime_error "Bad mol format".
    size_t TransferChars(char* buffer, size_t capacity);

    // '$' and the text; reading throws std::runtime_error "Integrity error
    // at \"<text>\"" unless both match.
    void CheckMarker(const std::string& text);

private:
    void TransferUnsigned(uint64_t& value, int bytes);
    // Any fixed-width integer, little-endian in its own width.
    template <typename T> void TransferInteger(T& value);

    uint16_t m_version = 1;
    int32_t m_mode;
};
