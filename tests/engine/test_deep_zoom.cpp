// Deep windows calculated by perturbation against a brute force that iterates every pixel in MPFR, and the
// switch between the exact engine and perturbation.
#include "colour/colour_options.h"
#include "engine/counter.h"
#include "engine/deep/deep_window.h"
#include "engine/deep/perturbation.h"
#include "engine/mandelbrot_grid.h"
#include "engine/mandelbrot_point.h"
#include "support/mpfr_brute_force.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

TDeepReal real(const std::string& text, long bits = 0)
{
    const auto value = TDeepReal::parse(text, bits);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? *value : TDeepReal();
}

// Misiurewicz points: c = i (0 -> i -> -1 + i -> -i -> -1 + i ...), and the root of
// c^3 + 2c^2 + 2c + 2 near -0.228 + 1.115i, whose orbit lands on a repelling fixed point
// after three steps (multiplier 3.09), to 1050 digits.
const char* const misiurewicz31re =
    "-0.2281554936539618192145720140991260067373983511745080323795979810844156630360130667574210427119704"
    "3726893958538681646990536062176833892949423854539054735363850360915142120852478891495524071829464980"
    "7399935999858816761369110006545501557947692511511536456576015194010539909276935504325707203927345237"
    "9232586677021329414507389117828053368682283030311810692018390043766105452290968625063621713426000399"
    "0446695327213627840679510004422290766134122949657645591146620162753330422048148775496362807895302618"
    "7850261570989092881659554117306269985411218195889782098003605611089721974816245165784273709499669760"
    "0381402953291653308276066660007806430340227016477940075075529686872846859013194048643289894275783835"
    "9733251511914112801558102101125119948315212521610294686930268651177344046925479489501985420909860317"
    "4784961930930987987301639769342285084670503314061151300990138098299183288689275835929296473401081428"
    "7869634316833256662053848704022319298816330526143575819109174960037530642281397913165944165116055769"
    "22678150988348121595557948542264647079982727381992987";
const char* const misiurewicz31im =
    "1.11514250803993735974576463631501406818877809046795460362746803348104090929463551685725720068747652"
    "2887210032245103332467408949081745718845259984253013988800378961149845153818713558226744792671019403"
    "9382369014758821696953203973909890684815787539535821338393961954872257624275390143693700667406156058"
    "0512423684656097142409658190294727994514206561416205650335731026809118150692035442434830199061356228"
    "2661724556143925574718961496499013913603813202073017572732929441602374522978964336367714624229497900"
    "1016962575909370099746530406391679670608213547710322913848584911292605773719608386056532616480034499"
    "9410032620962286235955244417286102962530666896350656283962866224128766367742616988144348313999320997"
    "9423386697084792583814867530355836809784130447447099661746658156431141270565769337740250032119881962"
    "8427478714802305782022247964403373405421128313634738949252249312613003168119552660450072993417526739"
    "7836089280457279466666684472925783798732531317768088030069131371579568116993388809727069126966451091"
    "315074657903304652861270932551123757800013433389787";

// Options whose colours tell results apart: the smoothed count method's raster
// colour is the count modulo 255 in red, the ribbon gives every nit modulo 360
// a colour of its own.
RColorOptions tellingoptions()
{
    RColorOptions o;
    o.r = 1;
    o.g = 0;
    o.b = 0;
    o.rmul = 1;
    o.gmul = 1;
    o.bmul = 1;
    o.useabs = false;
    for (int i = 0; i < 360; ++i)
        o.ribbon.ribbon[static_cast<std::size_t>(i)] = 0x010203 * (i + 1);
    return o;
}

struct TComparison {
    std::int64_t pixels = 0;
    std::int64_t identical = 0; // same smoothed colour and same ribbon colour
    std::int64_t faroff = 0;    // escape status differs, or the smoothed counts differ by more than 1 % (at least 2)
    std::int64_t escaped = 0;   // of the reference
    std::set<std::int64_t> counts; // distinct smoothed counts of the reference
    std::string worst;
};

// Results column after column (index i * rows + k), as the brute force gives them.
std::vector<TPointState> statesof(const TMMPunkte& grid)
{
    std::vector<TPointState> states;
    for (std::int32_t i = 0; i < grid.columns(); ++i)
        for (std::int32_t k = 0; k < grid.rows(); ++k)
            states.push_back(grid.state(i, k));
    return states;
}

