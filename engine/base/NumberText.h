#pragma once
// Numbers as text, the same whatever the process locale: the settings store, property lists and
// sprite sheets read and write them through here.
//
// Reading follows std::from_chars: an optional '-', then decimal digits with an optional point and
// exponent, or inf / infinity / nan; no leading space, no '+', no hexadecimal ("0x1" reads as 0).
// Writing gives std::to_chars's shortest text: the fewest characters that read back as exactly the
// same value, fixed or scientific, fixed on a tie.
//
// Standard libraries without the floating-point from_chars and to_chars (the browser build's) get
// the same results from strtod and snprintf; the engine never changes the C locale they read.
#include <string>

namespace engine {

// Reads a number at `begin` (up to `end`). Returns the first character after it, or null (and
// `out` unchanged) when there is no number there or it does not fit the type.
const char* parseNumberText(const char* begin, const char* end, double& out);
const char* parseNumberText(const char* begin, const char* end, float& out);
std::string floatText(float value);

namespace detail {
// The strtod / snprintf forms, always built so the tests can hold them to the standard ones.
const char* parseNumberTextPortable(const char* begin, const char* end, double& out);
const char* parseNumberTextPortable(const char* begin, const char* end, float& out);
std::string floatTextPortable(float value);
} // namespace detail

} // namespace engine
