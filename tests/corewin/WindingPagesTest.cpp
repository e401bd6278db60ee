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
  // An emptied result box: no text, no value (not 0).
  bool Empty(const char* name) const { return Edit(name)->IsEmpty() && Edit(name)->text().isEmpty(); }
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
  form_->WireCalcPage();  // made before it is entered, to hold the turns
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
  // No Rac computed on entering the page: empty boxes, not an Rac of 0 beside the Rdc.
  EXPECT_TRUE(Empty("neRac"));
  EXPECT_TRUE(Empty("neDP"));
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
  // The program's words, then the box as labelled and what it takes.
  EXPECT_EQ(messages_.Texts(),
            QStringList{"Please insert value in field N!\nN-total must be a whole number from 1 to 100000!"});
  EXPECT_EQ(messages_.Messages().back().caption, QStringLiteral("Warning"));

  // A winding that does not fit: fw and wire shown, then the error; the Rdc
  // of the earlier wire does not stay beside them.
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
  EXPECT_TRUE(Empty("neRdc"));
  EXPECT_TRUE(Empty("neRac"));
  EXPECT_EQ(WireChart()->CurveCount(), 1);

  // A core without winding height, also on entering the page.
  GoToPage(TCoreForm::AlValue);
  PickCore("T 100");
  messages_.Clear();
  GoToPage(TCoreForm::WireCalc);
  EXPECT_EQ(messages_.Texts(), QStringList{"Invalid core input data!\nThe selected core has no winding space (An "
                                           "[mm²] or hWickel [mm]) in the catalogue: choose another core."});
}

// A refused input names its box as labelled and the range; nothing shown
// before stays beside it.  So does a text that is no number.
TEST_F(WindingPages, WirePageRefusedInputsClearTheResults) {
  GoToPage(TCoreForm::AlValue);
  PickCore("PQ 100");
  GoToPage(TCoreForm::WireCalc);
  Edit("neNTotal")->SetValue(4);
  Edit("neWireFreq")->SetValue(1000);
  form_->Action("acWireCalc")->trigger();
  ASSERT_EQ(Shown("neRdc"), 0.005);
  EXPECT_EQ(Shown("neRac"), 0.08);  // from the exact Rdc, 5.437 mΩ
  EXPECT_NEAR(form_->WireCalcPage()->RacRdc().value_or(0), 14.8953, 1e-4);

  struct Case {
    const char* box;
    const char* typed;
    const char* message;  // nullptr: the box's own refusal of a text that is no number
  };
  const Case cases[] = {{"neLayer", "0,1", "Layer must be a whole number from 1 to 1000!"},
                        {"neLayer", "1.5", "Layer must be a whole number from 1 to 1000!"},
                        {"neNTotal", "1e308", "N-total must be a whole number from 1 to 100000!"},
                        {"neNTotal", "2.5", "N-total must be a whole number from 1 to 100000!"},
                        {"neWireFreq", "0", "f [kHz] must be from 0.001 to 100000!"},
                        {"neWireFreq", "fast", nullptr}};
  for (const auto& c : cases) {
    form_->Action("acWireCalc")->trigger();
    ASSERT_EQ(Shown("neRac"), 0.08) << c.box;
    messages_.Clear();
    Type(c.box, c.typed);
    form_->Action("acWireCalc")->trigger();
    ASSERT_EQ(messages_.Texts().size(), 1) << c.box;
    if (c.message) {
      EXPECT_EQ(messages_.Texts()[0], QString::fromUtf8(c.message));
    } else {
      EXPECT_TRUE(messages_.Texts()[0].startsWith("Invalid numeric value")) << messages_.Texts()[0].toStdString();
    }
    EXPECT_EQ(form_->focusWidget(), Edit(c.box)) << c.box;
    for (const char* result : {"neFw", "neRdc", "neDP", "neRac"}) EXPECT_TRUE(Empty(result)) << c.box << " " << result;
    EXPECT_TRUE(form_->findChild<QLineEdit*>("edtWireD")->text().isEmpty()) << c.box;
    EXPECT_FALSE(form_->WireCalcPage()->RacRdc()) << c.box;  // Ptrans has nothing to take
    Edit(c.box)->SetValue(c.box == QLatin1String("neNTotal") ? 4 : c.box == QLatin1String("neLayer") ? 1 : 1000);
  }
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
  for (const char* result : {"nePdB", "nePS", "nePTrans"}) EXPECT_TRUE(Empty(result)) << result;
  form_->findChild<QPushButton*>("btnPtrans")->click();
  EXPECT_EQ(Shown("nePdB"), 434.46);
  EXPECT_EQ(Shown("nePS"), 6.3);
  EXPECT_EQ(Shown("nePTrans"), 547.4);

  form_->PtransPage()->SetConverterType(2);
  EXPECT_TRUE(Empty("nePTrans"));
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
  const std::pair<const char*, const char*> typed[] = {{"nePRth", "3"},    {"nePFreq", "3"}, {"nePTfCu", "0,3"},
                                                       {"neRacRdc", "3"},  {"nePTCu", "3"},  {"nePTFe", "3"}};
  for (const auto& [input, text] : typed) {
    form_->Action("acPtrans")->trigger();
    ASSERT_GT(Shown("nePTrans"), 0) << input;
    Type(input, text);
    for (const char* result : {"nePdB", "nePS", "nePTrans"}) EXPECT_TRUE(Empty(result)) << input << " " << result;
  }
}

TEST_F(WindingPages, PtransNegativeTemperatureRiseIsRefusedAtItsBox) {
  GoToPage(TCoreForm::PTrans);
  PickCore("PQ 100");
  PickMaterial("PT9");
  Type("nePTCu", "-5");
  form_->Action("acPtrans")->trigger();
  EXPECT_EQ(messages_.Texts(), QStringList{"dTCu [K] must be from 0 to 200!"});
  EXPECT_EQ(messages_.Messages().back().caption, QStringLiteral("Warning"));
  EXPECT_TRUE(Empty("nePTrans"));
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
  // Rac/Rdc of the wire page unrounded (2.3123), not 0.25 Ω / 0.109 Ω = 2.29 as shown.
  EXPECT_EQ(Shown("neRacRdc"), 2.31);
  EXPECT_TRUE(Empty("nePTrans"));
  form_->Action("acPtrans")->trigger();
  EXPECT_EQ(Shown("nePTrans"), 360.1);  // 547.37 / √2.31
}