TComparison compare(const std::vector<TPointState>& results, const std::vector<TPointState>& expected,
                    std::int32_t rows)
{
    const RColorOptions o = tellingoptions();
    TComparison result;
    for (std::size_t at = 0; at < results.size(); ++at) {
        const std::int64_t i = static_cast<std::int64_t>(at) / rows, k = static_cast<std::int64_t>(at) % rows;
        const TPointState& got = results[at];
        const TPointState& want = expected[at];
        ++result.pixels;
        const bool same = pointcolor(got.nit(), got.divergating(), got.abs(), o) ==
                              pointcolor(want.nit(), want.divergating(), want.abs(), o) &&
                          pointadcolor(got.nit(), got.divergating(), got.abs(), o).r ==
                              pointadcolor(want.nit(), want.divergating(), want.abs(), o).r &&
                          got.divergating() == want.divergating();
        result.identical += same ? 1 : 0;
        if (want.divergating()) {
            ++result.escaped;
            result.counts.insert(smoothedroundexact(want.nit(), want.abs()));
        }
        bool far = got.divergating() != want.divergating();
        if (!far && want.divergating()) {
            const std::int64_t count = smoothedroundexact(want.nit(), want.abs());
            far = std::llabs(smoothedroundexact(got.nit(), got.abs()) - count) > std::max<std::int64_t>(2, count / 100);
        }
        if (far) {
            ++result.faroff;
            result.worst = "pixel " + std::to_string(i) + "," + std::to_string(k) + ": nit " +
                           std::to_string(got.nit()) + (got.divergating() ? " escaped" : " inside") + ", expected " +
                           std::to_string(want.nit()) + (want.divergating() ? " escaped" : " inside");
        }
    }
    return result;
}

TComparison compare(const TMMPunkte& grid, const std::vector<TPointState>& expected)
{
    return compare(statesof(grid), expected, grid.rows());
}

struct TDeepCase {
    const char* name;
    std::string re, im; // centre
    const char* width;
    std::int32_t columns, rows;
    std::int32_t limit;
    bool minibrots; // the window holds points that never escape as well
};

void PrintTo(const TDeepCase& c, std::ostream* os)
{
    *os << c.name;
}

// The centre is the Misiurewicz point moved by a fraction of the width, so that
// no pixel sits on it and the picture is not symmetric.
std::string shifted(const std::string& value, const char* width, double fraction)
{
    const TDeepReal w = real(width);
    const TDeepReal v = real(value) + w * TDeepReal(static_cast<long double>(fraction));
    return v.text();
}

const TDeepCase deepcases[] = {
    {"misiurewicz_i_1e-30", shifted("0", "1e-30", 0.13), shifted("1", "1e-30", -0.07), "1e-30", 32, 24, 5000, false},
    {"misiurewicz_3_1_1e-100", shifted(misiurewicz31re, "1e-100", 0.11), shifted(misiurewicz31im, "1e-100", 0.05),
     "1e-100", 32, 24, 5000, false},
    {"misiurewicz_i_1e-400", shifted("0", "1e-400", -0.21), shifted("1", "1e-400", 0.09), "1e-400", 20, 15, 5000,
     false},
    // A minibrot of period 4180 with its surroundings in the seahorse valley.
    {"seahorse_minibrot_1e-22", "-0.743644185232040744326775041918766059030158618",
     "0.131826726790610997830480137771386668768728203", "1e-22", 24, 18, 50000, true},
    {"misiurewicz_3_1_1e-1000", shifted(misiurewicz31re, "1e-1000", -0.08), shifted(misiurewicz31im, "1e-1000", 0.17),
     "1e-1000", 12, 9, 5000, false},
};

class DeepWindow : public testing::TestWithParam<TDeepCase> {};

