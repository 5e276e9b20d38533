#include "methods/Rounding.h"

#include <cmath>

namespace {

// Rounds to a multiple of step. The quotient and the product are stored as
// doubles, as the rule requires.
double RoundToStep(double x, double step)
{
    volatile double quotient = x / step;
    volatile double product = RoundInt(quotient) * step;
    return product;
}

}  // namespace

double RoundInt(double x)
{
    return std::floor(x + 0.5);
}

double RoundDecimals(double x, int n)
{
    double scale = 1.0;
    for (int i = 0; i < n && !std::isinf(scale); ++i)
        scale *= 10.0;
    return std::floor(x * scale + 0.5) / scale;
}

double RoundHundredths(double x)
{
    return std::floor(x * 100.0 + 0.5) * 0.01;
}

double RoundToStepHundredth(double x)
{
    return RoundToStep(x, 0.01);
}

double RoundToStepUnit(double x)
{
    return RoundToStep(x, 1.0);
}

double RoundToStepThousand(double x)
{
    return RoundToStep(x, 1000.0);
}

double RoundTens(double x)
{
    return RoundInt(x * 0.1) * 10.0;
}
