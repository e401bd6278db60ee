#include "calc/Ptrans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace gb::calc;

namespace {
// The worked example: push-pull, Rac/Rdc = 1.
TPtransInputs Example() {
  TPtransInputs in;
  in.Ae = 100;
  in.le = 100;
  in.An = 50;
  in.Ln = 60;
  in.Pv = 100;
  in.fRef = 100;
  in.B = 200;
  in.Bs25 = 490;
  in.nePRth = 20;
  in.nePFreq = 100;
  in.nePTfCu = 0.4;
  in.neRacRdc = 1;
  in.nePTCu = 20;
  in.nePTFe = 20;
  return in;
}
}  // namespace

TEST(Ptrans, WorkedExample) {
  const TPtransResults r = CalculatePtrans(Example());
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.dB, 434.46);
  EXPECT_EQ(r.J, 6.3);
  EXPECT_EQ(r.P, 547.4);
}

TEST(Ptrans, HowTheResultsFollowTheInputs) {
  struct Case {
    const char* what;
    void (*change)(TPtransInputs&);
    double dB, J, P;
  };
  const Case cases[] = {
      {"single-ended: 0.71 × push-pull", [](TPtransInputs& in) { in.rgPConverterType = 1; }, 434.46, 6.3, 388.6},
      {"flyback: 0.62 × push-pull", [](TPtransInputs& in) { in.rgPConverterType = 2; }, 434.46, 6.3, 339.4},
      {"sweep limited to Bs25", [](TPtransInputs& in) { in.Bs25 = 400; }, 400, 6.3, 504.0},
      {"doubled dTCu: J and P × √2", [](TPtransInputs& in) { in.nePTCu = 40; }, 434.46, 8.9, 774.1},
      {"Rac/Rdc = 4 halves P", [](TPtransInputs& in) { in.neRacRdc = 4; }, 434.46, 6.3, 273.7},
      {"Rac/Rdc = 0 leaves P undivided", [](TPtransInputs& in) { in.neRacRdc = 0; }, 434.46, 6.3, 547.4},
      {"f = f_ref and dTFe = P_ref (16 K): dB = 2·B", [](TPtransInputs& in) { in.nePTFe = 16; }, 400, 6.3, 504.0},
      {"no temperature rise allowed: nothing transferred",
       [](TPtransInputs& in) { in.nePTFe = 0; in.nePTCu = 0; }, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TPtransInputs in = Example();
    c.change(in);
    const TPtransResults r = CalculatePtrans(in);
    ASSERT_TRUE(r.dB && r.J && r.P) << c.what;
    EXPECT_DOUBLE_EQ(*r.dB, c.dB) << c.what;
    EXPECT_DOUBLE_EQ(*r.J, c.J) << c.what;
    EXPECT_DOUBLE_EQ(*r.P, c.P) << c.what;
  }
}

QString WithoutWinding() {
  return InvalidCoreInputData(QStringLiteral("winding cross-section An [mm²] or mean length of turn Ln [mm]"));
}

// Every input outside its range is refused at its box, with its label and the
// range; data the core or the material lacks is said too.  Nothing is shown.
TEST(Ptrans, MissingAndRefusedInputs) {
  struct Case {
    const char* what;
    void (*change)(TPtransInputs&);
    TWarnings warnings;
  };
  const TWarning rth{"Rth [K/W] must be from 0.01 to 1000!", "nePRth"};
  const TWarning f{"f [kHz] must be from 0.001 to 100000!", "nePFreq"};
  const TWarning fCu{"fCu must be from 0.01 to 1!", "nePTfCu"};
  const TWarning racRdc{"Rac/Rdc must be 0 (not taken into account) or from 1 to 1000!", "neRacRdc"};
  const TWarning dTCu{"dTCu [K] must be from 0 to 200!", "nePTCu"};
  const TWarning dTFe{"dTFe [K] must be from 0 to 200!", "nePTFe"};
  const TWarning material{kNoReferenceLoss, "dblkcbbMaterial"};
  const Case cases[] = {
      {"core without Ae", [](TPtransInputs& in) { in.Ae = 0; }, {{InvalidCoreInputData(kCoreAeLe), {}}}},
      {"core without le", [](TPtransInputs& in) { in.le = 0; }, {{InvalidCoreInputData(kCoreAeLe), {}}}},
      {"core without An", [](TPtransInputs& in) { in.An = 0; }, {{WithoutWinding(), {}}}},
      {"core without Ln", [](TPtransInputs& in) { in.Ln = 0; }, {{WithoutWinding(), {}}}},
      {"material without Pv", [](TPtransInputs& in) { in.Pv = 0; }, {material}},
      {"material without the f of its Pv", [](TPtransInputs& in) { in.fRef = 0; }, {material}},
      {"material without Bs25", [](TPtransInputs& in) { in.Bs25 = 0; }, {material}},
      {"no Rth", [](TPtransInputs& in) { in.nePRth = 0; }, {rth}},
      {"negative Rth", [](TPtransInputs& in) { in.nePRth = -1; }, {rth}},
      {"Rth 1e-320", [](TPtransInputs& in) { in.nePRth = 1e-320; }, {rth}},
      {"no f", [](TPtransInputs& in) { in.nePFreq = 0; }, {f}},
      {"negative f", [](TPtransInputs& in) { in.nePFreq = -25; }, {f}},
      {"f 1e308", [](TPtransInputs& in) { in.nePFreq = 1e308; }, {f}},
      {"no fCu", [](TPtransInputs& in) { in.nePTfCu = 0; }, {fCu}},
      {"fCu above 1", [](TPtransInputs& in) { in.nePTfCu = 1e308; }, {fCu}},
      {"Rac/Rdc below 1", [](TPtransInputs& in) { in.neRacRdc = 0.5; }, {racRdc}},
      {"negative Rac/Rdc", [](TPtransInputs& in) { in.neRacRdc = -1; }, {racRdc}},
      {"negative dTCu (root of a negative number)", [](TPtransInputs& in) { in.nePTCu = -5; }, {dTCu}},
      {"absurd dTCu", [](TPtransInputs& in) { in.nePTCu = 1e308; }, {dTCu}},
      {"negative dTFe (power of a negative number)", [](TPtransInputs& in) { in.nePTFe = -5; }, {dTFe}},
  };
  for (const auto& c : cases) {
    TPtransInputs in = Example();
    c.change(in);
    const TPtransResults r = CalculatePtrans(in);
    EXPECT_EQ(r.warnings, c.warnings) << c.what;
    EXPECT_FALSE(r.dB || r.J || r.P) << c.what;
  }
  TPtransInputs in = Example();
  in.rgPConverterType = 3;
  EXPECT_THROW(CalculatePtrans(in), std::invalid_argument);
}

// A tiny core transfers milliwatts: shown with two significant digits, not as 0.0.
TEST(Ptrans, SmallPowerIsNotShownAsZero) {
  TPtransInputs in = Example();
  in.nePTCu = 1e-8;  // J and P fall by √(2·10⁹)
  const TPtransResults r = CalculatePtrans(in);
  ASSERT_TRUE(r.P && r.J);
  EXPECT_EQ(*r.J, 0.00014);
  EXPECT_EQ(*r.P, 0.012);
}

TEST(Ptrans, RacRdcFromTheWirePage) {
  EXPECT_EQ(RacRdcFromWire(2.312286), 2.31);  // the unrounded ratio, not Rac/Rdc as shown (0.25/0.109 = 2.29)
  EXPECT_FALSE(RacRdcFromWire(std::nullopt));  // no wire calculation yet, or no Rac for the Rdc shown
  EXPECT_FALSE(RacRdcFromWire(0.0));
}

// Inputs that are possible but leave the material's data: the results stand,
// with a warning that names the boxes and the material's limits; above the
// range of use there is no result (the model would overstate the power).
TEST(Ptrans, RisesAboveDTmaxAndFrequenciesOutsideTheRangeOfUse) {
  TPtransInputs in = Example();
  in.dTmax = 40;
  in.fmin = 25;
  in.fmax = 300;
  in.materialName = "KX3";
  EXPECT_TRUE(CalculatePtrans(in).warnings.empty());  // 20 K + 20 K at 100 kHz: inside

  in.nePTCu = 200;
  in.nePFreq = 10;
  const TPtransResults r = CalculatePtrans(in);
  EXPECT_TRUE(r.dB && r.J && r.P);
  EXPECT_EQ(r.warnings,
            (TWarnings{{"dTCu + dTFe = 220 K is more than dTmax = 40 K of KX3: the core set would run hotter than the "
                        "material permits.\nKeep dTCu [K] + dTFe [K] at most 40 K.",
                        "nePTCu"},
                       {"f = 10 kHz lies below the range of use of KX3, 25 to 300 kHz: the flux density sweep rests "
                        "on its core loss at 100 kHz, scaled beyond its data.\nChoose f [kHz] from 25 to 300, or "
                        "another material.",
                        "nePFreq"}}));

  in.nePFreq = 5000;
  const TPtransResults above = CalculatePtrans(in);
  EXPECT_FALSE(above.dB || above.J || above.P);
  EXPECT_EQ(above.warnings,
            (TWarnings{{"f = 5000 kHz lies above the range of use of KX3 (25 to 300 kHz): there its core loss rises "
                        "far faster than this model scales it, and the power would be overstated.\nf [kHz] must be "
                        "at most 300 for KX3; choose another material for a higher frequency.",
                        "nePFreq"}}));

  in.dTmax = 0;  // a material without these figures: nothing to hold the inputs against
  in.fmin = in.fmax = 0;
  EXPECT_TRUE(CalculatePtrans(in).warnings.empty());
}
