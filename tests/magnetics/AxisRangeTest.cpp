#include "magnetics/AxisRange.h"

#include <gtest/gtest.h>

using namespace gb::magnetics;

TEST(AxisRange, DecadeBounds) {
  struct Case { double value, expected; };
  const Case maxima[] = {{5, 10.5},   {10.5, 105}, {350, 1050}, {0.05, 1.05}, {1, 1.05},
                         {100, 105},  {102, 105},  {102.4, 1050}, {104, 1050}, {0, 0}, {-3, 0}};
  for (const auto& c : maxima) EXPECT_NEAR(CalculateMaximum(c.value), c.expected, 1e-12 * c.expected) << c.value;
  const Case minima[] = {{150, 9.5}, {5, 0.95}, {0.5, 0.095}, {1, 0.95}, {100, 9.5}, {0.05, 0.0095}, {0, 0}, {-3, 0}};
  for (const auto& c : minima) EXPECT_NEAR(CalculateMinimum(c.value), c.expected, 1e-12 * c.expected) << c.value;
}

TEST(ComplexPermeability, MagnitudeAndImpedancePerTurn) {
  EXPECT_DOUBLE_EQ(GetMu_Value(3000, 4000), 5000.0);
  EXPECT_NEAR(GetZn(3000, 4000, 100), 3.9478, 5e-5);
  EXPECT_EQ(GetZn(3000, 4000, 0), 0.0);
}
