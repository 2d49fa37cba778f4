// A held reference to a COM interface: released when the holder goes or takes another.
#pragma once

#include <unknwn.h>

#include <utility>

template <class Interface> class OleRef {
public:
    OleRef() = default;
    // Takes over a reference the caller already holds.
    explicit OleRef(Interface* held) : p_(held) {}
    OleRef(const OleRef& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    OleRef(OleRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    OleRef& operator=(OleRef other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~OleRef() { Reset(); }

    void Reset() {
        if (Interface* held = std::exchange(p_, nullptr)) held->Release();
    }
    Interface* Get() const { return p_; }
    Interface* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // The place for an interface an outside call hands out; what was held before is released.
    Interface** Out() {
        Reset();
        return &p_;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    // Hands the reference to the caller; the holder is empty afterwards.
    Interface* Detach() { return std::exchange(p_, nullptr); }
    // Another interface of the same object; empty when it has none.
    template <class Other> OleRef<Other> As(REFIID iid) const {
        OleRef<Other> other;
        if (p_) p_->QueryInterface(iid, other.OutVoid());
        return other;
    }

private:
    Interface* p_ = nullptr;
};
