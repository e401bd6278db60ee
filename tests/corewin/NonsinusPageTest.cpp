// The "Non-sinusoidal core loss density" page as a user drives it, with a
// grade "KX2" whose loss figures are 480 kW/m³ at 100 kHz, 100 mT, 25 °C
// (loss exponent 1.4, Steinmetz α 1.4, β 2.6).
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QXYSeries>

#include "CoreWindowFixture.h"
#include "charts/TChartView.h"
#include "corewin/NonsinusPage.h"
#include "widgets/TNumEdit.h"

using gb::corewin::TCoreForm;
using gb::widgets::TNumEdit;

namespace {

class NonsinusWindow : public CoreWindow {
 protected:
  void SetUp() override {
    for (const char* sql : {
             "INSERT INTO Material (N, Name, Aktuell, mui, Pv, f, B, T, dT, Leistung) "
             "VALUES (12, 'KX2', 1, 2300, 480, 100, 100, 25, 40, 1)",
             "ALTER TABLE PVT ADD COLUMN KX2 float",
             "INSERT INTO PVT (F, B, T, KX2) VALUES (50, 100, 25, 180), (100, 100, 25, 480), (200, 100, 25, 1300), "
             "(100, 25, 25, 13), (100, 100, 100, 350)",
             "ALTER TABLE PVD ADD COLUMN KX2 float",
             "INSERT INTO PVD (B, T, KX2) VALUES (25, 25, 1.3), (100, 25, 1.4), (100, 100, 1.5)",
             "ALTER TABLE PV_STEINMETZ ADD COLUMN KX2_pvsin float",
             "ALTER TABLE PV_STEINMETZ ADD COLUMN KX2_a float",
             "ALTER TABLE PV_STEINMETZ ADD COLUMN KX2_b float",
             "INSERT INTO PV_STEINMETZ (T, F, B, KX2_pvsin, KX2_a, KX2_b) VALUES (25, 100, 100, 480, 1.4, 2.6)",
         })
      catalogue_.Exec(sql);
    CoreWindow::SetUp();
    form_->show();
    form_->activateWindow();
    GoToPage(TCoreForm::Nonsinus);
    page_ = form_->NonsinusPage();
    Combo("cbSinFreq")->setCurrentText("100");
    Combo("cbSinFluxDen")->setCurrentText("100");
  }
  TNumEdit* Box(const char* name) const { return form_->findChild<TNumEdit*>(name); }
  QComboBox* Combo(const char* name) const { return form_->findChild<QComboBox*>(name); }
  void Converter(const char* item) {
    const int index = Combo("cbSinConverter")->findText(item);
    ASSERT_GE(index, 0) << item;
    Combo("cbSinConverter")->setCurrentIndex(index);
  }
  void Calculate() { form_->Action("acSinusoidal")->trigger(); }
  QString Text(const char* name) const { return Box(name)->text(); }
  int Losses() const { return page_->SinPvChart()->CurveCount(); }
  int Duty() const { return page_->SinDutyCycleChart()->CurveCount(); }

  gb::corewin::TNonsinusPage* page_ = nullptr;
};

}  // namespace

TEST_F(NonsinusWindow, EntryState) {
  EXPECT_FALSE(form_->findChild<QComboBox*>("dblkcbbCore")->isVisible());
  EXPECT_TRUE(form_->findChild<QComboBox*>("dblkcbbMaterial")->isVisible());
  EXPECT_EQ(ComboItems("dblkcbbMaterial"), QStringList{"KX2"});  // the page's grades only
  EXPECT_EQ(ComboItems("cbSinConverter"),
            (QStringList{"Sinusoidal", "Pushpull", "Cont. flyback", "Discont. flyback", "Zero current resonant switch",
                         "Zero voltage resonant switch"}));
  EXPECT_EQ(ComboItems("cbSinFreq"), (QStringList{"50", "100", "200", "300", "500", "700"}));
  EXPECT_EQ(ComboItems("cbSinFluxDen"), (QStringList{"25", "50", "100", "141", "200", "300"}));
  EXPECT_EQ(ComboItems("cbSinTemperature"), (QStringList{"25", "40", "60", "80", "100", "120"}));
  EXPECT_EQ(Box("neSinDelta")->TryValue(), 0.5);
  EXPECT_FALSE(Box("neSinCicle")->isVisible());
  EXPECT_EQ(form_->ActiveChart(), page_->SinPvChart());
  EXPECT_TRUE(page_->SinPvChart()->LeftLogarithmic());
  EXPECT_EQ(page_->SinPvChart()->BottomTitle(), QStringLiteral("f [kHz]"));
}

