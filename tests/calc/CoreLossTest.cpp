// Non-sinusoidal core loss density.  A small grade "KX2" whose loss figures
// follow Pv = k·f^1.4·B^2.6 at the points that matter (480 kW/m³ at 100 kHz,
// 100 mT, 25 °C), and the delivered catalogue for the consistency of the
// iGSE with the tables.
#include "calc/CoreLoss.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TestCatalogue.h"
#include "calc/TRow.h"
#include "data/DataErrors.h"
#include "data/TDm.h"

using namespace gb::calc;

namespace {

constexpr double pi = std::numbers::pi;

class CoreLoss : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sql : {
             "INSERT INTO Material (N, Name, Aktuell, mui, Pv, f, B, T, dT, Leistung) "
             "VALUES (12, 'KX2', 1, 2300, 480, 100, 100, 25, 40, 1)",
             "ALTER TABLE PVT ADD COLUMN KX2 float",
             "INSERT INTO PVT (F, B, T, KX2) VALUES (50, 25, 25, 5), (100, 25, 25, 13), (50, 100, 25, 180), "
             "(100, 100, 25, 480), (200, 100, 25, 1300), (300, 100, 25, NULL), (100, 100, 100, 350)",
             "ALTER TABLE PVD ADD COLUMN KX2 float",
             "INSERT INTO PVD (B, T, KX2) VALUES (25, 25, 1.3), (100, 25, 1.4), (100, 100, 1.5)",
             "ALTER TABLE PV_STEINMETZ ADD COLUMN KX2_pvsin float",
             "ALTER TABLE PV_STEINMETZ ADD COLUMN KX2_a float",
             "ALTER TABLE PV_STEINMETZ ADD COLUMN KX2_b float",
             "INSERT INTO PV_STEINMETZ (T, F, B, KX2_pvsin, KX2_a, KX2_b) VALUES (25, 100, 100, 480, 1.4, 2.6)",
         })
      catalogue_.Exec(sql);
    dm_.Open(catalogue_.Folder());
  }
  static TCoreLossInputs Inputs(int converter, double delta = 0.5) {
    TCoreLossInputs in;
    in.materialName = "KX2";
    in.materialN = 12;
    in.converter = converter;
    in.f = "100";
    in.B = "100";
    in.T = "25";
    in.delta = delta;
    return in;
  }
  gb::test::TestCatalogue catalogue_;
  gb::data::TDm dm_;
};

std::vector<double> Xs(const TCurve& c) {
  std::vector<double> xs;
  for (const auto& p : c.points) xs.push_back(p.X);
  return xs;
}

}  // namespace

TEST(CoreLossInput, Check) {
  struct Case {
    int converter;
    double delta, xe;
    QString text;  // empty: passes
    QString focus;
    bool withRange = false;  // the text is followed by the converter's range of δ
  };
  const QString delta = "neSinDelta";
  const Case cases[] = {
      {kSinusoidal, 0.5, 0.897, {}, {}},
      {kSinusoidal, 5, 0.897, {}, {}},  // the sine ignores δ
      {kSinusoidal, 0, 0.897, kValueGreaterThanZero, delta, true},
      {kPushpull, -0.1, 0.897, kValueGreaterThanZero, delta, true},
      {kPushpull, 0, 0.897, kValueGreaterThanZero, delta, true},
      {kPushpull, 0.99, 0.897, {}, {}},
      {kPushpull, 1, 0.897, kInvalidDutyCycle, delta, true},
      {kContFlyback, 1, 0.897, kInvalidDutyCycle, delta, true},  // r has no value at δ = 1
      {kContFlyback, 0.999, 0.897, {}, {}},
      {kZeroCurrentSwitch, 1.001, 0.897, kInvalidDutyCycle, delta, true},
      {kZeroVoltageSwitch, 1, 0.897, {}, {}},
      {kDiscontFlyback, 0.5, 0.897, {}, {}},
      {kDiscontFlyback, 0.5, 0.5, kInvalidDutyCycle, delta, true},
      {kDiscontFlyback, 0.6, 0.5, kInvalidDutyCycle, delta, true},
      {kDiscontFlyback, 0.3, 1, kExtinctionCycleRange, "neSinCicle"},
      {kDiscontFlyback, 1.5, 0.897, kInvalidDutyCycle, delta, true},
      {kContFlyback, 0.5, 1, {}, {}},  // the extinction cycle belongs to the discontinuous flyback only
      // Absurd magnitudes: refused with the box's label and range.
      {kPushpull, 1e-320, 0.897, OutOfRangeText(kSinDeltaRange), delta},
      {kZeroVoltageSwitch, 0.001, 0.897, OutOfRangeText(kSinDeltaRange), delta},
      {kDiscontFlyback, 0.3, -1, OutOfRangeText(kSinExtinctionRange), "neSinCicle"},
      {kDiscontFlyback, 1e-320, 0.897, OutOfRangeText(kSinDeltaRange), delta},
  };
  for (const auto& c : cases) {
    TCoreLossInputs in;
    in.converter = c.converter;
    in.delta = c.delta;
    in.xe = c.xe;
    const TWarnings w = CheckCoreLossInput(in);
    const std::string what = ConverterItems()[c.converter].toStdString() + " δ=" + std::to_string(c.delta);
    if (c.text.isEmpty()) {
      EXPECT_TRUE(w.empty()) << what;
    } else {
      ASSERT_EQ(w.size(), 1u) << what;
      EXPECT_EQ(w[0].text, c.withRange ? c.text + DutyCycleHelp(in) : c.text) << what;
      EXPECT_EQ(w[0].focus, c.focus) << what;
    }
  }
  // The second line names the box and the converter's range of δ.
  TCoreLossInputs in;
  in.converter = kPushpull;
  in.delta = 1;
  EXPECT_EQ(CheckCoreLossInput(in)[0].text,
            QStringLiteral("Invalid duty cycle!\nDuty-Cycle [δ] must be from 0.01 to less than 1 for Pushpull."));
  in.converter = kDiscontFlyback;
  in.xe = 0.5;
  EXPECT_EQ(CheckCoreLossInput(in)[0].text,
            QStringLiteral("Invalid duty cycle!\nDuty-Cycle [δ] must be from 0.01 to less than the extinction cycle, "
                           "Extin. cycle [x] = 0.5, for Discont. flyback."));
  in.converter = kZeroCurrentSwitch;
  in.delta = -1;
  EXPECT_EQ(CheckCoreLossInput(in)[0].text,
            QStringLiteral("Value must be greater than zero!\nDuty-Cycle [δ] must be from 0.01 to 1 for Zero current "
                           "resonant switch."));
}

