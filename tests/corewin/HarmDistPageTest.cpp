// The "Harm. distortion" page as a user drives it, on the test catalogue
// (core "Q 100": Ae 100, le 50, An 80, Ln 70, CDF 1.5; KX1 with ηB 1.2 at
// 25 °C and 0.8 at 100 °C).
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "CoreWindowFixture.h"
#include "corewin/HarmDistPage.h"
#include "widgets/ControlHelpers.h"
#include "widgets/TNumEdit.h"

using gb::corewin::TCoreForm;
using gb::widgets::TNumEdit;

namespace {

class HarmDistWindow : public CoreWindow {
 protected:
  void SetUp() override {
    catalogue_.Exec("ALTER TABLE HBT ADD COLUMN KX1 float");
    catalogue_.Exec("INSERT INTO HBT (T, KX1) VALUES (25, 1.2), (100, 0.8)");
    CoreWindow::SetUp();
    form_->show();
    form_->activateWindow();
    GoToPage(TCoreForm::HarmDist);
  }
  TNumEdit* Box(const char* name) const { return form_->findChild<TNumEdit*>(name); }
  QComboBox* Combo(const char* name) const { return form_->findChild<QComboBox*>(name); }
  QCheckBox* Check(const char* name) const { return form_->findChild<QCheckBox*>(name); }
  void Calculate() { form_->Action("acHarmDist")->trigger(); }
  QString K3c() const { return Box("neccK3C")->text(); }
};

}  // namespace

TEST_F(HarmDistWindow, StartState) {
  EXPECT_EQ(ComboItems("cbccTemp"), (QStringList{"25", "100"}));  // the temperatures of MUIT
  EXPECT_EQ(Combo("cbccTemp")->currentText(), QStringLiteral("25"));
  EXPECT_EQ(ComboItems("cbInput2D1"), (QStringList{"0.079 (40)", "0.511 (24)", "2.588 (10)"}));
  EXPECT_EQ(ComboItems("cbInput2D2"), ComboItems("cbInput2D1"));
  EXPECT_TRUE(Check("cbInput1")->isChecked());
  EXPECT_FALSE(Check("cbInput2")->isChecked());
  EXPECT_TRUE(Box("neInput1R1")->isEnabled());
  EXPECT_FALSE(Box("neInput2N1")->isEnabled());
  EXPECT_FALSE(Combo("cbInput2D1")->isEnabled());
  EXPECT_TRUE(Check("cbInput2")->isEnabled());
  EXPECT_EQ(Box("neInput1fCu")->TryValue(), 0.5);
  EXPECT_TRUE(K3c().isEmpty());
  EXPECT_EQ(form_->ActiveChart(), nullptr);
}

TEST_F(HarmDistWindow, ModeSwitchEnablesOneGroup) {
  auto* group1 = form_->findChild<QGroupBox*>("gbInput1");
  auto* group2 = form_->findChild<QGroupBox*>("gbInput2");
  for (int round = 0; round < 2; ++round) {
    Check("cbInput2")->click();
    EXPECT_TRUE(Check("cbInput2")->isChecked());
    EXPECT_FALSE(Check("cbInput1")->isChecked());
    EXPECT_FALSE(Box("neInput1L1")->isEnabled());
    EXPECT_EQ(gb::widgets::ControlColor(Box("neInput1L1")), gb::widgets::DisabledControlColor());
    EXPECT_TRUE(Box("neInput2Al")->isEnabled());
    EXPECT_TRUE(Combo("cbInput2D2")->isEnabled());
    for (QLabel* label : group1->findChildren<QLabel*>()) EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(Check("cbInput1")->isEnabled());

    Check("cbInput2")->click();  // unchecking one checks the other
    EXPECT_TRUE(Check("cbInput1")->isChecked());
    EXPECT_TRUE(Box("neInput1L1")->isEnabled());
    EXPECT_FALSE(Box("neInput2Al")->isEnabled());
    for (QLabel* label : group2->findChildren<QLabel*>()) EXPECT_TRUE(label->isEnabled());
  }
  // The keyboard's or an accessibility tool's toggle (no click) switches the pair too.
  Check("cbInput2")->toggle();
  EXPECT_FALSE(Check("cbInput1")->isChecked());
  EXPECT_TRUE(Box("neInput2N1")->isEnabled());
  Check("cbInput1")->setChecked(true);
  EXPECT_FALSE(Check("cbInput2")->isChecked());
  EXPECT_FALSE(Box("neInput2N1")->isEnabled());
}

TEST_F(HarmDistWindow, Input1FillsInput2AndK3c) {
  PickMaterial("KX1");
  PickCore("Q 100");  // a pick on this page calculates at once
  EXPECT_EQ(K3c(), QStringLiteral("-54"));
  EXPECT_EQ(Box("neInput2N1")->TryValue(), 129);
  EXPECT_EQ(Box("neInput2N2")->TryValue(), 129);
  EXPECT_EQ(Box("neInput2Al")->TryValue(), 60);
  EXPECT_EQ(Combo("cbInput2D1")->currentText(), QStringLiteral("0.44 (24)"));
  EXPECT_EQ(Combo("cbInput2D2")->currentText(), QStringLiteral("0.44 (24)"));

  Combo("cbccTemp")->setEditText("50");
  Calculate();
  EXPECT_EQ(K3c(), QStringLiteral("-55"));
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
}

