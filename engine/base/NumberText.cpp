/*
 * Converts between numbers and text by one of two routes chosen at compile time: the standard
 * charconv functions where the library has them, otherwise the portable forms in detail. The
 * portable reader screens and trims its input so that strtod and strtof accept no more than
 * from_chars would. The portable writer tries growing precisions until the text reads back as the
 * same float.
 */
#include "engine/base/NumberText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// libstdc++ has the floating-point forms of from_chars and to_chars; the browser build's libc++
// does not (it declares them deleted).
#if defined(__cpp_lib_to_chars)
#define ENGINE_HAS_FLOAT_CHARCONV 1
#endif

namespace engine {

namespace detail {

namespace {

template <class Number, class Convert>
const char* parsePortable(const char* begin, const char* end, Number& out, Convert convert)
{
    const char* p = begin;
    if (p < end && *p == '-') ++p;
    if (p == end) return nullptr;
    const unsigned char first = static_cast<unsigned char>(*p);
    // Turns away what strtod would accept but from_chars does not, such as leading spaces or '+',
    // also after the minus sign. The letters i and n let inf and nan through.
    if (!std::isdigit(first) && first != '.' && std::tolower(first) != 'i' && std::tolower(first) != 'n') return nullptr;
    std::string text(begin, end); // strtod wants a terminated string
    const std::size_t digits = std::size_t(p - begin);
    // Cuts the text after the zero so strtod cannot read hexadecimal: "-0x1F" becomes "-0", and
    // the returned pointer is at the 'x'.
    if (text.size() > digits + 1 && text[digits] == '0' && std::tolower(text[digits + 1]) == 'x') text.resize(digits + 1);
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // look like a failure here.
    errno = 0;
    char* stop = nullptr;
    const Number value = convert(text.c_str(), &stop);
    if (stop == text.c_str() || errno == ERANGE) return nullptr;
    out = value;
    // stop points into the copy, so its offset is carried over to the caller's text: for "12.5px"
    // it is 4, and the result points at the 'p'.
    return begin + (stop - text.c_str());
}

// The shortest "%.*f" or "%.*e" text of `value` that reads back as it (fixed on a tie).
std::string shortestPrintf(float value, char conversion)
{
    char format[] = "%.*f";
    format[3] = conversion;
    char buffer[64];
    // The first precision that reads back equal is the shortest in this notation: 0.1f prints as
    // "0" at precision 0, which fails, then as "0.1". An empty string means none worked.
    for (int precision = 0; precision < 50; ++precision) {
        const int n = std::snprintf(buffer, sizeof buffer, format, precision, double(value));
        if (n > 0 && n < int(sizeof buffer) && std::strtof(buffer, nullptr) == value) return std::string(buffer, std::size_t(n));
    }
    return std::string();
}

} // namespace

const char* parseNumberTextPortable(const char* begin, const char* end, double& out)
{
    return parsePortable(begin, end, out, [](const char* s, char** stop) { return std::strtod(s, stop); });
}

const char* parseNumberTextPortable(const char* begin, const char* end, float& out)
{
    return parsePortable(begin, end, out, [](const char* s, char** stop) { return std::strtof(s, stop); });
}

std::string floatTextPortable(float value)
{
    // NaN equals nothing, itself included, so the read-back test in shortestPrintf could not
    // succeed for it.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const std::string fixed = shortestPrintf(value, 'f');
    const std::string scientific = shortestPrintf(value, 'e');
    if (fixed.empty()) return scientific;
    // 1000 stays "1000" because "1e+03" is longer, while 100000 becomes "1e+05", one character
    // shorter than its fixed form.
    return scientific.empty() || fixed.size() <= scientific.size() ? fixed : scientific;
}

} // namespace detail

#ifdef ENGINE_HAS_FLOAT_CHARCONV

namespace {
template <class Number>
const char* parseStandard(const char* begin, const char* end, Number& out)
{
    auto [next, ec] = std::from_chars(begin, end, out);
    // Malformed text and a value out of range both become null; from_chars leaves out untouched in
    // either case.
    return ec == std::errc() ? next : nullptr;
}
} // namespace

const char* parseNumberText(const char* begin, const char* end, double& out) { return parseStandard(begin, end, out); }
const char* parseNumberText(const char* begin, const char* end, float& out) { return parseStandard(begin, end, out); }

std::string floatText(float value)
{
    // The shortest text of a float fits easily in 32 characters. to_chars writes no terminator, so
    // the length comes from r.ptr.
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

#else

const char* parseNumberText(const char* begin, const char* end, double& out) { return detail::parseNumberTextPortable(begin, end, out); }
const char* parseNumberText(const char* begin, const char* end, float& out) { return detail::parseNumberTextPortable(begin, end, out); }
std::string floatText(float value) { return detail::floatTextPortable(value); }

#endif

} // namespace engine