TEST(CoreLossInput, EquivalentFrequencyRatio) {
  struct Case {
    int converter;
    double delta, xe;
    std::optional<double> r;
  };
  const Case cases[] = {
      {kSinusoidal, 0.3, 0.897, 1.0},
      {kPushpull, 0.5, 0.897, 8 / (pi * pi * 0.5)},
      {kContFlyback, 0.25, 0.897, 2 / (pi * pi * 0.25 * 0.75)},
      {kContFlyback, 1, 0.897, std::nullopt},
      {kDiscontFlyback, 0.4, 0.8, 2 * 0.8 / (pi * pi * 0.4 * 0.4)},
      {kDiscontFlyback, 0.8, 0.8, std::nullopt},
      {kZeroCurrentSwitch, 0.25, 0.897, 4.0},
      {kZeroVoltageSwitch, 1, 0.897, 0.903},
      {kZeroVoltageSwitch, 0, 0.897, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto r = EquivalentFrequencyRatio(c.converter, c.delta, c.xe);
    ASSERT_EQ(r.has_value(), c.r.has_value()) << c.converter << " " << c.delta;
    if (r) {
      EXPECT_NEAR(*r, *c.r, 1e-12) << c.converter << " " << c.delta;
    }
  }
}

// With α = 2 the iGSE follows the mean square of dB/dt, which is what the
// equivalent frequency measures: the ratio to the sine must be r itself.
// This holds the waveforms the unit documents to the table of r.
TEST(CoreLossInput, AssumedWaveformsHaveTheTablesEquivalentFrequency) {
  const double k = 1e-5, beta = 2.5, f = 100, B = 100;
  const double sine = gb::magnetics::IgseLoss(k, 2.0, beta, f, gb::magnetics::SineFlux(B));
  for (int converter = kPushpull; converter <= kZeroVoltageSwitch; ++converter)
    for (double delta : {0.1, 0.3, 0.5, 0.7}) {
      const double xe = 0.897;
      const double igse = gb::magnetics::IgseLoss(k, 2.0, beta, f, ConverterFlux(converter, delta, xe, B));
      const double r = *EquivalentFrequencyRatio(converter, delta, xe);
      // The zero-voltage shape gives 0.905/δ against the table's 0.903/δ.
      const double tolerance = converter == kZeroVoltageSwitch ? 3e-3 : 1e-9;
      EXPECT_NEAR(igse / sine / r, 1.0, tolerance) << ConverterItems()[converter].toStdString() << " δ=" << delta;
    }
  // δ = 1: the pushpull's rests vanish, a plain triangle.
  EXPECT_EQ(ConverterFlux(kPushpull, 1, 0.897, 100).size(), 2u);
}

TEST(CoreLossInput, ReaderTexts) {
  EXPECT_EQ(SinPvReaderTexts(0, 100, 245.1), (QStringList{"f = 100.00[kHz]", "Pv = 245.10[kW/m3]"}));
  EXPECT_EQ(SinPvReaderTexts(1, 141, 80), (QStringList{"B = 141.00[mT]", "Pv = 80.00[kW/m3]"}));
  EXPECT_EQ(SinPvReaderTexts(2, 60.5, 3), (QStringList{"T = 60.50[°C]", "Pv = 3.00[kW/m3]"}));
  EXPECT_EQ(DutyCycleReaderTexts(0.3, 1.2549), (QStringList{"d = 0.30", "r^x-1 = 1.25"}));
}

TEST_F(CoreLoss, SinusoidalGivesPvSineAndNoDutyCurve) {
  const TCoreLossResults r = CalculateCoreLossDensity(dm_, Inputs(kSinusoidal));
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.r, 1.0);
  EXPECT_EQ(r.ratio, 1.0);
  EXPECT_EQ(r.pvConverter, 480.0);
  EXPECT_EQ(r.pvSine, 480.0);
  EXPECT_EQ(r.pvIgse, 480.0);  // the iGSE of a sine is the Steinmetz loss
  EXPECT_FALSE(r.dutyCurve);
  ASSERT_TRUE(r.lossCurve);
  EXPECT_EQ(r.lossCurve->title, QStringLiteral("Sinusoidal;KX2;B=100[mT];T=25[°C]"));
  EXPECT_EQ(r.lossCurve->tag, 12);
  // Over f at B and T: the empty cell at 300 kHz is left out.
  EXPECT_EQ(Xs(*r.lossCurve), (std::vector<double>{50, 100, 200}));
  EXPECT_EQ(r.lossCurve->points[1].Y, 480.0);
}

