#include "data/FilterExpression.h"

#include <gtest/gtest.h>

#include "data/DataErrors.h"

using gb::data::DataError;
using gb::data::FilterExpression;

namespace {
const QStringList kFields{"Kerntyp", "Anzeige", "Lp", "dT", "Name"};

std::vector<QVariant> Row(const QVariant& kerntyp, const QVariant& anzeige, const QVariant& lp, const QVariant& dT,
                          const QVariant& name = QVariant()) {
  return {kerntyp, anzeige, lp, dT, name};
}
}  // namespace

TEST(FilterExpression, EvaluatesTheWindowsFilters) {
  struct Case {
    const char* filter;
    std::vector<QVariant> row;
    bool expected;
  };
  const QVariant null;
  const Case cases[] = {
      {"anzeige = true", Row("E 20", 1, 0, 10), true},
      {"ANZEIGE = TRUE", Row("E 20", 0, 0, 10), false},
      {"Anzeige = false", Row("E 20", 0, 0, 10), true},
      {"Kerntyp = 'E 20' and Lp = true", Row("E 20", 1, 1, 10), true},
      {"Kerntyp = 'E 20' and Lp = true", Row("E 20", 1, 0, 10), false},
      {"Kerntyp = 'e 20'", Row("E 20", 1, 0, 10), false},  // = compares text exactly
      {"Kerntyp = 'O''Brien 5'", Row("O'Brien 5", 1, 0, 10), true},
      {"(anzeige = true) and Kerntyp LIKE 'R%' and not Kerntyp LIKE 'RM%'", Row("R 25/15/10", 1, 0, 0), true},
      {"(anzeige = true) and Kerntyp LIKE 'R%' and not Kerntyp LIKE 'RM%'", Row("RM 10", 1, 0, 0), false},
      {"(anzeige = true) and Kerntyp LIKE 'R%' and not Kerntyp LIKE 'RM%'", Row("ETD 34", 1, 0, 0), false},
      {"Kerntyp LIKE 'r_6%'", Row("R 5/2", 1, 0, 0), false},
      {"Kerntyp LIKE 'r_5_2'", Row("R 5/2", 1, 0, 0), true},
      {"Kerntyp LIKE 'r 5%'", Row("R 5/2", 1, 0, 0), true},  // LIKE ignores letter case
      {"Kerntyp LIKE 'E (20)%'", Row("E (20) x", 1, 0, 0), true},  // no regular-expression leaks
      {"Kerntyp LIKE 'E.20'", Row("E 20", 1, 0, 0), false},
      {"dT > 0", Row("", 1, 0, 40), true},
      {"dT > 0", Row("", 1, 0, null), false},  // empty field compares false
      {"not dT > 0", Row("", 1, 0, null), true},
      {"dT >= 40 and dT <= 40 and dT <> 41 and dT < 40.5", Row("", 1, 0, 40), true},
      {"dT = -1.5e1", Row("", 1, 0, -15), true},
      {"NAME = 'KX2' OR NAME = 'KX3' OR NAME = 'KX4'", Row("", 1, 0, 0, "KX3"), true},
      {"NAME = 'KX2' OR NAME = 'KX3' OR NAME = 'KX4'", Row("", 1, 0, 0, "KX7"), false},
      {"Lp = true or Anzeige = true and dT > 100", Row("", 0, 1, 0), true},  // and binds tighter
      {"(Lp = true or Anzeige = true) and dT > 100", Row("", 0, 1, 0), false},
      {"", Row("", 0, 0, 0), true},
      {"   ", Row("", 0, 0, 0), true},
  };
  for (const auto& tc : cases) EXPECT_EQ(FilterExpression(tc.filter, kFields).Accepts(tc.row), tc.expected) << tc.filter;
}

TEST(FilterExpression, RefusesWhatItCannotRead) {
  for (const char* bad : {"nosuch = 1", "anzeige =", "anzeige true", "Kerntyp = 'open", "anzeige = true and",
                          "(anzeige = true", "anzeige = true)", "Kerntyp LIKE 5", "anzeige == true", "dT > 1; DROP",
                          "anzeige = yes"})
    EXPECT_THROW(FilterExpression(bad, kFields), DataError) << bad;
}
