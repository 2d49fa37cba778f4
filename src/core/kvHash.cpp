/*
 * Computes 32-bit hashes of byte blocks and searches for primes. The sum, exclusive-or and shift
 * hashes share one fold, which takes whole words first and then the leftover bytes; they differ in
 * the steps they pass to it. The Jenkins hash runs its own loop over 12-byte groups with three
 * accumulators. The four hashes read words low byte first and end in the same modulus reduction.
 */
#include "core/kvHash.h"

namespace {

// Building the word from bytes needs no alignment and gives the same result on either byte order:
// 01 00 00 80 reads as 80000001 hex.
uint32_t WordAt(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t Reduce(uint32_t h, uint32_t modulus)
{
    return modulus != 0 ? h % modulus : h;
}

// Folds the words of a block with one step and its tail bytes with another.
template <class WordStep, class ByteStep>
uint32_t Fold(const void* data, size_t length, WordStep wordStep, ByteStep byteStep)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A length of 10 gives 8 word bytes, so two words are folded and then two single bytes.
    const size_t wordBytes = length - length % 4;
    uint32_t h = 0;
    for (size_t i = 0; i < wordBytes; i += 4)
        h = wordStep(h, WordAt(bytes + i));
    for (size_t i = wordBytes; i < length; ++i)
        h = byteStep(h, bytes[i]);
    return h;
}

void Mix(uint32_t& a, uint32_t& b, uint32_t& c)
{
    a -= b; a -= c; a ^= c >> 13;
    b -= c; b -= a; b ^= a << 8;
    c -= a; c -= b; c ^= b >> 13;
    a -= b; a -= c; a ^= c >> 12;
    b -= c; b -= a; b ^= a << 16;
    c -= a; c -= b; c ^= b >> 5;
    a -= b; a -= c; a ^= c >> 3;
    b -= c; b -= a; b ^= a << 10;
    c -= a; c -= b; c ^= b >> 15;
}

bool IsOddPrime(int n)
{
    // Division by 2 is not tried, so n must be odd. The 64-bit d keeps d * d from overflowing when
    // n is near the int limit.
    for (int64_t d = 3; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

}  // namespace

uint32_t kvHashSum(const void* data, size_t length, uint32_t modulus)
{
    const auto add = [](uint32_t h, uint32_t v) { return h + v; };
    return Reduce(Fold(data, length, add, add), modulus);
}

uint32_t kvHashXor(const void* data, size_t length, uint32_t modulus)
{
    const auto exclusive = [](uint32_t h, uint32_t v) { return h ^ v; };
    return Reduce(Fold(data, length, exclusive, exclusive), modulus);
}

uint32_t kvHashShift(const void* data, size_t length, uint32_t modulus)
{
    // The two shifts together rotate h left by 5 bits; the byte step rotates by 13.
    const auto wordStep = [](uint32_t h, uint32_t w) { return (h >> 27) ^ (h << 5) ^ w; };
    const auto byteStep = [](uint32_t h, uint32_t b) { return (h >> 19) ^ (h << 13) ^ b; };
    return Reduce(Fold(data, length, wordStep, byteStep), modulus);
}

uint32_t kvHashJenkins(const void* data, size_t length, uint32_t initial, uint32_t modulus)
{
    const auto* k = static_cast<const unsigned char*>(data);
    uint32_t a = 0x9E3779B9u, b = 0x9E3779B9u, c = initial;
    size_t left = length;
    for (; left >= 12; left -= 12, k += 12) {
        a += WordAt(k);
        b += WordAt(k + 4);
        c += WordAt(k + 8);
        Mix(a, b, c);
    }
    // Adding the full length separates blocks that differ only in the number of trailing zero
    // bytes.
    c += uint32_t(length);
    // Tail bytes: the low byte of c is reserved for the length.
    switch (left) {
    // Each case falls into the next, so 11 leftover bytes pass through all eleven additions.
    case 11: c += uint32_t(k[10]) << 24; [[fallthrough]];
    case 10: c += uint32_t(k[9]) << 16; [[fallthrough]];
    case 9: c += uint32_t(k[8]) << 8; [[fallthrough]];
    case 8: b += uint32_t(k[7]) << 24; [[fallthrough]];
    case 7: b += uint32_t(k[6]) << 16; [[fallthrough]];
    case 6: b += uint32_t(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += uint32_t(k[3]) << 24; [[fallthrough]];
    case 3: a += uint32_t(k[2]) << 16; [[fallthrough]];
    case 2: a += uint32_t(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    default: break;
    }
    Mix(a, b, c);
    return Reduce(c, modulus);
}

int kvNextPrime(int x)
{
    if (x % 2 == 0)
        ++x;
    // Small values leave before the search: 0 gives 1, while 2 has become 3 and goes on. A start
    // of 14 becomes 15, which 3 divides, and ends at 17.
    if (x < 3)
        return x;
    while (!IsOddPrime(x))
        x += 2;
    return x;
}
