/*
 * Moves integers, doubles, texts and raw blocks through a borrowed stream buffer, in the direction
 * the construction mode gives. Numbers end in TransferUnsigned, which packs or unpacks their
 * bytes; texts send a length prefix the same way, then the characters. Format mismatches throw,
 * while running out of data mostly just sets the fail state, so callers must watch for both.
 */
#include "core/kvStream.h"

#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace {

constexpr uint16_t kVersion = 1;
constexpr size_t kReadChunk = 4096;

}  // namespace

// Only the buffer is shared: this object has its own error flags, so a failure here does not show
// in the stream passed in.
kvStream::kvStream(std::ios& stream, int mode) : std::iostream(stream.rdbuf()), m_mode(mode) {}

void kvStream::TransferUnsigned(uint64_t& value, int bytes)
{
    unsigned char buffer[8] = {};
    if (IsReading()) {
        read(reinterpret_cast<char*>(buffer), bytes);
        if (gcount() != bytes)
            std::memset(buffer, 0, sizeof buffer);
        value = 0;
        // The last byte is the most significant: 34 12 builds 0x12, then 0x1234.
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | buffer[i];
    } else {
        for (int i = 0; i < bytes; ++i)
            buffer[i] = static_cast<unsigned char>(value >> (8 * i));
        write(reinterpret_cast<const char*>(buffer), bytes);
    }
}

template <typename T> void kvStream::TransferInteger(T& value)
{
    using U = std::make_unsigned_t<T>;
    // An int16_t of -2 becomes 0xFFFE and goes out as FE FF; the casts below reverse this on
    // reading.
    uint64_t v = static_cast<U>(value);
    TransferUnsigned(v, int(sizeof(T)));
    value = static_cast<T>(static_cast<U>(v));
}

void kvStream::Transfer(uint8_t& value) { TransferInteger(value); }
void kvStream::Transfer(int8_t& value) { TransferInteger(value); }
void kvStream::Transfer(uint16_t& value) { TransferInteger(value); }
void kvStream::Transfer(int16_t& value) { TransferInteger(value); }
void kvStream::Transfer(uint32_t& value) { TransferInteger(value); }
void kvStream::Transfer(int32_t& value) { TransferInteger(value); }

void kvStream::Transfer(double& value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    TransferUnsigned(bits, 8);
    std::memcpy(&value, &bits, sizeof bits);
}

// A short read does not zero the target as the numeric transfers do; bytes that did not arrive
// keep their former content.
void kvStream::TransferBytes(void* bytes, size_t length)
{
    if (IsReading())
        read(static_cast<char*>(bytes), std::streamsize(length));
    else
        write(static_cast<const char*>(bytes), std::streamsize(length));
}

void kvStream::TransferHeader()
{
    uint8_t letter = 'V';
    if (IsWriting())
        m_version = kVersion;
    Transfer(letter);
    // Empty input throws here too, because a failed read leaves letter at 0.
    if (IsReading() && letter != 'V')
        throw std::runtime_error("Bad mol format");
    Transfer(m_version);
    if (IsReading() && (m_version < 1 || m_version > kVersion))
        throw std::runtime_error("Mol version not supported");
}

void kvStream::TransferText(std::string& text)
{
    if (IsWriting()) {
        const size_t length = text.size();
        uint8_t first = length < 255 ? uint8_t(length) : uint8_t(255);
        Transfer(first);
        if (length >= 255) {
            // Length 300 is stored as FF 2C 01. Above 65533 the marker FF FF tells the reader that
            // four more length bytes follow.
            uint16_t middle = length <= 65533 ? uint16_t(length) : uint16_t(0xFFFF);
            Transfer(middle);
            if (length > 65533) {
                uint32_t full = uint32_t(length);
                Transfer(full);
            }
        }
        write(text.data(), std::streamsize(length));
        return;
    }
    uint8_t first = 0;
    Transfer(first);
    uint32_t length = first;
    if (first == 255) {
        uint16_t middle = 0;
        Transfer(middle);
        length = middle;
        if (middle == 0xFFFF)
            Transfer(length);
    }
    // Read in pieces so that a damaged length cannot allocate more than the
    // data holds.
    text.clear();
    char chunk[kReadChunk];
    while (length > 0 && good()) {
        const size_t piece = length < kReadChunk ? length : kReadChunk;
        read(chunk, std::streamsize(piece));
        text.append(chunk, size_t(gcount()));
        // A short read sets the fail state, so the loop ends although the full piece is
        // subtracted.
        length -= uint32_t(piece);
    }
}

size_t kvStream::TransferChars(char* buffer, size_t capacity)
{
    if (IsWriting()) {
        size_t length = 0;
        while (length < capacity && buffer[length] != '\0')
            ++length;
        std::string text(buffer, length);
        TransferText(text);
        return length;
    }
    std::string text;
    TransferText(text);
    if (text.size() > capacity)
        throw std::runtime_error("Bad mol format");
    std::memcpy(buffer, text.data(), text.size());
    return text.size();
}

void kvStream::CheckMarker(const std::string& text)
{
    uint8_t dollar = '$';
    // Starts as the expected text because writing sends it; reading overwrites it before the
    // comparison.
    std::string found = text;
    Transfer(dollar);
    TransferText(found);
    if (IsReading() && (dollar != '$' || found != text))
        throw std::runtime_error("Integrity error at \"" + text + "\"");
}
