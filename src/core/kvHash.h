// Checksum-style hashes of byte blocks and the next-prime search used for
// table sizes. Each hash is reduced modulo its modulus argument unless that
// is 0; all arithmetic is unsigned 32-bit.
#pragma once

#include <cstddef>
#include <cstdint>

// Sum of the little-endian 32-bit words of the block, plus each tail byte.
uint32_t kvHashSum(const void* data, size_t length, uint32_t modulus = 0);

// As kvHashSum with exclusive or in place of addition.
uint32_t kvHashXor(const void* data, size_t length, uint32_t modulus = 0);

// Rotating hash: h = (h >> 27) ^ (h << 5) ^ word for each 32-bit word, then
// h = (h >> 19) ^ (h << 13) ^ byte for each tail byte.
uint32_t kvHashShift(const void* data, size_t length, uint32_t modulus = 0);

// Bob Jenkins' lookup2 hash of the block, started from initial.
uint32_t kvHashJenkins(const void* data, size_t length, uint32_t initial, uint32_t modulus = 0);

// The smallest odd prime at or above x (an even x starts at x + 1); an x
// below 3 gives x made odd.
int kvNextPrime(int x);