// Hand figures: Pushpull δ = 0.5, r = 8/(π²·0.5) = 1.6211 → 1.62, ratio
// 1.62^0.4 = 1.2128, Pv = 1.2128·480 = 582.17.  iGSE: the flux swings ±100 mT
// in a quarter period each way, twice as steep as a triangle, so
// 2^(α−1)·ki·(2B)^(β−α)·(4Bf)^α with k = 480/100^4 → 590.38.
TEST_F(CoreLoss, PushpullWorkedExample) {
  const TCoreLossResults r = CalculateCoreLossDensity(dm_, Inputs(kPushpull, 0.5));
  EXPECT_EQ(r.r, 1.62);
  EXPECT_EQ(r.ratio, 1.21);
  EXPECT_EQ(r.pvConverter, 582.2);
  EXPECT_EQ(r.pvSine, 480.0);
  EXPECT_EQ(r.pvIgse, 590.4);
  ASSERT_TRUE(r.dutyCurve);
  EXPECT_EQ(r.dutyCurve->title, QStringLiteral("Pushpull;KX2"));
  EXPECT_EQ(Xs(*r.dutyCurve), (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}));
  EXPECT_NEAR(r.dutyCurve->points[0].Y, std::pow(8 / (pi * pi * 0.1), 0.4), 1e-12);  // unrounded r(δ)
}

// A 50 % square voltage: the continuous flyback at δ = 0.5 is a triangle.
// By hand: ki = k/((2π)^0.4·I(1.4)·2^1.2), I(1.4) = 3.58209,
// Pv = ki·200^1.2·40000^1.4 = 447.42; r = 0.81, 0.81^0.4·480 = 441.2.
TEST_F(CoreLoss, SquareVoltageWorkedExample) {
  const TCoreLossResults r = CalculateCoreLossDensity(dm_, Inputs(kContFlyback, 0.5));
  EXPECT_EQ(r.r, 0.81);
  EXPECT_EQ(r.pvConverter, 441.2);
  EXPECT_EQ(r.pvIgse, 447.4);
}

TEST_F(CoreLoss, DutyCurvesByConverter) {
  struct Case {
    int converter;
    double delta, xe;
    std::size_t points;
    double last;
    double r;
  };
  const Case cases[] = {
      {kContFlyback, 0.5, 0.897, 9, 0.9, 0.81},
      {kDiscontFlyback, 0.5, 0.897, 7, 0.7, 0.92},  // 0.1 … 0.7 while δ ≤ xe − 0.1
      {kDiscontFlyback, 0.2, 0.45, 3, 0.30000000000000004, 1.82},  // steps added up: 0.1+0.1+0.1
      {kZeroCurrentSwitch, 0.5, 0.897, 9, 0.9, 2.0},
      {kZeroVoltageSwitch, 1, 0.897, 9, 0.9, 0.9},
  };
  for (const auto& c : cases) {
    TCoreLossInputs in = Inputs(c.converter, c.delta);
    in.xe = c.xe;
    const TCoreLossResults r = CalculateCoreLossDensity(dm_, in);
    const std::string what = ConverterItems()[c.converter].toStdString();
    ASSERT_TRUE(r.dutyCurve) << what;
    EXPECT_EQ(r.dutyCurve->points.size(), c.points) << what;
    EXPECT_DOUBLE_EQ(r.dutyCurve->points.back().X, c.last) << what;
    EXPECT_EQ(r.r, c.r) << what;
    EXPECT_TRUE(r.pvIgse) << what;
  }
}

