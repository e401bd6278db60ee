// The chart pages: hysteresis loops, µi(T), µa over B or H, complex permeability.
#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QValueAxis>
#include <QXYSeries>

#include "MaterialWindowFixture.h"
#include "charts/TChartView.h"
#include "matwin/ComplexPage.h"
#include "matwin/HysteresisPage.h"
#include "matwin/MuaPage.h"
#include "matwin/MuiTPage.h"
#include "widgets/TNumEdit.h"

using gb::widgets::TNumEdit;

namespace {
const QString kNoData = QStringLiteral("No data for this selection!");
}

TEST_F(MaterialWindow, HysteresisLoopsOncePerMaterialAndTemperature) {
  GoToPage(Form::Hysteresis);
  Pick("KX1");
  gb::charts::TChartView* chart = form_->HysteresisPage()->Chart();
  ASSERT_EQ(chart->CurveCount(), 1);
  QXYSeries* loop = chart->Curves()[0];
  EXPECT_EQ(loop->name(), "KX1_T25");
  EXPECT_EQ(gb::charts::SeriesTag(loop), 1);
  ASSERT_EQ(loop->count(), 3);
  EXPECT_EQ(loop->at(0).x(), -15);  // table order, not sorted by H
  EXPECT_FALSE(loop->pointsVisible());

  // No loop at 100 °C: the message, an empty curve, and a second try says nothing.
  Find<QRadioButton>("rbT100")->click();
  ASSERT_EQ(chart->CurveCount(), 2);
  EXPECT_EQ(chart->Curves()[1]->name(), "KX1_T100");
  EXPECT_EQ(chart->Curves()[1]->count(), 0);
  EXPECT_EQ(gb::charts::SeriesTag(chart->Curves()[1]), 1000);
  EXPECT_EQ(messages_.Texts(), QStringList{kNoData});
  Pick("KX1");
  Find<QRadioButton>("rbT25")->click();
  EXPECT_EQ(chart->CurveCount(), 2);
  EXPECT_EQ(messages_.Texts().size(), 1);

  // Loops stay when the page is left and entered again.
  GoToPage(Form::UiT);
  GoToPage(Form::Hysteresis);
  EXPECT_EQ(chart->CurveCount(), 2);
}

TEST_F(MaterialWindow, HysteresisZoomAndReader) {
  GoToPage(Form::Hysteresis);
  Pick("KX1");
  gb::charts::TChartView* chart = form_->HysteresisPage()->Chart();
  form_->show();
  QApplication::processEvents();
  const auto* axis = static_cast<const QValueAxis*>(chart->BottomAxis());
  const double span = axis->max() - axis->min();
  form_->HysteresisPage()->btnZoomInClick();
  EXPECT_NEAR(axis->max() - axis->min(), span / 1.1, span * 1e-3);
  form_->HysteresisPage()->btnZoomOutClick();
  EXPECT_NEAR(axis->max() - axis->min(), span / 1.1 / 0.87, span * 1e-3);
  form_->HysteresisPage()->ShowReading(QPointF(12.345, -0.125));
  EXPECT_EQ(Find<TNumEdit>("neHystH")->TryValue(), 12.34);  // ties to even
  EXPECT_EQ(Find<TNumEdit>("neHystB")->TryValue(), -0.12);
}

TEST_F(MaterialWindow, MuiTCurvesAccumulateAndResetOnEntry) {
  GoToPage(Form::UiT);
  gb::charts::TChartView* chart = form_->MuiTPage()->Chart();
  Pick("KX1");
  Pick("DUP");
  Pick("KX1");
  ASSERT_EQ(chart->CurveCount(), 2);
  EXPECT_EQ(chart->Curves()[0]->name(), "KX1");
  EXPECT_EQ(chart->Curves()[1]->count(), 1);  // DUP's µi 0 at 100 °C is no point
  EXPECT_EQ(chart->LeftMinimum(), 0);

  Pick("NoCurve");
  EXPECT_EQ(messages_.Texts(), QStringList{kNoData});
  EXPECT_EQ(chart->CurveCount(), 2);

  Pick("DUP");
  GoToPage(Form::MatSpec);
  GoToPage(Form::UiT);
  ASSERT_EQ(chart->CurveCount(), 1);
  EXPECT_EQ(chart->Curves()[0]->name(), "DUP");
}

