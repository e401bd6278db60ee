#include <QLogValueAxis>
#include <QSpinBox>
#include <QXYSeries>

#include "CoreWindowFixture.h"
#include "ImpedanceTestData.h"
#include "charts/TChartView.h"
#include "corewin/ImpedancePage.h"
#include "widgets/TNumEdit.h"

using gb::corewin::TCoreForm;
using gb::widgets::TNumEdit;

namespace {
class ImpedanceWindow : public CoreWindow {
 protected:
  void SetUp() override {
    gb::test::AddImpedanceData(catalogue_);  // KX1's µ'/µ'' and the toroid R 50/100 (Ae 50, le 100)
    CoreWindow::SetUp();
    GoToPage(TCoreForm::AlValue);
    PickMaterial("KX1");
    GoToPage(TCoreForm::Impedance);
    chart_ = form_->ImpedancePage()->Chart();
  }
  void SetTurns(int n) { form_->findChild<QSpinBox*>("edtTurns")->setValue(n); }
  double LeftMax() const { return static_cast<QLogValueAxis*>(chart_->LeftAxis())->max(); }
  TNumEdit* Edit(const char* name) const { return form_->findChild<TNumEdit*>(name); }
  gb::charts::TChartView* chart_ = nullptr;
};
}  // namespace

TEST_F(ImpedanceWindow, ToroidsOnlyAndACurveForEveryNewSelection) {
  EXPECT_EQ(ComboItems("dblkcbbCore"), (QStringList{"R 10/6/4", "R 50/100"}));
  EXPECT_FALSE(form_->findChild<QSpinBox*>("edtTurns")->isHidden());
  EXPECT_EQ(form_->ActiveChart(), chart_);
  EXPECT_EQ(chart_->CurveCount(), 0);

  PickCore("R 50/100");
  PickMaterial("KX1");
  ASSERT_EQ(chart_->CurveCount(), 2);
  SetTurns(10);
  ASSERT_EQ(chart_->CurveCount(), 3);
  const QXYSeries* curve = chart_->Curves()[2];
  EXPECT_EQ(curve->name(), QStringLiteral("KX1_R 50/100_N=10"));
  ASSERT_EQ(curve->count(), 3);
  EXPECT_EQ(curve->at(1).x(), 100);
  EXPECT_NEAR(curve->at(1).y(), 79.06, 0.005);
  EXPECT_TRUE(chart_->LeftLogarithmic());
  EXPECT_TRUE(chart_->BottomLogarithmic());
  // Largest |Z| 671 Ω: the axis reaches 1.05·10³.
  EXPECT_DOUBLE_EQ(LeftMax(), 1050);
  SetTurns(1);  // a smaller curve does not lower it
  EXPECT_EQ(chart_->CurveCount(), 4);
  EXPECT_DOUBLE_EQ(LeftMax(), 1050);
  SetTurns(20);  // 2685 Ω raises it
  EXPECT_DOUBLE_EQ(LeftMax(), 10500);
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
}

TEST_F(ImpedanceWindow, SingleFrequencyAndReader) {
  PickCore("R 50/100");
  PickMaterial("KX1");
  SetTurns(10);
  TNumEdit* f = Edit("edtZFreq");
  TNumEdit* z = Edit("edtZ");
  f->SetValue(100);
  form_->Action("acImpedance")->trigger();
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
  EXPECT_NEAR(z->TryValue().value_or(0), 79.0554697, 1e-6);
  EXPECT_EQ(z->text(), QLocale().toString(79.06, 'f', 2));

  // A frequency the reader cannot read: a message naming the box and where
  // the table has values (10 … 1000 kHz; the row at 5000 kHz has no data),
  // and no value of another frequency left in the box.
  const struct {
    double f;
    const char* message;
  } refused[] = {{5,
                  "No value at f = 5 kHz: the complex permeability table of KX1 has none there.\n"
                  "f [kHz] must be from 10 to 1000 for KX1."},
                 {3000,
                  "No value at f = 3000 kHz: the complex permeability table of KX1 has none there.\n"
                  "f [kHz] must be from 10 to 1000 for KX1."},
                 {0,
                  "No value at f = 0 kHz: the complex permeability table of KX1 has none there.\n"
                  "f [kHz] must be from 10 to 1000 for KX1."}};
  for (const auto& c : refused) {
    f->SetValue(100);
    form_->Action("acImpedance")->trigger();
    ASSERT_FALSE(z->IsEmpty()) << c.f;
    messages_.Clear();
    f->SetValue(c.f);
    form_->Action("acImpedance")->trigger();
    EXPECT_EQ(messages_.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.f;
    EXPECT_TRUE(z->IsEmpty() && z->text().isEmpty()) << c.f;
  }

  form_->ImpedancePage()->ShowReading(QPointF(55.0004, 43.4756));
  EXPECT_EQ(f->TryValue(), 55.0);
  EXPECT_EQ(f->text(), QStringLiteral("55"));
  EXPECT_EQ(z->text(), QLocale().toString(43.48, 'f', 2));
  form_->Action("acImpedance")->trigger();  // recomputed for the frequency now in the box
  EXPECT_NEAR(z->TryValue().value_or(0), 43.4756259, 1e-6);
  EXPECT_EQ(chart_->CurveCount(), 3);

  // A box of 0 decimals shows 1.5 typed as 1.5 (the value the calculation
  // uses), not as 2.
  f->setText("150.5");
  f->setModified(true);
  EXPECT_EQ(f->Value(), 150.5);
  EXPECT_EQ(f->text(), QStringLiteral("150.5"));
}

TEST_F(ImpedanceWindow, GradeWithoutComplexPermeability) {
  PickCore("R 50/100");
  ASSERT_EQ(chart_->CurveCount(), 1);
  auto* combo = form_->findChild<QComboBox*>("dblkcbbMaterial");
  emit combo->activated(combo->findText("DUP"));
  EXPECT_EQ(messages_.Texts(), QStringList{"No data for this selection!"});
  EXPECT_EQ(chart_->CurveCount(), 1);  // no empty curve is left behind
}
