/*
 * Checks the rounding helpers by pairing inputs with expected results. A value-parameterised suite
 * takes each RoundCase, calls its function pointer on the input and compares the result. Separate
 * tests cover what such pairs cannot express well: agreement between two functions, NaN input, and
 * an extreme decimal count.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "methods/Rounding.h"

namespace {

struct RoundCase {
    // Used only in the failure message, so several cases may share one name.
    const char* name;
    double (*fn)(double);
    double x;
    double expected;
};

class RoundingTable : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundingTable, GivesTheRuleResult)
{
    const RoundCase& c = GetParam();
    // Allows a difference of 4 ULPs, since decimals such as 0.1235 have no exact binary form; -0.0
    // also passes for 0.0.
    EXPECT_DOUBLE_EQ(c.fn(c.x), c.expected) << c.name << "(" << c.x << ")";
}

// These wrappers fix the decimal count so that the two-argument RoundDecimals fits the
// one-argument pointer in RoundCase.
double Dec4(double x) { return RoundDecimals(x, 4); }
double Dec2(double x) { return RoundDecimals(x, 2); }
double Dec0(double x) { return RoundDecimals(x, 0); }
double DecMinus3(double x) { return RoundDecimals(x, -3); }

// Ties go towards positive infinity, not away from zero: 2.5 gives 3, -2.5 gives -2, and -2.51,
// being past the half, gives -3. The same holds for steps, where -1500 gives -1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundingTable,
    ::testing::Values(RoundCase{"RoundInt", RoundInt, 0.5, 1.0}, RoundCase{"RoundInt", RoundInt, -0.5, 0.0},
                      RoundCase{"RoundInt", RoundInt, -1.5, -1.0}, RoundCase{"RoundInt", RoundInt, 2.5, 3.0},
                      RoundCase{"RoundInt", RoundInt, -2.5, -2.0}, RoundCase{"RoundInt", RoundInt, -2.51, -3.0},
                      RoundCase{"RoundInt", RoundInt, 2.49, 2.0},
                      RoundCase{"RoundDecimals4", Dec4, 0.123456, 0.1235},
                      RoundCase{"RoundDecimals4", Dec4, -0.12345, -0.1234},
                      RoundCase{"RoundDecimals4", Dec4, 1.0 / 3.0, 0.3333},
                      RoundCase{"RoundDecimals2", Dec2, 1.005001, 1.01},
                      RoundCase{"RoundDecimals0", Dec0, 2.5, 3.0}, RoundCase{"RoundDecimals0", Dec0, -2.5, -2.0},
                      RoundCase{"RoundDecimals-3", DecMinus3, 2.5, 3.0},
                      RoundCase{"RoundDecimals-3", DecMinus3, 1234.4, 1234.0},
                      RoundCase{"RoundHundredths", RoundHundredths, 1.234, 1.23},
                      RoundCase{"RoundHundredths", RoundHundredths, 1.2351, 1.24},
                      RoundCase{"RoundHundredths", RoundHundredths, -1.2351, -1.24},
                      RoundCase{"RoundToStepHundredth", RoundToStepHundredth, 33333.3333, 33333.33},
                      RoundCase{"RoundToStepHundredth", RoundToStepHundredth, 930.004, 930.0},
                      RoundCase{"RoundToStepUnit", RoundToStepUnit, 691666.666, 691667.0},
                      RoundCase{"RoundToStepUnit", RoundToStepUnit, -0.5, 0.0},
                      RoundCase{"RoundToStepThousand", RoundToStepThousand, 1499.99, 1000.0},
                      RoundCase{"RoundToStepThousand", RoundToStepThousand, 1500.0, 2000.0},
                      RoundCase{"RoundToStepThousand", RoundToStepThousand, -1500.0, -1000.0},
                      RoundCase{"RoundTens", RoundTens, 15.0, 20.0}, RoundCase{"RoundTens", RoundTens, -15.0, -10.0},
                      RoundCase{"RoundTens", RoundTens, 14.9, 10.0}));

// A negative count acts as zero and does not round to thousands: 1234.4 with -3 gives 1234, not
// 1000.
TEST(Rounding, DecimalsZeroAndNegativeEqualRoundInt)
{
    for (double x : {0.5, -0.5, 1.49, -7.5, 123456.5}) {
        // Exact equality, without the table's tolerance.
        EXPECT_EQ(RoundDecimals(x, 0), RoundInt(x));
        EXPECT_EQ(RoundDecimals(x, -3), RoundInt(x));
    }
}

TEST(Rounding, NaNStaysNaN)
{
    // NaN compares unequal even to itself, so an expected value in the table could never match it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double (*fn)(double) : {RoundInt, RoundHundredths, RoundToStepHundredth, RoundToStepUnit,
                                 RoundToStepThousand, RoundTens, Dec4})
        EXPECT_TRUE(std::isnan(fn(nan)));
}

TEST(Rounding, HugeDecimalCountEndsWithoutHanging)
{
    // The scale overflows to infinity; the loop stops there.
    EXPECT_TRUE(std::isnan(RoundDecimals(1.0, 2000000000)));
}

}  // namespace