TEST_F(MaterialWindow, MuiTReader) {
  GoToPage(Form::UiT);
  Pick("KX1");
  struct Case {
    double T, mui;
    bool warns;
  };
  const Case cases[] = {{25, 2000, false}, {50, 2333.33, false}, {150, 0, true}};
  for (const Case& c : cases) {
    messages_.Clear();
    Find<TNumEdit>("neuiT")->SetValue(c.T);
    form_->MuiTPage()->acUiTCalc()->trigger();
    // Outside the table: an empty box (not µi = 0) and the table's temperatures.
    EXPECT_EQ(Find<TNumEdit>("neuiui")->TryValue(), c.warns ? std::nullopt : std::optional<double>(c.mui)) << c.T;
    EXPECT_EQ(messages_.Texts(),
              c.warns ? QStringList{"No valid value!\nT [°C] must be from 25 to 100 (the temperatures of the µi table "
                                    "of KX1)."}
                      : QStringList{})
        << c.T;
  }
}

TEST_F(MaterialWindow, MuaCurvesAndAbscissaSwitch) {
  GoToPage(Form::UaB);
  Pick("KX1");
  gb::charts::TChartView* chart = form_->MuaPage()->Chart();
  ASSERT_EQ(chart->CurveCount(), 1);
  EXPECT_EQ(chart->Curves()[0]->name(), "KX1T25");
  EXPECT_EQ(chart->Curves()[0]->count(), 3);  // µa 0 at 50 mT left out
  Find<QRadioButton>("rbT100")->click();
  Pick("KX1");  // no duplicate check here
  EXPECT_EQ(chart->CurveCount(), 3);

  Find<TNumEdit>("neMuaB")->SetValue(150);
  Find<QRadioButton>("rbT25")->click();
  Find<QRadioButton>("rbUaH")->click();
  ASSERT_EQ(chart->CurveCount(), 1);
  EXPECT_EQ(chart->BottomTitle(), "H [A/m]");
  EXPECT_EQ(Find<QLabel>("lblMuaB")->text(), "H [A/m]");
  EXPECT_EQ(Find<QLabel>("lbluaH")->text(), "B [mT]");
  EXPECT_EQ(Find<TNumEdit>("neMuaB")->TryValue(), 0);
  Pick("KX1");
  Find<QRadioButton>("rbT100")->click();  // no MUAH column at 100 °C
  EXPECT_EQ(messages_.Texts(), QStringList{kNoData});
  EXPECT_EQ(chart->CurveCount(), 2);
}

TEST_F(MaterialWindow, MuaReaderBothWays) {
  GoToPage(Form::UaB);
  Pick("MA");
  struct Case {
    bool overH;
    double value, mua, other;
    bool warns;
  };
  const Case cases[] = {
      {false, 200, 2000, 79.577, false},
      {true, 80, 2000, 201.1, false},
      {false, 500, 0, 0, true},  // outside the table: both boxes empty
  };
  for (const Case& c : cases) {
    messages_.Clear();
    if (c.overH != form_->MuaPage()->OverH()) form_->MuaPage()->SetAbscissaItem(c.overH ? 1 : 0);
    Find<TNumEdit>("neMuaB")->SetValue(c.value);
    form_->MuaPage()->acCalcUa()->trigger();
    if (c.warns) {
      EXPECT_TRUE(Find<TNumEdit>("neuaua")->IsEmpty() && Find<TNumEdit>("neuaH")->IsEmpty()) << c.value;
      ASSERT_EQ(messages_.Texts().size(), 1) << c.value;
      EXPECT_TRUE(messages_.Texts()[0].startsWith("No valid value!\nB [mT] must be from ")) << c.value;
    } else {
      EXPECT_EQ(Find<TNumEdit>("neuaua")->TryValue(), c.mua) << c.value;
      EXPECT_EQ(Find<TNumEdit>("neuaH")->TryValue(), c.other) << c.value;
      EXPECT_TRUE(messages_.Texts().isEmpty()) << c.value;
    }
  }
}

