// TPointState - what the grid keeps of a point after its calculation, in 16 bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64, "the grid stores 80-bit extended moduli");

// The 80-bit modulus is kept as its 10 significant bytes (the other 6 bytes of
// a long double are padding), beside nit and the escape flag. c is not stored:
// the grid derives it from its corner and steps. z is not kept either.
class TPointState {
public:
    long double abs() const
    {
        long double value = 0;
        std::memcpy(&value, absbytes, sizeof absbytes);
        return value;
    }
    std::int32_t nit() const { return iterations; }
    bool divergating() const { return escaped != 0; }

    void set(std::int32_t nit, bool divergating, long double abs)
    {
        std::memcpy(absbytes, &abs, sizeof absbytes);
        escaped = divergating ? 1 : 0;
        iterations = nit;
    }

private:
    unsigned char absbytes[10] = {};
    std::uint8_t escaped = 0;
    std::int32_t iterations = 0;
};

static_assert(sizeof(TPointState) == 16, "a grid point must stay 16 bytes");
