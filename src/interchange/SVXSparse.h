// SVXSparse: a value that most objects of a tree leave at its default, kept
// out of line: a null pointer until it is first edited, read as the default
// until then. Copying copies the value.
#pragma once

#include <memory>

template <class T>
class SVXSparse {
public:
    SVXSparse() = default;
    SVXSparse(const SVXSparse& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    SVXSparse(SVXSparse&&) noexcept = default;
    SVXSparse& operator=(const SVXSparse& other)
    {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    SVXSparse& operator=(SVXSparse&&) noexcept = default;

    const T& Get() const
    {
        static const T kDefault{};
        return value_ ? *value_ : kDefault;
    }
    T& Edit()
    {
        if (!value_) value_ = std::make_unique<T>();
        return *value_;
    }
    bool Made() const { return value_ != nullptr; }

private:
    std::unique_ptr<T> value_;
};
