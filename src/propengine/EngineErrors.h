// The exceptions of the property engine. The exported functions catch every one
// of them and turn it into their status.
#pragma once

#include <stdexcept>
#include <string>

namespace propengine {

// Raised by the hydrogen addition when the molecule holds a lone-pair atom.
struct EAddHydrogensNotAllowed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Failures of the database of measured values.
struct EDBError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An out-of-range argument of a property calculation.
struct EExitFunction : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A text field that does not hold a number where the molfile layout wants one.
struct EConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A floating-point failure: a logarithm of zero or of a negative number, a
// division by zero, a value too large for a Real6.
struct EMathError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An index outside a list or a list size out of range.
struct EListError : std::out_of_range {
    using std::out_of_range::out_of_range;
};

} // namespace propengine
