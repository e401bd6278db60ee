#include <QLineEdit>
#include <QRadioButton>
#include <QXYSeries>

#include "CoreWindowFixture.h"
#include "widgets/TNumEdit.h"
#include "charts/TChartView.h"
#include "corewin/UeTPage.h"

using gb::widgets::TNumEdit;
using gb::corewin::TCoreForm;

TEST_F(CoreWindow, UeTPageWorkedExampleAndCurveAccumulation) {
  GoToPage(TCoreForm::AlValue);
  PickCore("T 100");
  PickMaterial("KX1");
  GoToPage(TCoreForm::UeT);  // entering the page adds a curve at once
  gb::charts::TChartView* chart = form_->UeTPage()->Chart();
  ASSERT_EQ(chart->CurveCount(), 1);
  EXPECT_EQ(form_->ActiveChart(), chart);

  form_->findChild<TNumEdit*>("neUes")->SetValue(0.5);
  form_->Action("acUevsT")->trigger();
  ASSERT_EQ(chart->CurveCount(), 2);
  QXYSeries* curve = chart->Curves()[1];
  EXPECT_EQ(curve->name(), QStringLiteral("µe T 100 KX1 s=0.5[mm]"));
  EXPECT_EQ(gb::charts::SeriesTag(curve), 1);
  EXPECT_NEAR(curve->at(0).y(), 181.90, 0.005);
  EXPECT_EQ(form_->findChild<TNumEdit*>("neMue25")->TryValue(), 181.9);

  form_->Action("acUevsT")->trigger();  // the same curve again
  ASSERT_EQ(chart->CurveCount(), 3);
  EXPECT_EQ(chart->Curves()[2]->name(), chart->Curves()[1]->name());

  // Switching the mode leaves one curve, in the new mode.
  form_->findChild<TNumEdit*>("neUeTemp")->SetValue(25);
  form_->findChild<QRadioButton*>("rbUeTT")->click();
  ASSERT_EQ(chart->CurveCount(), 1);
  EXPECT_EQ(chart->Title(), QStringLiteral("(µe - µe(T1))/µe vs. T)"));
  EXPECT_EQ(chart->Curves()[0]->name(), QStringLiteral("dµe[%]T 100 KX1 s=0.5[mm]"));
  EXPECT_NEAR(chart->Curves()[0]->at(0).y(), 0.0, 1e-12);  // T1 = 25 is a table temperature
  form_->findChild<QRadioButton*>("rbUeT")->click();
  EXPECT_EQ(chart->CurveCount(), 1);
  EXPECT_EQ(chart->Title(), QStringLiteral("Effective permeability µe"));
  // A click on the button already checked is no change of mode: the curves stay.
  form_->Action("acUevsT")->trigger();
  ASSERT_EQ(chart->CurveCount(), 2);
  form_->findChild<QRadioButton*>("rbUeT")->click();
  EXPECT_EQ(chart->CurveCount(), 2);

  // A new core while the page is active adds a curve.
  PickCore("X 40");
  EXPECT_EQ(chart->CurveCount(), 3);
  EXPECT_EQ(gb::charts::CurveColour(2), chart->Curves()[2]->color());
}

TEST_F(CoreWindow, UeTPageReader) {
  GoToPage(TCoreForm::UeT);
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // no "1,234.57" on such a desktop
  form_->UeTPage()->ShowReading(QPointF(42.25, 1234.567));
  QLocale::setDefault(saved);
  EXPECT_EQ(form_->findChild<QLineEdit*>("lbledtueT")->text(), QStringLiteral("42.3"));
  EXPECT_EQ(form_->findChild<QLineEdit*>("lbledtueue")->text(), QStringLiteral("1234.57"));
}

TEST_F(CoreWindow, UeTPageWithoutLeWarns) {
  GoToPage(TCoreForm::AlValue);
  PickCore("NoLe");
  messages_.Clear();
  GoToPage(TCoreForm::UeT);
  EXPECT_EQ(form_->UeTPage()->Chart()->CurveCount(), 0);
  EXPECT_EQ(messages_.Texts(), QStringList{"Invalid core input data!"});
}
