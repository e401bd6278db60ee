#include <QTest>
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
  EXPECT_EQ(chart->Curves()[0]->name(), QStringLiteral("dµe[%]T 100 KX1 s=0.5[mm] T1=25[°C]"));
  EXPECT_EQ(chart->LeftTitle(), QStringLiteral("dµe/µe [%]"));
  EXPECT_NEAR(chart->Curves()[0]->at(0).y(), 0.0, 1e-12);  // T1 = 25 is a table temperature
  form_->findChild<QRadioButton*>("rbUeT")->click();
  EXPECT_EQ(chart->CurveCount(), 1);
  EXPECT_EQ(chart->Title(), QStringLiteral("Effective permeability µe"));
  EXPECT_EQ(chart->LeftTitle(), QStringLiteral("µe [-]"));
  // A click on the button already checked is no change of mode: the curves stay.
  form_->Action("acUevsT")->trigger();
  ASSERT_EQ(chart->CurveCount(), 2);
  form_->findChild<QRadioButton*>("rbUeT")->click();
  EXPECT_EQ(chart->CurveCount(), 2);

  // A screen reader checks a radio button by its toggle action, no click:
  // the mode changes all the same.
  form_->findChild<QRadioButton*>("rbUeTT")->toggle();
  EXPECT_EQ(chart->CurveCount(), 1);
  EXPECT_EQ(chart->LeftTitle(), QStringLiteral("dµe/µe [%]"));
  form_->findChild<QRadioButton*>("rbUeT")->toggle();
  EXPECT_EQ(chart->LeftTitle(), QStringLiteral("µe [-]"));
  form_->Action("acUevsT")->trigger();
  ASSERT_EQ(chart->CurveCount(), 2);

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
  EXPECT_EQ(messages_.Texts(), QStringList{"Invalid core input data!\nThe selected core has no le [mm] in the "
                                           "catalogue: choose another core."});
}

// µe at 25 °C never stays from an earlier selection; Enter in the gap box
// calculates; a refusal both steps make is said once and clears the result.
TEST_F(CoreWindow, UeTPageResultFollowsTheSelection) {
  GoToPage(TCoreForm::AlValue);
  PickCore("T 100");
  PickMaterial("KX1");
  GoToPage(TCoreForm::UeT);
  auto* s = form_->findChild<TNumEdit*>("neUes");
  auto* mue25 = form_->findChild<TNumEdit*>("neMue25");
  s->SetValue(0.5);
  form_->Action("acUevsT")->trigger();
  const auto first = mue25->TryValue();
  ASSERT_TRUE(first);
  PickCore("X 40");  // another le: another µe at 25 °C, at once
  ASSERT_TRUE(mue25->TryValue());
  EXPECT_NE(*mue25->TryValue(), *first);

  const int curves = form_->UeTPage()->Chart()->CurveCount();
  s->setFocus();
  s->setText("0.2");
  QTest::keyClick(s, Qt::Key_Return);
  EXPECT_EQ(form_->UeTPage()->Chart()->CurveCount(), curves + 1);

  messages_.Clear();
  s->SetValue(-1);
  form_->Action("acUevsT")->trigger();
  EXPECT_EQ(messages_.Texts(), QStringList{"The air gap must not be negative."});
  EXPECT_EQ(mue25->text(), QString());
}
