// The pages "Wire calculation" and "Ptrans" in the core window, on the
// winding fixture (core PQ 100, grade PT9, four wires).
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QXYSeries>

#include "CoreWindowFixture.h"
#include "WindingFixture.h"
#include "charts/TChartView.h"
#include "corewin/PtransPage.h"
#include "corewin/WireCalcPage.h"
#include "widgets/TNumEdit.h"

using gb::corewin::TCoreForm;
using gb::widgets::MessageKind;
using gb::widgets::TNumEdit;

namespace {

class WindingPages : public CoreWindow {
 protected:
  void SetUp() override {
    gb::test::AddWindingFixture(catalogue_);
    CoreWindow::SetUp();
  }
  TNumEdit* Edit(const char* name) const {
    auto* edit = form_->findChild<TNumEdit*>(name);
    EXPECT_NE(edit, nullptr) << name;
    return edit;
  }
  double Shown(const char* name) const { return Edit(name)->TryValue().value_or(-1); }
  // Replaces the text of an input box as a user types it.
  void Type(const char* name, const QString& text) {
    TNumEdit* edit = Edit(name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  gb::charts::TChartView* WireChart() const { return form_->WireCalcPage()->Chart(); }
};

}  // namespace

TEST_F(WindingPages, WirePageWorkedExampleAndTwoLayerCounts) {
  GoToPage(TCoreForm::AlValue);
  PickCore("PQ 100");
  Edit("neNTotal")->SetValue(20);
  messages_.Clear();
  GoToPage(TCoreForm::WireCalc);  // entering the page computes, without Rac
  EXPECT_TRUE(messages_.Texts().isEmpty());
  EXPECT_FALSE(form_->findChild<QWidget*>("dblkcbbMaterial")->isVisibleTo(form_.get()));
  EXPECT_EQ(form_->ActiveChart(), WireChart());
  EXPECT_TRUE(WireChart()->BottomLogarithmic());
  EXPECT_TRUE(WireChart()->LeftLogarithmic());
  EXPECT_EQ(WireChart()->Title(), QStringLiteral("Rac/Rdc vs. frequency"));
  ASSERT_EQ(WireChart()->CurveCount(), 1);
  EXPECT_EQ(Shown("neFw"), 10);
  EXPECT_EQ(form_->findChild<QLineEdit*>("edtWireD")->text(), QStringLiteral("0.5 (AWG 24)"));
  EXPECT_EQ(Shown("neRdc"), 0.109);
  EXPECT_EQ(Shown("neRac"), 0);
  EXPECT_EQ(form_->WireCalcPage()->wireLength(), 0.5);

  Edit("neWireFreq")->SetValue(100);
  form_->findChild<QPushButton*>("btnWireCalc")->click();
  ASSERT_EQ(WireChart()->CurveCount(), 2);
  EXPECT_EQ(Shown("neDP"), 0.212);
  EXPECT_EQ(Shown("neRac"), 0.25);
  QXYSeries* one = WireChart()->Curves()[1];
  EXPECT_EQ(one->name(), QStringLiteral("Rac/Rdc1"));
  EXPECT_EQ(one->count(), 15);

  Edit("neLayer")->SetValue(2);  // a thicker wire fits
  form_->Action("acWireCalc")->trigger();
  ASSERT_EQ(WireChart()->CurveCount(), 3);
  QXYSeries* two = WireChart()->Curves()[2];
  EXPECT_EQ(two->name(), QStringLiteral("Rac/Rdc2"));
  EXPECT_EQ(form_->findChild<QLineEdit*>("edtWireD")->text(), QStringLiteral("1 (AWG 18)"));
  EXPECT_EQ(Shown("neFw"), 39);
  EXPECT_GT(two->at(14).y(), one->at(14).y());  // thicker wire, two layers: more eddy loss
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(WindingPages, WirePageRefusals) {
  GoToPage(TCoreForm::AlValue);
  PickCore("PQ 100");
  GoToPage(TCoreForm::WireCalc);  // N = 0: entering the page says nothing
  EXPECT_TRUE(messages_.Texts().isEmpty());
  EXPECT_EQ(WireChart()->CurveCount(), 0);
  form_->Action("acWireCalc")->trigger();
  EXPECT_EQ(messages_.Texts(), QStringList{"Please insert value in field N!"});
  EXPECT_EQ(messages_.Messages().back().caption, QStringLiteral("Warning"));

  // A winding that does not fit: fw and wire shown, then the error; Rdc stays.
  Edit("neNTotal")->SetValue(20);
  form_->Action("acWireCalc")->trigger();
  ASSERT_EQ(WireChart()->CurveCount(), 1);
  messages_.Clear();
  Edit("neNTotal")->SetValue(220);
  Edit("neLayer")->SetValue(11);
  form_->Action("acWireCalc")->trigger();
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].kind, MessageKind::Error);
  EXPECT_EQ(messages_.Messages()[0].text, QStringLiteral("Window fill factor surpassed 100%!"));
  EXPECT_EQ(Shown("neFw"), 108);
  EXPECT_EQ(Shown("neRdc"), 0.109);
  EXPECT_EQ(WireChart()->CurveCount(), 1);

