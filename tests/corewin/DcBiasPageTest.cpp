#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QXYSeries>

#include "CoreWindowFixture.h"
#include "calc/DcBias.h"
#include "calc/GapLimits.h"
#include "charts/TChartView.h"
#include "corewin/DcBiasPage.h"
#include "widgets/TNumEdit.h"

using gb::corewin::TCoreForm;
using gb::widgets::TNumEdit;

namespace {
class DcBiasWindow : public CoreWindow {
 protected:
  void SetUp() override {
    CoreWindow::SetUp();
    GoToPage(TCoreForm::AlValue);
    PickCore("T 100");  // Ae = le = 100 mm, An = 50 mm²
    PickMaterial("KX1");
    GoToPage(TCoreForm::Bias);
    chart_ = form_->DcBiasPage()->Chart();
  }
  TNumEdit* Edit(const char* name) const { return form_->findChild<TNumEdit*>(name); }
  QString Text(const char* name) const { return form_->findChild<QLineEdit*>(name)->text(); }
  void Calculate() { form_->Action("acDCBias")->trigger(); }
  void Click(const char* name) { form_->findChild<QRadioButton*>(name)->click(); }
  QStringList Outputs() const {
    return {Text("neBiasS"), Text("neBiasAl"), Text("neBiasN"), Text("neBiasMue"), Text("edtBiasD")};
  }
  gb::charts::TChartView* chart_ = nullptr;
};

QString Fixed(double v, int decimals) { return QLocale().toString(v, 'f', decimals); }
}  // namespace

TEST_F(DcBiasWindow, CalculateShowsTheWorkedDesignAndAddsCurves) {
  EXPECT_EQ(form_->ActiveChart(), chart_);
  EXPECT_FALSE(form_->findChild<QGroupBox*>("rgTemperature")->isHidden());
  EXPECT_EQ(chart_->CurveCount(), 0);  // entering the page computes nothing

  Calculate();
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
  EXPECT_EQ(Outputs(), (QStringList{Fixed(0.2, 2), "504", "45", "401", "0.511 (AWG 24)"}));
  EXPECT_EQ(Edit("neBiasPlotAl")->TryValue(), 504);
  EXPECT_EQ(Edit("neBiasPlotN")->TryValue(), 45);
  EXPECT_EQ(Edit("neBiasPlotL")->TryValue(), 1);
  ASSERT_EQ(chart_->CurveCount(), 1);
  const QXYSeries* curve = chart_->Curves()[0];
  EXPECT_EQ(curve->name(), QStringLiteral("µrev KX1 Al=504[nH]"));
  EXPECT_EQ(gb::charts::SeriesTag(curve), 1);
  ASSERT_EQ(curve->count(), 13);
  EXPECT_NEAR(curve->at(0).x(), 0.0714027, 1e-7);
  EXPECT_NEAR(curve->at(12).y(), 0.9518196, 1e-7);
  EXPECT_EQ(chart_->BottomTitle(), QStringLiteral("Idc[A]"));
  EXPECT_TRUE(chart_->BottomLogarithmic());
  EXPECT_EQ(chart_->LeftTitle(), QStringLiteral("Lrev [mH]"));

  Calculate();  // the same curve again
  ASSERT_EQ(chart_->CurveCount(), 2);
  EXPECT_EQ(chart_->Curves()[1]->points(), chart_->Curves()[0]->points());
}

