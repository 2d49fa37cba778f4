// SVXCompactVector: a vector of plain values for members that are empty in most
// objects of a tree. An empty one is a single null pointer; the values, their
// count and capacity share one block, made when the first value comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// Holds one pointer to a heap block that starts with a size and capacity header, followed by the
// values. Constructors and assignments go through assign, which clears and then inserts, while
// moves just pass the block on. Reserve is the only place that allocates, and it may move the
// values, so pointers, references and iterators do not survive a growing call. Because values are
// copied as raw bytes, T has to be trivially copyable.
template <class T>
class SVXCompactVector {
    static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

public:
    using value_type = T;
    using size_type = size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;

    SVXCompactVector() = default;
    SVXCompactVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    SVXCompactVector(const std::vector<T>& values) { assign(values.begin(), values.end()); }
    // The unnamed parameter limits this constructor to iterators, so two plain integers do not
    // select it.
    template <class It, class = typename std::iterator_traits<It>::iterator_category>
    SVXCompactVector(It first, It last) { assign(first, last); }
    SVXCompactVector(const SVXCompactVector& other) { assign(other.begin(), other.end()); }
    // Leaves the other vector with a null block, so the block has one owner and is freed once.
    SVXCompactVector(SVXCompactVector&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ~SVXCompactVector() { Free(block_); }

    SVXCompactVector& operator=(const SVXCompactVector& other)
    {
        // assign frees the old block before it reads the range, so self-assignment would otherwise
        // read freed memory.
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    SVXCompactVector& operator=(SVXCompactVector&& other) noexcept
    {
        // The old block goes to the other vector, whose clear then frees it.
        std::swap(block_, other.block_);
        other.clear();
        return *this;
    }
    SVXCompactVector& operator=(const std::vector<T>& values)
    {
        assign(values.begin(), values.end());
        return *this;
    }
    SVXCompactVector& operator=(std::initializer_list<T> values)
    {
        assign(values.begin(), values.end());
        return *this;
    }

    // The values as a standard vector, for callers that keep or pass one.
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    size_t size() const { return block_ ? block_->size : 0; }
    bool empty() const { return size() == 0; }
    size_t capacity() const { return block_ ? block_->capacity : 0; }
    T* data() { return block_ ? Values(block_) : nullptr; }
    const T* data() const { return block_ ? Values(block_) : nullptr; }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    // Unchecked, like front and back: the index must be below size(), and an empty vector has no
    // block to read from. Only at() tests the range.
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    const T& at(size_t i) const
    {
        if (i >= size()) throw std::out_of_range("SVXCompactVector::at");
        return data()[i];
    }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size() - 1]; }
    const T& back() const { return data()[size() - 1]; }

    // Gives the memory back as well, so capacity drops to 0 and the object is a null pointer
    // again.
    void clear()
    {
        Free(block_);
        block_ = nullptr;
    }
    void push_back(const T& value)
    {
        const T copy = value;  // the value may live in this vector
        Reserve(size() + 1);
        Values(block_)[block_->size++] = copy;
    }
    // Inserts [first, last) before pos; returns the place of the first inserted value.
    template <class It>
    iterator insert(const_iterator pos, It first, It last)
    {
        const std::vector<T> values(first, last);  // the range may be this vector's own
        // Kept as an offset because Reserve may free the block that pos points into.
        const size_t at = static_cast<size_t>(pos - begin());
        const size_t count = values.size();
        // Returning early keeps an empty vector without a block; the lines below need one.
        if (count == 0) return begin() + at;
        Reserve(size() + count);
        T* base = Values(block_);
        // The tail overlaps its new place, hence memmove: inserting 1 value at index 1 of 3 moves
        // values 1 and 2 to 2 and 3.
        std::memmove(static_cast<void*>(base + at + count), base + at, (block_->size - at) * sizeof(T));
        std::memcpy(static_cast<void*>(base + at), values.data(), count * sizeof(T));
        block_->size += static_cast<uint32_t>(count);
        return base + at;
    }
    // The range must not belong to this vector, since clear frees the old values before insert
    // copies them.
    template <class It>
    void assign(It first, It last)
    {
        clear();
        insert(end(), first, last);
    }

    friend bool operator==(const SVXCompactVector& a, const SVXCompactVector& b) { return Equal(a, b.begin(), b.size()); }
    friend bool operator==(const SVXCompactVector& a, const std::vector<T>& b) { return Equal(a, b.data(), b.size()); }

private:
    struct Block {
        uint32_t size;
        uint32_t capacity;
    };
    static_assert(alignof(T) <= alignof(std::max_align_t));
    // Rounds the 8-byte header up to a multiple of T's alignment: 8 for an alignment of 4, 16 for
    // an alignment of 16.
    static constexpr size_t kValuesOffset = (sizeof(Block) + alignof(T) - 1) / alignof(T) * alignof(T);

    static T* Values(Block* block) { return reinterpret_cast<T*>(reinterpret_cast<char*>(block) + kValuesOffset); }
    static const T* Values(const Block* block)
    {
        return reinterpret_cast<const T*>(reinterpret_cast<const char*>(block) + kValuesOffset);
    }
    static void Free(Block* block) { ::operator delete(block); }
    static bool Equal(const SVXCompactVector& a, const T* values, size_t count)
    {
        if (a.size() != count) return false;
        // Compares with T's own operator== instead of by bytes, so padding plays no part.
        for (size_t i = 0; i < count; ++i)
            if (!(a[i] == values[i])) return false;
        return true;
    }

    // Room for at least `needed` values: capacities double from 2, so small
    // lists (the bonds of one atom) take one small block.
    void Reserve(size_t needed)
    {
        if (needed <= capacity()) return;
        if (needed > UINT32_MAX) throw std::length_error("SVXCompactVector");
        // Single appends grow the room 2, 4, 8, while inserting 5 values into an empty vector
        // takes exactly 5.
        size_t room = capacity() < 2 ? 2 : 2 * size_t(capacity());
        if (room < needed) room = needed;
        if (room > UINT32_MAX) room = UINT32_MAX;
        // Allocating before the old block is freed leaves the vector unchanged if operator new
        // throws.
        Block* grown = static_cast<Block*>(::operator new(kValuesOffset + room * sizeof(T)));
        grown->size = static_cast<uint32_t>(size());
        grown->capacity = static_cast<uint32_t>(room);
        if (block_) std::memcpy(static_cast<void*>(Values(grown)), Values(block_), block_->size * sizeof(T));
        Free(block_);
        block_ = grown;
    }

    Block* block_ = nullptr;
};