  // A core without winding height, also on entering the page.
  GoToPage(TCoreForm::AlValue);
  PickCore("T 100");
  messages_.Clear();
  GoToPage(TCoreForm::WireCalc);
  EXPECT_EQ(messages_.Texts(), QStringList{"Invalid core input data!"});
}

TEST_F(WindingPages, WirePageReader) {
  GoToPage(TCoreForm::WireCalc);
  form_->WireCalcPage()->ShowReading(QPointF(12.34, 2.5));
  EXPECT_EQ(form_->findChild<QLabel*>("lblRacRdc")->text(), "f =" + QLocale().toString(12.34, 'f', 2) + "[kHz]");
  EXPECT_EQ(form_->findChild<QLabel*>("lblRacFreq")->text(), "Rac/Rdc=" + QLocale().toString(2.5, 'f', 2) + "[-]");
}

TEST_F(WindingPages, PtransPresetsPickAndWorkedExample) {
  GoToPage(TCoreForm::PTrans);
  PickCore("PQ 100");
  EXPECT_EQ(Shown("nePRth"), 20);  // Rth of the core type
  PickMaterial("PT9");
  EXPECT_EQ(Shown("nePTCu"), 20);  // dT / 2
  EXPECT_EQ(Shown("nePTFe"), 20);
  EXPECT_EQ(form_->findChild<QLineEdit*>("dbedtTmax")->text(), QStringLiteral("40"));
  EXPECT_GT(Shown("nePTrans"), 0);  // a pick on this page calculates (at 25 kHz)

  Type("nePFreq", "100");
  for (const char* result : {"nePdB", "nePS", "nePTrans"}) EXPECT_EQ(Shown(result), 0) << result;
  form_->findChild<QPushButton*>("btnPtrans")->click();
  EXPECT_EQ(Shown("nePdB"), 434.46);
  EXPECT_EQ(Shown("nePS"), 6.3);
  EXPECT_EQ(Shown("nePTrans"), 547.4);

  form_->PtransPage()->SetConverterType(2);
  EXPECT_EQ(Shown("nePTrans"), 0);
  form_->Action("acPtrans")->trigger();
  EXPECT_EQ(Shown("nePTrans"), 339.4);  // flyback: 0.62 ×
  form_->PtransPage()->SetConverterType(1);
  form_->Action("acPtrans")->trigger();
  EXPECT_EQ(Shown("nePTrans"), 388.6);  // single-ended: 0.71 ×
  EXPECT_TRUE(messages_.Texts().isEmpty());

  // Another material on this page: new presets, and a new result at once.
  PickMaterial("KX1");
  EXPECT_EQ(Shown("nePTCu"), 20);
  EXPECT_NE(Shown("nePTrans"), 388.6);
  EXPECT_GT(Shown("nePTrans"), 0);
}

TEST_F(WindingPages, PtransEveryInputClearsTheResults) {
  GoToPage(TCoreForm::PTrans);
  PickCore("PQ 100");
  PickMaterial("PT9");
  for (const char* input : {"nePRth", "nePFreq", "nePTfCu", "neRacRdc", "nePTCu", "nePTFe"}) {
    form_->Action("acPtrans")->trigger();
    ASSERT_GT(Shown("nePTrans"), 0) << input;
    Type(input, "3");
    for (const char* result : {"nePdB", "nePS", "nePTrans"}) EXPECT_EQ(Shown(result), 0) << input << " " << result;
  }
}

TEST_F(WindingPages, PtransNegativeTemperatureRiseIsRefusedAtItsBox) {
  GoToPage(TCoreForm::PTrans);
  PickCore("PQ 100");
  PickMaterial("PT9");
  Type("nePTCu", "-5");
  form_->Action("acPtrans")->trigger();
  EXPECT_EQ(messages_.Texts(), QStringList{"dTCu [K] must not be negative!"});
  EXPECT_EQ(messages_.Messages().back().caption, QStringLiteral("Warning"));
  EXPECT_EQ(Shown("nePTrans"), 0);
}

TEST_F(WindingPages, PtransTakesRacRdcFromTheWirePage) {
  GoToPage(TCoreForm::PTrans);
  PickCore("PQ 100");
  PickMaterial("PT9");
  form_->findChild<QPushButton*>("btnRacRdc")->click();  // no wire calculation yet
  EXPECT_EQ(messages_.Texts(), QStringList{"No valid values for Rdc and Rac in Wire calculation!"});
  EXPECT_EQ(Shown("neRacRdc"), 1);

  Edit("neNTotal")->SetValue(20);
  Edit("neWireFreq")->SetValue(100);
  GoToPage(TCoreForm::WireCalc);  // Rdc only: not yet a pair
  GoToPage(TCoreForm::PTrans);
  messages_.Clear();
  form_->findChild<QPushButton*>("btnRacRdc")->click();
  EXPECT_EQ(messages_.Texts(), QStringList{"No valid values for Rdc and Rac in Wire calculation!"});

  GoToPage(TCoreForm::WireCalc);
  form_->Action("acWireCalc")->trigger();  // Rac 0.25, Rdc 0.109
  GoToPage(TCoreForm::PTrans);
  PickCore("PQ 100");
  PickMaterial("PT9");
  Type("nePFreq", "100");
  form_->Action("acPtrans")->trigger();
  ASSERT_EQ(Shown("nePTrans"), 547.4);
  form_->findChild<QPushButton*>("btnRacRdc")->click();
  EXPECT_EQ(Shown("neRacRdc"), 2.29);
  EXPECT_EQ(Shown("nePTrans"), 0);
  form_->Action("acPtrans")->trigger();
  EXPECT_EQ(Shown("nePTrans"), 361.7);  // 547.37 / √2.29
}