TEST_F(NonsinusWindow, ExtinctionCycleOnlyForTheDiscontinuousFlyback) {
  for (const char* item : {"Discont. flyback", "Pushpull", "Discont. flyback", "Sinusoidal"}) {
    Converter(item);
    const bool shown = QString(item) == "Discont. flyback";
    EXPECT_EQ(Box("neSinCicle")->isVisible(), shown) << item;
    EXPECT_EQ(form_->findChild<QLabel*>("lblExtinCycle")->isVisible(), shown) << item;
  }
}

TEST_F(NonsinusWindow, SinusoidalAndPushpull) {
  Calculate();
  EXPECT_EQ(Text("neSinEqFreq"), QLocale().toString(1.0, 'f', 2));
  EXPECT_EQ(Text("neSinCoreLossConv"), QLocale().toString(1.0, 'f', 2));
  EXPECT_EQ(Text("neSinCoreLoss"), QLocale().toString(480.0, 'f', 1));
  EXPECT_EQ(Text("neSinCorePv"), QLocale().toString(480.0, 'f', 1));
  EXPECT_EQ(Text("neSinCoreLossIgse"), QLocale().toString(480.0, 'f', 1));
  EXPECT_EQ(Losses(), 1);
  EXPECT_EQ(Duty(), 0);  // no duty-cycle curve for the sine

  Converter("Pushpull");
  Calculate();
  EXPECT_EQ(Text("neSinEqFreq"), QLocale().toString(1.62, 'f', 2));
  EXPECT_EQ(Text("neSinCoreLossConv"), QLocale().toString(1.21, 'f', 2));
  EXPECT_EQ(Text("neSinCoreLoss"), QLocale().toString(582.2, 'f', 1));
  EXPECT_EQ(Text("neSinCoreLossIgse"), QLocale().toString(590.4, 'f', 1));
  ASSERT_EQ(Losses(), 2);  // curves accumulate
  ASSERT_EQ(Duty(), 1);
  EXPECT_EQ(page_->SinDutyCycleChart()->Curves()[0]->count(), 10);
  EXPECT_EQ(page_->SinDutyCycleChart()->Curves()[0]->name(), QStringLiteral("Pushpull;KX2"));
  EXPECT_EQ(page_->SinPvChart()->Curves()[1]->name(), QStringLiteral("Pushpull;KX2;B=100[mT];T=25[°C]"));
  EXPECT_EQ(gb::charts::SeriesTag(page_->SinPvChart()->Curves()[1]), 12);
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
}

// A refused duty cycle: the message and the focus; the results shown before
// are cleared (they would not belong to the inputs), no curve is added.
TEST_F(NonsinusWindow, DutyCycleRefusalsClearTheResults) {
  struct Case {
    const char* converter;
    double delta, xe;
    const char* message;
    const char* focus;
  };
  const Case cases[] = {
      // The program's words, then the box as labelled and its range for this converter.
      {"Pushpull", 1, 0.897,
       "Invalid duty cycle!\nDuty-Cycle [δ] must be from 0.01 to less than 1 for Pushpull.", "neSinDelta"},
      {"Pushpull", 0, 0.897,
       "Value must be greater than zero!\nDuty-Cycle [δ] must be from 0.01 to less than 1 for Pushpull.",
       "neSinDelta"},
      {"Cont. flyback", 1, 0.897,
       "Invalid duty cycle!\nDuty-Cycle [δ] must be from 0.01 to less than 1 for Cont. flyback.", "neSinDelta"},
      {"Discont. flyback", 0.5, 0.5,
       "Invalid duty cycle!\nDuty-Cycle [δ] must be from 0.01 to less than the extinction cycle, Extin. cycle [x] "
       "= 0.5, for Discont. flyback.",
       "neSinDelta"},
      {"Discont. flyback", 0.3, 1,
       "The extinction cycle must be less than 1 (the flux must be back at zero before the period ends)!",
       "neSinCicle"},
      {"Discont. flyback", 0.3, -1, "Extin. cycle [x] must be from 0.01 to 0.999!", "neSinCicle"},
      {"Zero current resonant switch", 1e-320, 0.897, "Duty-Cycle [δ] must be from 0.01 to 1!", "neSinDelta"},
  };
  Converter("Pushpull");
  Calculate();
  ASSERT_FALSE(Text("neSinEqFreq").isEmpty());
  for (const auto& c : cases) {
    Converter(c.converter);
    Box("neSinDelta")->SetValue(c.delta);
    Box("neSinCicle")->SetValue(c.xe);
    messages_.Clear();
    Calculate();
    EXPECT_EQ(messages_.Texts(), QStringList{c.message}) << c.converter << " " << c.delta;
    EXPECT_EQ(form_->focusWidget(), Box(c.focus)) << c.converter << " " << c.delta;
    EXPECT_TRUE(Text("neSinEqFreq").isEmpty()) << c.converter;
    EXPECT_TRUE(Text("neSinCoreLoss").isEmpty()) << c.converter;
    EXPECT_EQ(Losses(), 1) << c.converter;
    EXPECT_EQ(Duty(), 1) << c.converter;
  }
  // δ = 1 suits the zero-voltage switch.
  Converter("Zero voltage resonant switch");
  Box("neSinDelta")->SetValue(1);
  messages_.Clear();
  Calculate();
  EXPECT_TRUE(messages_.Texts().isEmpty());
  EXPECT_EQ(Text("neSinEqFreq"), QLocale().toString(0.9, 'f', 2));
}