TEST_F(HarmDistWindow, Input2WritesTheRatio) {
  PickMaterial("KX1");
  PickCore("Q 100");  // a pick on this page calculates at once
  Check("cbInput2")->click();
  struct Case {
    double n1, n2, ratio1, ratio2;
  };
  for (const Case& c : {Case{30, 10, 3, 1}, Case{10, 30, 1, 3}}) {
    Box("neInput2N1")->SetValue(c.n1);
    Box("neInput2N2")->SetValue(c.n2);
    Combo("cbInput2D1")->setCurrentIndex(2);  // "2.588 (10)" ...
    Combo("cbInput2D1")->setEditText("1");    // ... or a diameter as typed
    Combo("cbInput2D2")->setEditText("1.0 (18)");
    Calculate();
    EXPECT_EQ(Box("neInput1N1")->TryValue(), c.ratio1);
    EXPECT_EQ(Box("neInput1N2")->TryValue(), c.ratio2);
    EXPECT_EQ(Box("neInput1fCu")->TryValue(), 0.3927);
    EXPECT_FALSE(K3c().isEmpty());
  }
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
}

// An input outside its range is refused with its label and range, at its box;
// k3c is cleared, as it would not belong to the inputs shown.
TEST_F(HarmDistWindow, RefusalsClearK3c) {
  PickMaterial("KX1");
  PickCore("Q 100");  // a pick on this page calculates at once
  ASSERT_EQ(K3c(), QStringLiteral("-54"));

  Box("neInput1R1")->SetValue(0);
  messages_.Clear();
  Calculate();
  EXPECT_EQ(messages_.Texts(), QStringList{"R1 [Ω] must be from 0.000001 to 1000000!"});
  EXPECT_EQ(form_->focusWidget(), Box("neInput1R1"));
  EXPECT_TRUE(K3c().isEmpty());
  Box("neInput1R1")->SetValue(1);

  Box("neccRl")->SetValue(1e308);
  messages_.Clear();
  Calculate();
  EXPECT_EQ(messages_.Texts(), QStringList{"R_L [Ω] must be from 0.001 to 1000000000!"});
  EXPECT_EQ(form_->focusWidget(), Box("neccRl"));
  Box("neccRl")->SetValue(1);
  Calculate();
  ASSERT_EQ(K3c(), QStringLiteral("-54"));

  // Input 2 with an empty wire field: the field is marked, k3c is cleared.
  Check("cbInput2")->click();
  Combo("cbInput2D1")->setEditText("");
  Combo("cbInput2D2")->setEditText("0.5");
  Box("neccVolt")->SetValue(2);
  messages_.Clear();
  Calculate();
  EXPECT_EQ(messages_.Texts(), QStringList{"This field must be filled!"});
  EXPECT_EQ(gb::widgets::ControlColor(Combo("cbInput2D1")), gb::widgets::FailedControlColor());
  EXPECT_EQ(form_->focusWidget(), Combo("cbInput2D1"));
  EXPECT_TRUE(K3c().isEmpty());

  // Out of range fill factor: the message with both limits, group 1 unchanged.
  Combo("cbInput2D1")->setEditText("2.588 (10)");
  Combo("cbInput2D2")->setEditText("2.588 (10)");
  const auto r1 = Box("neInput1R1")->TryValue();
  messages_.Clear();
  Calculate();
  EXPECT_EQ(messages_.Texts(), QStringList{"fCu out of range (0.25 - 0.75). Please check your design!"});
  EXPECT_EQ(Box("neInput1R1")->TryValue(), r1);
  EXPECT_NE(K3c(), QStringLiteral("-54"));  // from the group-1 fields, at twice the voltage
}

TEST_F(HarmDistWindow, CoreWithoutDistortionFactor) {
  PickMaterial("KX1");
  PickCore("Q 100");  // a pick on this page calculates at once
  messages_.Clear();
  PickCore("R 10/6/4");
  EXPECT_EQ(messages_.Texts(), QStringList{"No core distortion factor defined for this core shape!"});
  EXPECT_TRUE(K3c().isEmpty());  // not the k3c of the earlier core
}

TEST_F(HarmDistWindow, MaterialWithoutHysteresisData) {
  PickMaterial("KX1");
  PickCore("Q 100");
  messages_.Clear();
  auto* materials = Combo("dblkcbbMaterial");
  const int dup = materials->findText("DUP");  // no HBT column
  materials->setCurrentIndex(dup);
  emit materials->activated(dup);  // as the user's choice arrives, through the window's failure guard
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].kind, gb::widgets::MessageKind::Error);
  EXPECT_EQ(messages_.Texts(), QStringList{"No material data available!"});
}
