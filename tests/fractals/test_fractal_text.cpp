#include "fractals/fractal_text.h"
#include "fractals/koch.h"
#include "fractals/sierpinski.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

struct TextCase {
    long double value;
    char separator;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.text;
}

class GeneralText : public ::testing::TestWithParam<TextCase> {};

TEST_P(GeneralText, FiveSignificantDigits)
{
    const TextCase c = GetParam();
    EXPECT_EQ(generaltext(c.value, 5, c.separator), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GeneralText,
    ::testing::Values(TextCase{100, '.', "100"}, TextCase{42.1875L, '.', "42.188"},
                      TextCase{23.73046875L, '.', "23.73"}, TextCase{4.0L / 3.0L, '.', "1.3333"},
                      TextCase{5.33333L, '.', "5.3333"}, TextCase{12.6419753L, '.', "12.642"},
                      TextCase{42.1875L, ',', "42,188"}, TextCase{4.0L / 3.0L, ',', "1,3333"},
                      TextCase{1, ',', "1"}, TextCase{0, '.', "0"}, TextCase{-2.5L, '.', "-2.5"},
                      TextCase{99999, '.', "99999"}, TextCase{99999.4L, '.', "99999"},
                      TextCase{99999.5L, '.', "1E+0005"}, TextCase{123456, '.', "1.2346E+0005"},
                      TextCase{123456, ',', "1,2346E+0005"}, TextCase{0.00001L, '.', "0.00001"},
                      TextCase{0.000123456L, '.', "0.00012346"}, TextCase{0.0000099L, '.', "9.9E-0006"},
                      TextCase{1.23456e-12L, '.', "1.2346E-0012"}, TextCase{9.99996L, '.', "10"},
                      TextCase{std::numeric_limits<long double>::infinity(), '.', "INF"},
                      TextCase{std::numeric_limits<long double>::quiet_NaN(), '.', "NAN"}));

TEST(InfoText, ShowsIterationsPartsAndTheHeadlineMeasure)
{
    RFractalData d;
    d.iterations = 3;
    d.substructures = 27;
    d.area = 42.1875;
    d.aop = true;
    EXPECT_EQ(infotext(d, '.'), "Iterations: 3\nParts: 27\nArea: 42.188\n");
    EXPECT_EQ(infotext(d, ','), "Iterations: 3\nParts: 27\nArea: 42,188\n");

    d.aop = false;
    d.perimeter = 4.0 / 3.0;
    const RFractalInfo info = fractalinfo(d, '.');
    EXPECT_EQ(info.caption, "Perimeter:");
    EXPECT_EQ(info.value, "1.3333");
}

TEST(InfoText, PartsAreRoundedHalvesToEven)
{
    RFractalData d;
    d.aop = true;
    for (const auto& [parts, text] : std::vector<std::pair<double, std::string>>{
             {2.5, "2"}, {3.5, "4"}, {2.4, "2"}, {1162261467, "1162261467"}}) {
        d.substructures = parts;
        EXPECT_EQ(fractalinfo(d, '.').parts, text);
    }
}

// What the Info group shows after each iteration of the three fractals.
TEST(InfoText, ValuesShownWhileRefining)
{
    struct Kind {
        std::unique_ptr<TFractal> fractal;
        std::vector<std::string> parts;
        std::vector<std::string> values;
    };
    Kind kinds[3];
    kinds[0] = {std::make_unique<TSpierpTri>(120, 80),
                {"1", "3", "9", "27", "81", "243", "729"},
                {"100", "75", "56.25", "42.188", "31.641", "23.73", "17.798"}};
    kinds[1] = {std::make_unique<TKochCur>(120, 80),
                {"1", "4", "16", "64", "256", "1024"},
                {"1", "1.3333", "1.7778", "2.3704", "3.1605", "4.214"}};
    kinds[2] = {std::make_unique<TKochSFlake>(120, 80),
                {"3", "12", "48", "192", "768", "3072"},
                {"3", "4", "5.3333", "7.1111", "9.4815", "12.642"}};
    for (Kind& k : kinds) {
        for (std::size_t n = 0; n < k.values.size(); ++n) {
            const RFractalInfo info = fractalinfo(k.fractal->getdata(), '.');
            EXPECT_EQ(info.iterations, std::to_string(n));
            EXPECT_EQ(info.parts, k.parts[n]);
            EXPECT_EQ(info.value, k.values[n]);
            k.fractal->iterate();
        }
    }
}