TEST_F(DcBiasWindow, AxisChangeLeavesOneCurveWithTheTableTitles) {
  Calculate();
  Calculate();
  Click("rbBiasY0");
  ASSERT_EQ(chart_->CurveCount(), 1);
  EXPECT_EQ(chart_->LeftTitle(), QStringLiteral("µrev [-]"));
  EXPECT_EQ(chart_->Title(), QStringLiteral("Reversible permeability"));
  EXPECT_NEAR(chart_->Curves()[0]->at(0).y(), 400.909597, 1e-5);
  Click("rbBiasY2");
  EXPECT_EQ(chart_->LeftTitle(), QStringLiteral("LI2/2 [mJ]"));
  EXPECT_EQ(chart_->Title(), QStringLiteral("Magnetic energy"));
  Click("rbBiasY3");
  EXPECT_EQ(chart_->LeftTitle(), QStringLiteral("µrev/µe [%]"));
  EXPECT_EQ(chart_->Title(), QStringLiteral("Permeability roll-off"));
  Click("rbBiasX0");
  ASSERT_EQ(chart_->CurveCount(), 1);
  EXPECT_EQ(chart_->BottomTitle(), QStringLiteral("Hdc[A/m]"));
  EXPECT_NEAR(chart_->Curves()[0]->at(0).x(), 32.131198, 1e-5);

  // The reader labels follow the axis titles.
  form_->DcBiasPage()->ShowReading(QPointF(12.3456, 99.5));
  EXPECT_EQ(form_->findChild<QLabel*>("lblDTPX")->text(), QStringLiteral("Hdc=12.346[A/m]"));
  EXPECT_EQ(form_->findChild<QLabel*>("lblDTPY")->text(), QStringLiteral("µrev/µe =99.500000[%]"));
  Click("rbBiasX1");
  Click("rbBiasY1");
  form_->DcBiasPage()->ShowReading(QPointF(0.25, 0.812345));
  EXPECT_EQ(form_->findChild<QLabel*>("lblDTPX")->text(), QStringLiteral("Idc=0.250[A]"));
  EXPECT_EQ(form_->findChild<QLabel*>("lblDTPY")->text(), QStringLiteral("Lrev =0.812345[mH]"));
}

TEST_F(DcBiasWindow, SelectionAndTemperatureRecalculate) {
  PickMaterial("KX1");
  EXPECT_EQ(chart_->CurveCount(), 1);
  auto radios = form_->findChild<QGroupBox*>("rgTemperature")->findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 2);
  radios[1]->click();  // T=100°C
  EXPECT_EQ(chart_->CurveCount(), 2);
  EXPECT_EQ(Text("neBiasAl"), QStringLiteral("376"));
  EXPECT_EQ(Text("neBiasS"), Fixed(0.28, 2));
  PickCore("X 40");
  EXPECT_EQ(chart_->CurveCount(), 3);
  radios[0]->click();
}

TEST_F(DcBiasWindow, EnterInThePlotAlBoxPlotsTheTypedCore) {
  Calculate();
  TNumEdit* plotAl = Edit("neBiasPlotAl");
  plotAl->selectAll();
  QTest::keyClicks(plotAl, "400");
  Edit("neBiasPlotN")->SetValue(200);
  QTest::keyClick(plotAl, Qt::Key_Return);
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
  ASSERT_EQ(chart_->CurveCount(), 2);
  EXPECT_EQ(chart_->Curves()[1]->name(), QStringLiteral("µrev KX1 Al=400[nH]"));
  EXPECT_EQ(Edit("neBiasPlotL")->TryValue(), 16);   // 200²·400·10⁻⁶ mH
  EXPECT_EQ(Text("neBiasAl"), QStringLiteral("504"));  // the design is unchanged
  EXPECT_EQ(Text("edtBiasD"), QStringLiteral("0.079 (AWG 40)"));  // the wire for 200 turns
  EXPECT_EQ(Edit("neBiasPlotAl")->TryValue(), 400);

  QTest::keyClick(Edit("neBiasPlotN"), Qt::Key_Return);  // Enter in the N box does nothing
  EXPECT_EQ(chart_->CurveCount(), 2);
  form_->Action("acPlotDCBias")->trigger();
  EXPECT_EQ(chart_->CurveCount(), 3);
}