TEST_F(NonsinusWindow, DiscontinuousFlybackDutyPoints) {
  Converter("Discont. flyback");
  EXPECT_EQ(Box("neSinCicle")->TryValue(), 0.897);
  Calculate();
  ASSERT_EQ(Duty(), 1);
  const QXYSeries* curve = page_->SinDutyCycleChart()->Curves()[0];
  ASSERT_EQ(curve->count(), 7);
  EXPECT_NEAR(curve->at(6).x(), 0.7, 1e-12);
}

TEST_F(NonsinusWindow, InnerPagesAndAxisChoice) {
  Converter("Pushpull");
  Calculate();
  Calculate();
  ASSERT_EQ(Losses(), 2);
  ASSERT_EQ(Duty(), 2);
  auto* inner = form_->findChild<QTabWidget*>("pgSinus");
  inner->setCurrentIndex(1);  // the duty-cycle chart comes into view empty, then the calculation draws
  EXPECT_EQ(Duty(), 1);
  EXPECT_EQ(Losses(), 3);
  EXPECT_EQ(form_->ActiveChart(), page_->SinDutyCycleChart());
  EXPECT_TRUE(form_->findChild<QLabel*>("lblSinPvX")->text().isEmpty());
  inner->setCurrentIndex(0);
  EXPECT_EQ(Losses(), 1);
  EXPECT_EQ(Duty(), 2);
  EXPECT_EQ(form_->ActiveChart(), page_->SinPvChart());

  form_->findChild<QRadioButton*>("rbSinParameter1")->click();  // over B
  ASSERT_EQ(Losses(), 1);
  EXPECT_EQ(page_->SinPvChart()->BottomTitle(), QStringLiteral("B [mT]"));
  EXPECT_EQ(page_->SinPvChart()->Curves()[0]->name(), QStringLiteral("Pushpull;KX2;f=100[kHz];T=25[°C]"));
  EXPECT_EQ(page_->SinPvChart()->Curves()[0]->count(), 2);  // figures at 25 and 100 mT

  page_->SinPvChartMouseMove(QPointF(141, 245.1));
  EXPECT_EQ(form_->findChild<QLabel*>("lblSinPvX")->text(), QStringLiteral("B = 141.00[mT]"));
  EXPECT_EQ(form_->findChild<QLabel*>("lblSinPvY")->text(), QStringLiteral("Pv = 245.10[kW/m3]"));
  page_->SinDutyCycleChartMouseMove(QPointF(0.3, 1.25));
  EXPECT_EQ(form_->findChild<QLabel*>("lblSinPvX")->text(), QStringLiteral("d = 0.30"));
  EXPECT_EQ(form_->findChild<QLabel*>("lblSinPvY")->text(), QStringLiteral("r^x-1 = 1.25"));
}

TEST_F(NonsinusWindow, OperatingPointWithoutFigures) {
  Converter("Pushpull");
  Calculate();
  Combo("cbSinFreq")->setCurrentText("700");
  messages_.Clear();
  Calculate();
  EXPECT_EQ(messages_.Texts(), QStringList{"No loss data for KX2 at f = 700 kHz, B = 100 mT, T = 25 °C!"});
  EXPECT_EQ(Text("neSinEqFreq"), QLocale().toString(1.62, 'f', 2));
  EXPECT_TRUE(Text("neSinCoreLoss").isEmpty());  // no stale figure from the last point
  EXPECT_TRUE(Text("neSinCorePv").isEmpty());
  EXPECT_TRUE(Text("neSinCoreLossIgse").isEmpty());
}
