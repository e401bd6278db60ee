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

TEST(Ptrans, MissingAndRefusedInputs) {
  struct Case {
    const char* what;
    void (*change)(TPtransInputs&);
    TWarnings warnings;
  };
  const Case cases[] = {
      {"core without Ae", [](TPtransInputs& in) { in.Ae = 0; }, {{kInvalidCoreInputData, {}}}},
      {"core without le", [](TPtransInputs& in) { in.le = 0; }, {{kInvalidCoreInputData, {}}}},
      {"no Rth: silent", [](TPtransInputs& in) { in.nePRth = 0; }, {}},
      {"material without Pv: silent", [](TPtransInputs& in) { in.Pv = 0; }, {}},
      {"no f: silent", [](TPtransInputs& in) { in.nePFreq = 0; }, {}},
      {"no fCu: silent", [](TPtransInputs& in) { in.nePTfCu = 0; }, {}},
      {"core without An: silent", [](TPtransInputs& in) { in.An = 0; }, {}},
      {"core without Ln: silent", [](TPtransInputs& in) { in.Ln = 0; }, {}},
      {"negative dTCu (root of a negative number)", [](TPtransInputs& in) { in.nePTCu = -5; },
       {{"dTCu [K] must not be negative!", "nePTCu"}}},
      {"negative dTFe (power of a negative number)", [](TPtransInputs& in) { in.nePTFe = -5; },
       {{"dTFe [K] must not be negative!", "nePTFe"}}},
      {"negative Rth", [](TPtransInputs& in) { in.nePRth = -1; }, {{"Rth [K/W] must not be negative!", "nePRth"}}},
      {"negative f", [](TPtransInputs& in) { in.nePFreq = -25; }, {{"f [kHz] must not be negative!", "nePFreq"}}},
      {"negative fCu", [](TPtransInputs& in) { in.nePTfCu = -0.4; }, {{"fCu must not be negative!", "nePTfCu"}}},
      {"negative Rac/Rdc", [](TPtransInputs& in) { in.neRacRdc = -1; }, {{"Rac/Rdc must not be negative!", "neRacRdc"}}},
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

TEST(Ptrans, RacRdcFromTheWirePage) {
  EXPECT_EQ(RacRdcFromWire(0.25, 0.109), 2.29);
  EXPECT_FALSE(RacRdcFromWire(0.25, 0));  // no wire calculation yet
  EXPECT_FALSE(RacRdcFromWire(0, 0.109));  // Rdc of a new wire, Rac not computed for it
}