// Refusals: a warning, the focus on the field, no design and no curve.
TEST_F(DcBiasWindow, RefusalsShowNoDesign) {
  form_->show();
  QApplication::setActiveWindow(form_.get());
  Calculate();
  ASSERT_EQ(chart_->CurveCount(), 1);
  struct Case {
    const char* field;
    double value;
    QString text;
  };
  const Case cases[] = {{"neBiasDmurev", 0, "dµrev [%] must be from 0.1 to 95!"},
                        {"neBiasL", 0, "L [mH] must be from 0.0001 to 10000!"},
                        {"neBiasL", 1e308, "L [mH] must be from 0.0001 to 10000!"},
                        // No current is no DC-bias design (not "a negative gap").
                        {"neBiasIdc", 0, gb::calc::kBiasNeedsCurrent},
                        {"neBiasIdc", 1e-320, "Idc [A] must be from 0.000001 to 10000!"},
                        {"neBiasIdc", 0.1, gb::calc::kNegativeGap + gb::calc::kNegativeGapHelp}};
  for (const Case& k : cases) {
    messages_.Clear();
    const double before = Edit(k.field)->TryValue().value_or(0);
    Edit(k.field)->SetValue(k.value);
    Calculate();
    EXPECT_EQ(messages_.Texts(), QStringList{k.text}) << k.field;
    EXPECT_EQ(Outputs(), QStringList(5, QString())) << k.field;
    EXPECT_EQ(chart_->CurveCount(), 1) << k.field;
    if (!k.text.startsWith(gb::calc::kNegativeGap)) {
      EXPECT_EQ(QApplication::focusWidget(), Edit(k.field)) << k.field;
    }
    Edit(k.field)->SetValue(before);
  }
  Calculate();
  EXPECT_EQ(Text("neBiasAl"), QStringLiteral("504"));

  // Plot group without turns.
  messages_.Clear();
  Edit("neBiasPlotN")->SetValue(0);
  form_->Action("acPlotDCBias")->trigger();
  EXPECT_EQ(messages_.Texts(), QStringList{gb::calc::kPlotNPositive});
  EXPECT_EQ(chart_->CurveCount(), 2);
}

// A typed value that is no number (or none a double holds) is refused by its
// box; the design shown before is cleared with it.
TEST_F(DcBiasWindow, ATypedNonNumberClearsTheDesign) {
  Calculate();
  ASSERT_EQ(Text("neBiasAl"), QStringLiteral("504"));
  TNumEdit* idc = Edit("neBiasIdc");
  idc->setFocus();
  idc->selectAll();
  QTest::keyClicks(idc, "1.8e308");
  Calculate();
  ASSERT_EQ(messages_.Texts().size(), 1);
  EXPECT_TRUE(messages_.Texts()[0].contains("Idc [A]")) << messages_.Texts()[0].toStdString();
  EXPECT_EQ(Outputs(), QStringList(5, QString()));
}

// A gap beyond the 3.5 mm of the fringe-flux model: the design is shown, with
// the warning that the gap formula leaves the fringe flux out.
TEST_F(DcBiasWindow, GapBeyondTheFringeFluxModelIsWarned) {
  Edit("neBiasIdc")->SetValue(8);
  Calculate();
  EXPECT_EQ(messages_.Texts(), QStringList{gb::calc::GapBeyondModelsWarning(4.79)});
  EXPECT_EQ(Text("neBiasS"), Fixed(4.79, 2));
  EXPECT_EQ(chart_->CurveCount(), 1);
}

TEST_F(DcBiasWindow, GradesWithoutUsableAmplitudePermeability) {
  auto* combo = form_->findChild<QComboBox*>("dblkcbbMaterial");
  // DUP's µa(B) starts at 150 mT: no value at B = 0.
  emit combo->activated(combo->findText("DUP"));
  EXPECT_EQ(messages_.Texts(), QStringList{"No material data available!"});
  EXPECT_EQ(chart_->CurveCount(), 0);
  // NoCurve has no µa(B) column at all.
  messages_.Clear();
  emit combo->activated(combo->findText("NoCurve"));
  EXPECT_EQ(messages_.Texts(), QStringList{"No data for this selection!"});
  EXPECT_EQ(chart_->CurveCount(), 0);
}