// At least 99.5 % of the pixels get the brute force's colours, none is far
// off, and the picture is not one flat colour: stepping through every
// iteration, and skipping runs of them by linear steps.
TEST_P(DeepWindow, MatchesTheMpfrBruteForce)
{
    const TDeepCase& c = GetParam();
    const TDeepWindow window = TDeepWindow::around(real(c.re), real(c.im), real(c.width), c.columns, c.rows);
    const long bits = TDeepPlacement(c.columns, c.rows, window).precision() + 64;
    const std::vector<TPointState> expected = mpfrbruteforce(window.x1.text(), window.y1.text(), window.x2.text(),
                                                             window.y2.text(), c.columns, c.rows, c.limit, bits);
    for (const bool tableruns : {false, true}) {
        SCOPED_TRACE(tableruns ? "table runs" : "every step");
        TCounter counter{nullptr};
        TMandelBrotM grid(counter);
        grid.tableruns = tableruns;
        grid.setdim(c.columns, c.rows, window);
        ASSERT_TRUE(grid.isdeep());
        ASSERT_TRUE(grid.iterate(c.limit));
        EXPECT_EQ(grid.bla != nullptr, tableruns);

        const TComparison r = compare(grid, expected);
        EXPECT_GE(r.identical * 1000, r.pixels * 995) << r.identical << " of " << r.pixels << "; " << r.worst;
        EXPECT_EQ(r.faroff, 0) << r.worst;
        EXPECT_GE(r.counts.size(), 8u) << "a nearly flat picture";
        if (c.minibrots) {
            EXPECT_LT(r.escaped * 100, r.pixels * 99) << "no minibrot in the window";
        }
        std::printf("%s, %s: %lld of %lld identical, %zu distinct counts, %lld escaped\n", c.name,
                    tableruns ? "table runs" : "every step", static_cast<long long>(r.identical),
                    static_cast<long long>(r.pixels), r.counts.size(), static_cast<long long>(r.escaped));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DeepWindow, testing::ValuesIn(deepcases),
                         [](const testing::TestParamInfo<TDeepCase>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', 'm');
                             return name;
                         });

// The exact engine takes a window while its step is at least 2^12 units in the
// last place of the largest coordinate (here 2^-51: the largest coordinate,
// 1.115, lies in [1, 2)); one step finer goes to perturbation. Just above and
// just below the switch the pictures agree with each other and with the brute
// force. (Near the Misiurewicz point orbits escape within some hundred steps;
// where they linger for thousands, as in the seahorse valley's spirals, the
// 80-bit loop's own rounding along the orbit moves results well above this
// step, whatever the placement: see engine/deep/deep_zoom.md.)
TEST(DeepSwitch, SameWindowJustAboveAndBelowGivesTheSamePicture)
{
    const std::int32_t columns = 48, rows = 36, limit = 5000;
    const TDeepReal step(0x1p-51L, 200);
    const TDeepReal re = real(shifted(std::string(misiurewicz31re).substr(0, 40), "1e-14", 0.3));
    const TDeepReal im = real(shifted(std::string(misiurewicz31im).substr(0, 40), "1e-14", 0.2));
    TCounter counter{nullptr};
    TMandelBrotM exact(counter), perturbed(counter);
    for (bool above : {true, false}) {
        const TDeepReal factor(above ? 1 + 0x1p-20L : 1 - 0x1p-20L, 200);
        const TDeepReal extent = step * factor * static_cast<long>(columns);
        const TDeepWindow window = TDeepWindow::around(re, im, extent, columns, rows);
        TMandelBrotM& grid = above ? exact : perturbed;
        grid.setdim(columns, rows, window);
        EXPECT_EQ(grid.isdeep(), !above);
        ASSERT_TRUE(grid.iterate(limit));
        const std::vector<TPointState> expected = mpfrbruteforce(window.x1.text(), window.y1.text(), window.x2.text(),
                                                                 window.y2.text(), columns, rows, limit, 200);
        const TComparison r = compare(grid, expected);
        EXPECT_GE(r.identical * 1000, r.pixels * 995) << (above ? "exact " : "perturbed ") << r.identical;
        EXPECT_EQ(r.faroff, 0) << r.worst;
        EXPECT_GE(r.counts.size(), 8u);
        std::printf("%s: %lld of %lld identical with the brute force\n", above ? "exact" : "perturbed",
                    static_cast<long long>(r.identical), static_cast<long long>(r.pixels));
    }
    const TComparison r = compare(perturbed, statesof(exact));
    EXPECT_GE(r.identical * 1000, r.pixels * 995) << r.identical;
    EXPECT_EQ(r.faroff, 0) << r.worst;
}

// A shallow window given as deep coordinates is placed and calculated exactly
// as the long double setdim does it: the same corners, the same bits.
TEST(DeepSwitch, ShallowWindowsKeepTheirEightyBitResults)
{
    const std::int32_t columns = 40, rows = 30, limit = 3000;
    TCounter counter{nullptr};
    for (const char* corners : {"-2,-1.25,1.5,1.25", "-0.7436439,0.1318259,-0.7436438,0.1318260",
                                "0.3000000000000000000000000000001,0.5,0.3000000000001,0.5000000000001"}) {
        std::vector<std::string> text;
        std::string all = corners;
        for (std::size_t at = 0; at != std::string::npos;) {
            const std::size_t comma = all.find(',', at);
            text.push_back(all.substr(at, comma == std::string::npos ? comma : comma - at));
            at = comma == std::string::npos ? comma : comma + 1;
        }
        TMandelBrotM deep(counter), plain(counter);
        deep.setdim(columns, rows, TDeepWindow{real(text[0]), real(text[1]), real(text[2]), real(text[3])});
        plain.setdim(columns, rows, TPointex(std::strtold(text[0].c_str(), nullptr), std::strtold(text[1].c_str(), nullptr)),
                     TPointex(std::strtold(text[2].c_str(), nullptr), std::strtold(text[3].c_str(), nullptr)));
        EXPECT_FALSE(deep.isdeep()) << corners;
        deep.iterate(limit);
        plain.iterate(limit);
        for (std::int32_t i = 0; i < columns; ++i)
            for (std::int32_t k = 0; k < rows; ++k) {
                ASSERT_EQ(deep.creal(i), plain.creal(i));
                ASSERT_EQ(deep.cimag(k), plain.cimag(k));
                ASSERT_EQ(std::memcmp(&deep.state(i, k), &plain.state(i, k), sizeof(TPointState)), 0) << corners;
            }
    }
}

// The nucleus of the period-3 component on the real axis, the root of
// c^3 + 2c^2 + c + 1 near -1.7549, by Newton's method at the given precision.
TDeepReal airplanenucleus(long bits)
{
    TDeepReal c(-1.7548776662466927600L, bits);
    for (int i = 0; i < 8; ++i) {
        const TDeepReal c2 = c * c;
        c = c - (c2 * c + c2 * 2 + c + TDeepReal(1)) / (c2 * 3 + c * 4 + TDeepReal(1));
    }
    return c;
}

// A reference within 1e-400 of a nucleus comes back within about that of 0
// every third step: values far below the double's range, which the kernels
// then read as long doubles (their faster split form cannot hold them). Points
// around it, up to 1/16 away, escape or not as the brute force finds, step by
// step and with a table of runs.
TEST(DeepKernel, AnOrbitComingBackNearZeroGivesTheBruteForcesResults)
{
    const std::int32_t columns = 16, rows = 16, limit = 400;
    const long bits = 1500;
    const TDeepReal C = airplanenucleus(bits - 100);
    TReferenceOrbit orbit;
    ASSERT_TRUE(orbit.compute(C, TDeepReal(0, bits), limit, bits));
    ASSERT_EQ(orbit.splitdata(), nullptr) << "the orbit should come back nearer 0 than a double reaches";

    // Pixels at C + (i - 8, k - 8) / 128: differences exact in long double.
    const TDeepReal half(0.0625L, bits);
    const std::vector<TPointState> expected = mpfrbruteforce((C - half).text(), (-half).text(), (C + half).text(),
                                                             half.text(), columns, rows, limit, bits);
    std::vector<long double> dci;
    for (std::int32_t k = 0; k < rows; ++k)
        dci.push_back((k - 8) / 128.0L);
    const TBlaTable table(orbit, 0.0625L * std::sqrt(2.0L));
    for (const TBlaTable* runs : {static_cast<const TBlaTable*>(nullptr), &table}) {
        SCOPED_TRACE(runs ? "table runs" : "every step");
        std::vector<TPointState> results(static_cast<std::size_t>(columns) * rows);
        for (std::int32_t i = 0; i < columns; ++i)
            ASSERT_TRUE(perturbedcolumn(orbit, runs, (i - 8) / 128.0L, dci.data(), rows, limit,
                                        &results[static_cast<std::size_t>(i) * rows]));
        const TComparison r = compare(results, expected, rows);
        EXPECT_GE(r.identical * 1000, r.pixels * 995) << r.identical << " of " << r.pixels << "; " << r.worst;
        EXPECT_EQ(r.faroff, 0) << r.worst;
        EXPECT_GE(r.counts.size(), 8u) << "a nearly flat picture";
        EXPECT_LT(r.escaped, r.pixels) << "no point of the component";
        std::printf("%s: %lld of %lld identical, %zu distinct counts, %lld escaped\n",
                    runs ? "table runs" : "every step", static_cast<long long>(r.identical),
                    static_cast<long long>(r.pixels), r.counts.size(), static_cast<long long>(r.escaped));
    }
}

} // namespace