TEST_F(CoreLoss, CurvesOverBAndT) {
  struct Case {
    int xAxis;
    const char* title;
    std::vector<double> xs;
  };
  const Case cases[] = {
      {1, "Sinusoidal;KX2;f=100[kHz];T=25[°C]", {25, 100}},
      {2, "Sinusoidal;KX2;f=100[kHz];B=100[mT]", {25, 100}},
  };
  for (const auto& c : cases) {
    TCoreLossInputs in = Inputs(kSinusoidal);
    in.xAxis = c.xAxis;
    const TCoreLossResults r = CalculateCoreLossDensity(dm_, in);
    ASSERT_TRUE(r.lossCurve);
    EXPECT_EQ(r.lossCurve->title, QString::fromUtf8(c.title));
    EXPECT_EQ(Xs(*r.lossCurve), c.xs) << c.title;
  }
}

TEST_F(CoreLoss, OperatingPointWithoutLossFigures) {
  TCoreLossInputs in = Inputs(kPushpull);
  in.f = "700";
  const TCoreLossResults r = CalculateCoreLossDensity(dm_, in);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0].text, QStringLiteral("No loss data for KX2 at f = 700 kHz, B = 100 mT, T = 25 °C!"));
  EXPECT_EQ(r.r, 1.62);  // r does not depend on the grade
  EXPECT_FALSE(r.ratio || r.pvConverter || r.pvSine || r.pvIgse);
  ASSERT_TRUE(r.lossCurve);
  EXPECT_EQ(r.lossCurve->points.size(), 3u);  // the curve over f still has its figures
}

TEST_F(CoreLoss, GradeWithoutLossColumns) {
  TCoreLossInputs in = Inputs(kSinusoidal);
  in.materialName = "KX1";
  EXPECT_THROW(CalculateCoreLossDensity(dm_, in), gb::data::NoDataError);
  in.materialName = "KX2\" FROM PVT; --";
  EXPECT_THROW(CalculateCoreLossDensity(dm_, in), gb::data::NoDataError);
}

// On the delivered catalogue: for every grade of the page and every point of
// its lists where the tables have figures, the iGSE of a sine is the table's
// Pv, and no converter gives an impossible number.
TEST(CoreLossDelivered, IgseAgreesWithTheTables) {
  const QString path = QStringLiteral(GB_DELIVERED_CATALOGUE);
  if (!QFile::exists(path)) GTEST_SKIP() << "no delivered catalogue in this build";
  gb::data::TDm dm;
  dm.Open(QFileInfo(path).absolutePath());
  int compared = 0;
  for (const char* grade : {"KX2", "KX3", "KX4", "KX5", "KX6"})
    for (const QString& f : SinFrequencies())
      for (const QString& B : SinFluxDensities())
        for (const QString& T : {QStringLiteral("25"), QStringLiteral("100")})
          for (int converter = kSinusoidal; converter <= kZeroVoltageSwitch; ++converter) {
            TCoreLossInputs in;
            in.materialName = grade;
            in.converter = converter;
            in.f = f;
            in.B = B;
            in.T = T;
            in.delta = 0.4;
            const TCoreLossResults r = CalculateCoreLossDensity(dm, in);
            const std::string where = std::string(grade) + " f=" + f.toStdString() + " B=" + B.toStdString() +
                                      " T=" + T.toStdString() + " " + ConverterItems()[converter].toStdString();
            for (const auto& v : {r.r, r.ratio, r.pvConverter, r.pvSine, r.pvIgse})
              if (v) {
                EXPECT_TRUE(std::isfinite(*v) && *v > 0) << where;
              }
            if (!r.pvSine) continue;
            ASSERT_TRUE(r.pvIgse) << where;
            if (converter == kSinusoidal) {
              EXPECT_NEAR(*r.pvIgse, *r.pvSine, 0.051) << where;
              ++compared;
            } else {
              // Two estimates of one loss: x is the frequency exponent at the
              // grade's reference frequency, α the local one, so they part
              // away from it, but not by more than a factor of 1.5.
              EXPECT_GT(*r.pvIgse / *r.pvConverter, 1 / 1.5) << where;
              EXPECT_LT(*r.pvIgse / *r.pvConverter, 1.5) << where;
            }
          }
  EXPECT_GT(compared, 50);
}
