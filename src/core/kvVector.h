// kvVector: the core's growable array, mostly used as a byte buffer
// (kvVector<unsigned char>). Growth failures are delivered as error 2030
// through the caller's disposition.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/kvErr.h"

template <class T>
class kvVector {
public:
    // growBy 0 grows by half; bitwise copies elements as raw bytes (only for
    // trivially copyable elements).
    explicit kvVector(int growBy = 0, bool bitwise = std::is_trivially_copyable_v<T>)
        : m_bitwise(bitwise), m_growBy(growBy)
    {
    }
    kvVector(const kvVector& other) : m_bitwise(other.m_bitwise), m_growBy(other.m_growBy) { Assign(other); }
    kvVector& operator=(const kvVector& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }
    virtual ~kvVector() { Release(); }

    // Becomes a copy of other's elements (throws kvErr2 when it cannot grow).
    virtual bool Assign(const kvVector& other)
    {
        if (m_bitwise != other.m_bitwise) {
            Resize(0, true, kvErr_Throw);
            m_bitwise = other.m_bitwise;
        }
        Resize(other.m_size, false, kvErr_Throw);
        CopyElements(m_data, other.m_data, other.m_size);
        return true;
    }

    // Frees the block; every field becomes 0.
    virtual void Release()
    {
        delete[] m_data;
        m_data = nullptr;
        m_size = m_capacity = m_growBy = 0;
        m_bitwise = false;
    }

    // Size n; a larger n than the capacity moves the elements (kept when keep
    // is true) into a block of growBy + n - 1 elements, or n * 3 / 2.
    virtual bool Resize(int n, bool keep, kvErrDisposition disposition)
    {
        if (n < 0)
            return Fail(disposition);
        if (!m_data && !Reserve(n, disposition))
            return false;
        if (n > m_capacity) {
            const int64_t wanted = m_growBy != 0 ? int64_t(m_growBy) + n - 1 : int64_t(n) * 3 / 2;
            if (wanted < n || wanted > INT32_MAX)
                return Fail(disposition);
            T* block = new (std::nothrow) T[size_t(wanted)]();
            if (!block)
                return Fail(disposition);
            if (keep)
                CopyElements(block, m_data, std::min(m_size, n));
            delete[] m_data;
            m_data = block;
            m_capacity = int32_t(wanted);
        }
        m_size = n;
        return true;
    }

    // Without a block: size 0 and a block of n elements. With one: as
    // Resize(n, no keep).
    virtual bool Reserve(int n, kvErrDisposition disposition)
    {
        if (m_data)
            return Resize(n, false, disposition);
        if (n < 0)
            return Fail(disposition);
        m_size = 0;
        m_capacity = n;
        if (n > 0) {
            m_data = new (std::nothrow) T[size_t(n)]();
            if (!m_data) {
                m_capacity = 0;
                return Fail(disposition);
            }
        }
        return true;
    }

    int Size() const { return m_size; }
    int Capacity() const { return m_capacity; }
    int GrowBy() const { return m_growBy; }
    bool IsBitwise() const { return m_bitwise; }
    T* Data() { return m_data; }
    const T* Data() const { return m_data; }
    T& operator[](int i) { return m_data[i]; }
    const T& operator[](int i) const { return m_data[i]; }

private:
    void CopyElements(T* to, const T* from, int count)
    {
        if (count <= 0)
            return;
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (m_bitwise) {
                std::memcpy(to, from, sizeof(T) * size_t(count));
                return;
            }
        }
        std::copy(from, from + count, to);
    }

    static bool Fail(kvErrDisposition disposition) { return kvErr_Deliver(disposition, new kvErr(2030)); }

    T* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_capacity = 0;
    bool m_bitwise;
    int32_t m_growBy;
};
