#include "magnetics/Numeric.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

using namespace gb::magnetics;

TEST(dVal, ReadsNumbersLikeTheInputBoxes) {
  struct Case { const char* text; double expected; };
  const Case cases[] = {
      {" 2,5 ", 2.5},   {"1,000", 1.0},   {"1,000.5", 0.0}, {"abc", 0.0},   {"", 0.0},
      {"-3e2", -300.0}, {"+4.5", 4.5},    {".5", 0.5},      {"5.", 5.0},    {"\t7\r\n", 7.0},
      {"1.5.2", 0.0},   {"2,5,1", 0.0},   {"1 000", 0.0},   {"12abc", 0.0}, {"1e", 0.0},
      {"inf", 0.0},     {"nan", 0.0},     {"1e400", 0.0},   {"-", 0.0},     {"0x10", 0.0},
      {"2.5E-3", 0.0025},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(dVal(c.text), c.expected) << '"' << c.text << '"';
}

TEST(dVal, TellsANumberFromText) {
  double v = -1;
  EXPECT_TRUE(TryParseNumber("0", v));
  EXPECT_EQ(v, 0.0);
  EXPECT_FALSE(TryParseNumber("zero", v));
  EXPECT_FALSE(TryParseNumber("   ", v));
}

TEST(DivideNumbers, FlagsZeroDivisor) {
  bool ok = false;
  EXPECT_EQ(DivideNumbers(6, 3, ok), 2.0);
  EXPECT_TRUE(ok);
  DivideNumbers(6, 0, ok);
  EXPECT_FALSE(ok);
}

TEST(LinInterpolate, LineThroughTwoPoints) {
  EXPECT_EQ(LinInterpolate({1, 5}, {1, 5}, 1), 0.0);  // equal abscissas
  EXPECT_DOUBLE_EQ(LinInterpolate({25, 2000}, {100, 3000}, 50), 2000 + 1000.0 / 3);
  EXPECT_DOUBLE_EQ(LinInterpolate({0, 0}, {1, 10}, 2), 20.0);  // extrapolates
}

TEST(FloatToOracle, ShortestGeneralForm) {
  struct Case { double value; const char* expected; };
  const Case cases[] = {
      {0.000001, "1E-6"},          {12.5, "12.5"},       {0, "0"},
      {-2.5, "-2.5"},              {0.00001, "0.00001"}, {0.1, "0.1"},
      {100, "100"},                {1.0 / 3, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},            {1234567890123456.0, "1.23456789012346E15"},
      {-1.5e20, "-1.5E20"},        {2.0 / 3 * 1e-7, "6.66666666666667E-8"},
      {999999999999999.9, "1E15"}, {0.30000000000000004, "0.3"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToOracle(c.value), c.expected) << c.value;
  EXPECT_EQ(FormatGeneral(0.5, 15, ','), "0,5");
}

// A user's locale with a decimal comma must change nothing: "2,5" still reads
// as 2.5 and numbers still go into SQL with a point.
TEST(Locale, DecimalCommaLocaleChangesNothing) {
  struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  const std::locale savedCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  const bool haveGerman = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;

  EXPECT_DOUBLE_EQ(dVal("2,5"), 2.5);
  EXPECT_DOUBLE_EQ(dVal("2.5"), 2.5);
  EXPECT_EQ(FloatToOracle(12.5), "12.5");
  EXPECT_EQ(FloatToOracle(2.5e-7), "2.5E-7");
  EXPECT_DOUBLE_EQ(RoundHalfEven(2.675, 2), 2.68);

  std::setlocale(LC_ALL, savedC.c_str());
  std::locale::global(savedCpp);
  if (!haveGerman) GTEST_SKIP() << "de_DE.UTF-8 is not installed; only the C++ locale was switched";
}

TEST(RoundHalfEven, HalfwayCasesGoToTheEvenNeighbour) {
  struct Case { double value; int decimals; double expected; };
  const Case cases[] = {
      {0.125, 2, 0.12},   {0.135, 2, 0.14},    {2.675, 2, 2.68},  {2.665, 2, 2.66},
      {0.5, 0, 0.0},      {1.5, 0, 2.0},       {2.5, 0, 2.0},     {-2.5, 0, -2.0},
      {-0.125, 2, -0.12}, {966.94, 1, 966.9},  {966.95, 1, 967.0}, {966.85, 1, 966.8},
      {9.995, 2, 10.0},   {999.5, 0, 1000.0},  {0.0004, 3, 0.0},  {0.0005, 3, 0.0},
      {0.0015, 3, 0.002}, {0.004, 2, 0.0},     {0.006, 2, 0.01},  {123.456, 5, 123.456},
      {1e-20, 3, 0.0},    {12345678.5, 0, 12345678.0}, {0.08, 2, 0.08}, {768.5, 0, 768.0},
      {769.5, 0, 770.0},  {1.23456e10, 2, 1.23456e10},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  EXPECT_FALSE(std::signbit(RoundHalfEven(-0.001, 2)));  // no negative zero on screen
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""), 2)));
  EXPECT_THROW(RoundHalfEven(1.0, -1), std::invalid_argument);
}
