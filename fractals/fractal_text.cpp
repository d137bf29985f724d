#include "fractals/fractal_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The decimal digits of a positive finite value cut to `precision` significant digits
// (half away from zero, trailing zeros removed) and the exponent of the first digit.
struct Decimal {
    std::string digits;
    int exponent;
};

Decimal todecimal(long double value, int precision)
{
    // 18 significant digits first, as exact as the 64-bit mantissa warrants, then
    // the decimal cut, so that 42.1875 becomes 42.188.
    char text[64];
    std::snprintf(text, sizeof text, "%.17Le", value);
    std::string digits;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    int exponent = std::atoi(p + 1);
    const bool up = digits[static_cast<std::size_t>(precision)] >= '5';
    digits.resize(static_cast<std::size_t>(precision));
    if (up) {
        int i = precision - 1;
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exponent};
}

std::string fixedtext(const Decimal& d, char separator)
{
    std::string text;
    if (d.exponent < 0) {
        text.append(1, '0').append(1, separator);
        text.append(static_cast<std::size_t>(-d.exponent - 1), '0').append(d.digits);
        return text;
    }
    const auto integerdigits = static_cast<std::size_t>(d.exponent) + 1;
    if (d.digits.size() <= integerdigits)
        return text.append(d.digits).append(integerdigits - d.digits.size(), '0');
    return text.append(d.digits, 0, integerdigits).append(1, separator).append(d.digits, integerdigits);
}

std::string scientifictext(const Decimal& d, char separator)
{
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1)
        text += separator + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%04d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return text + exponent;
}

} // namespace

std::string generaltext(long double value, int precision, char separator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    precision = std::clamp(precision, 1, 18);
    const std::string sign = value < 0 ? "-" : "";
    const Decimal d = todecimal(std::fabs(value), precision);
    if (d.exponent >= -5 && d.exponent < precision)
        return sign + fixedtext(d, separator);
    return sign + scientifictext(d, separator);
}

RFractalInfo fractalinfo(const RFractalData& data, char separator)
{
    RFractalInfo info;
    info.iterations = std::to_string(data.iterations);
    info.parts = std::to_string(std::llrint(data.substructures));
    info.caption = data.aop ? "Area:" : "Perimeter:";
    info.value = generaltext(data.aop ? data.area : data.perimeter, 5, separator);
    return info;
}

std::string infotext(const RFractalData& data, char separator)
{
    const RFractalInfo info = fractalinfo(data, separator);
    return "Iterations: " + info.iterations + "\nParts: " + info.parts + "\n" + info.caption + " " + info.value +
           "\n";
}