TEST_F(MaterialWindow, ComplexCurvesWidenTheAxisAndKeepEarlierParameters) {
  GoToPage(Form::CmplPerm);
  Pick("KX1");
  gb::charts::TChartView* chart = form_->ComplexPage()->Chart();
  ASSERT_EQ(chart->CurveCount(), 1);
  EXPECT_EQ(chart->Curves()[0]->name(), "KX1 µ'");
  EXPECT_EQ(chart->Curves()[0]->count(), 3);
  EXPECT_TRUE(chart->LeftLogarithmic());
  EXPECT_TRUE(chart->BottomLogarithmic());
  EXPECT_DOUBLE_EQ(chart->LeftMaximum(), 10500);  // CalculateMaximum(3000)
  EXPECT_LE(chart->LeftMinimum(), 95);

  form_->SetParamIndex(1);
  ASSERT_EQ(chart->CurveCount(), 2);
  EXPECT_EQ(chart->Curves()[1]->name(), "KX1 µ''");
  EXPECT_EQ(chart->LeftTitle(), "µs'' [-]");
  EXPECT_EQ(Find<QLabel>("lbluiRes")->text(), "µs'' [-]");

  // The reader: a table frequency, between rows, outside the table.
  auto* f = Find<TNumEdit>("neuiFreq");
  auto* result = Find<TNumEdit>("neuiRes");
  f->SetValue(100);
  form_->ComplexPage()->acCalcComplexPerm()->trigger();
  EXPECT_EQ(result->TryValue(), 4000);
  // Outside the table: the message names the box and the table's
  // frequencies, and no value of another frequency stays.
  f->SetValue(2000);
  form_->ComplexPage()->acCalcComplexPerm()->trigger();
  ASSERT_EQ(messages_.Texts().size(), 1);
  EXPECT_TRUE(messages_.Texts()[0].startsWith("No value at f = 2000 kHz")) << messages_.Texts()[0].toStdString();
  EXPECT_TRUE(messages_.Texts()[0].contains("\nf [kHz] must be from ")) << messages_.Texts()[0].toStdString();
  EXPECT_TRUE(result->IsEmpty());
  messages_.Clear();
  // A value read for one material does not stay beside another's curve.
  f->SetValue(100);
  form_->ComplexPage()->acCalcComplexPerm()->trigger();
  ASSERT_EQ(result->TryValue(), 4000);

  // Entering the page again starts afresh.
  GoToPage(Form::MatSpec);
  GoToPage(Form::CmplPerm);
  EXPECT_EQ(chart->CurveCount(), 1);
  EXPECT_EQ(chart->Curves()[0]->name(), "KX1 µ''");

  // A material without complex data keeps an empty curve and says so.
  Pick("DUP");
  EXPECT_EQ(messages_.Texts(), QStringList{kNoData});
  EXPECT_TRUE(result->IsEmpty());
  ASSERT_EQ(chart->CurveCount(), 2);
  EXPECT_EQ(chart->Curves()[1]->count(), 0);
}

TEST_F(MaterialWindow, SelectorsReactHoweverTheyAreChecked) {
  // Keys and assistive tools check a radio button without a mouse click.
  GoToPage(Form::UaB);
  Pick("KX1");
  Find<QRadioButton>("rbT100")->setChecked(true);
  EXPECT_EQ(form_->MuaPage()->Chart()->CurveCount(), 2);
  Find<QRadioButton>("rbUaH")->setChecked(true);
  EXPECT_EQ(form_->MuaPage()->Chart()->BottomTitle(), "H [A/m]");
  GoToPage(Form::CmplPerm);
  Find<QRadioButton>("rbParam5")->setChecked(true);
  EXPECT_EQ(form_->ComplexPage()->Chart()->LeftTitle(), "Z_N[Ω/mm]");
  EXPECT_EQ(form_->ComplexPage()->Chart()->CurveCount(), 2);
}
