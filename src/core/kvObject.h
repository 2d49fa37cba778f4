// kvObject: root of the core's model classes. Its live mark tells a living
// object from a deleted or foreign one behind a pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr uint32_t kvLiveMark = 0xABCDEFABu;
constexpr uint32_t kvDeadMark = 0xCDCDCDCDu;

class kvObject {
public:
    kvObject() : m_liveMark(kvLiveMark) {}
    kvObject(const kvObject&) : m_liveMark(kvLiveMark) {}
    kvObject& operator=(const kvObject&) { return *this; }
    // The dead mark is written through a volatile access: a plain store at
    // the end of the object's life would be optimised away.
    virtual ~kvObject() { *static_cast<volatile uint32_t*>(&m_liveMark) = kvDeadMark; }

    // True while the live mark is intact.
    virtual bool IsValid() const { return m_liveMark == kvLiveMark; }

    // Reads the live mark behind a pointer without calling into the object,
    // so it may be asked of a destroyed object whose memory still exists.
    static bool IsLive(const kvObject* object) {
        if (!object) return false;
        uint32_t mark = 0;
        std::memcpy(&mark, reinterpret_cast<const unsigned char*>(object) + MarkOffset(), sizeof mark);
        return mark == kvLiveMark;
    }

private:
    static size_t MarkOffset() {
        static const size_t offset = [] {
            const kvObject probe;
            return static_cast<size_t>(reinterpret_cast<const unsigned char*>(&probe.m_liveMark) -
                                       reinterpret_cast<const unsigned char*>(&probe));
        }();
        return offset;
    }

    uint32_t m_liveMark;
};
