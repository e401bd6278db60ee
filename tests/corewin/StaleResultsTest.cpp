// Tried as a new user would, on the delivered catalogue: no page of the core
// window shows a result that belongs to another core, material or input.
// After any change a result box is either empty or shows what a fresh
// calculation gives; a refused input empties the page's results and the
// message names the box.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "corewin/TCoreForm.h"
#include "data/TDm.h"
#include "widgets/Reporter.h"
#include "widgets/TNumEdit.h"

using gb::corewin::TCoreForm;
using gb::widgets::TNumEdit;

namespace {

class DeliveredCoreWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString db = folder_.path() + QStringLiteral("/gbx.db");
    if (!QFile::copy(QStringLiteral(GB_DELIVERED_CATALOGUE), db)) GTEST_SKIP() << "no delivered catalogue";
    dm_.Open(folder_.path() + QLatin1Char('/'));
    form_ = std::make_unique<TCoreForm>(dm_);
    form_->resize(1100, 760);
  }
  void TearDown() override { form_.reset(); }

  void Settle() { QApplication::processEvents(); }
  void GoToPage(int page) {
    form_->pgMain()->setCurrentIndex(page);
    form_->pgMainChange();
    Settle();
  }
  void Pick(const char* comboName, const QString& text) {
    auto* combo = form_->findChild<QComboBox*>(comboName);
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString() << " in " << comboName;
    combo->setCurrentIndex(index);
    emit combo->activated(index);  // as a user's pick arrives
    Settle();
  }
  void PickCore(const QString& name) { Pick("dblkcbbCore", name); }
  void PickMaterial(const QString& name) { Pick("dblkcbbMaterial", name); }
  QLineEdit* Box(const char* name) const {
    auto* box = form_->findChild<QLineEdit*>(name);
    EXPECT_NE(box, nullptr) << name;
    return box;
  }

 public:
  // Sets an input box (the page cases set their inputs through it).
  void Set(const char* name, double value) {
    auto* box = form_->findChild<TNumEdit*>(name);
    ASSERT_NE(box, nullptr) << name;
    box->SetValue(value);
  }

 protected:
  // Replaces the text of an input box as a user types it.
  void Type(const char* name, const QString& text) {
    QLineEdit* box = Box(name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  QStringList Texts(const std::vector<const char*>& names) const {
    QStringList texts;
    for (const char* n : names) texts << Box(n)->text();
    return texts;
  }

  gb::widgets::CapturingReporter messages_;
  QTemporaryDir folder_;
  gb::data::TDm dm_;
  std::unique_ptr<TCoreForm> form_;
};

struct PageCase {
  int page;
  const char* action;
  std::vector<const char*> results;
  QString core1, core2;          // empty: the page has no core choice
  QString material1, material2;  // empty: the page has no material choice
  std::function<void(DeliveredCoreWindow&)> inputs;
};

}  // namespace

// Every page of the core window, and every way the selection changes under
// it: on the page itself, or on another page before coming back.
TEST_F(DeliveredCoreWindow, NoPageShowsAResultOfAnotherSelection) {
  const auto none = [](DeliveredCoreWindow&) {};
  const PageCase pages[] = {
      {TCoreForm::AlValue, "acCalculateAl", {"nesAl1", "nemueAl"}, "E 25/13/7", "ETD 34", "KX1", "KX10",
       [](DeliveredCoreWindow& w) { w.Set("neAl1", 250); }},
      {TCoreForm::UeT, "acUevsT", {"neMue25"}, "E 25/13/7", "ETD 34", "KX1", "KX3",
       [](DeliveredCoreWindow& w) { w.Set("neUes", 0.5); }},
      {TCoreForm::PTrans, "acPtrans", {"nePdB", "nePS", "nePTrans"}, "E 25/13/7", "ETD 34", "KX3", "KX1",
       [](DeliveredCoreWindow& w) { w.Set("nePFreq", 100); }},
      {TCoreForm::Bias, "acDCBias", {"neBiasS", "neBiasAl", "neBiasN", "neBiasMue", "edtBiasD"}, "E 25/13/7",
       "ETD 34", "KX3", "KX1", [](DeliveredCoreWindow& w) { w.Set("neBiasIdc", 0.5); }},
      {TCoreForm::HarmDist, "acHarmDist", {"neccK3C"}, "E 25/13/7", "ETD 34", "KX3", "KX1", none},
      {TCoreForm::WireCalc, "acWireCalc", {"neFw", "edtWireD", "neRdc", "neDP", "neRac"}, "E 25/13/7", "ETD 34", {},
       {},
       [](DeliveredCoreWindow& w) {
         w.Set("neNTotal", 40);
         w.Set("neLayer", 2);
         w.Set("neWireFreq", 100);
       }},
      {TCoreForm::Nonsinus, "acSinusoidal",
       {"neSinEqFreq", "neSinCoreLossConv", "neSinCoreLoss", "neSinCorePv"}, {}, {}, "KX3", "KX4", none},
      {TCoreForm::Impedance, "acImpedance", {"edtZ"}, "R 25/15/10", "R 20/10/7", "KX8", "KX3",
       [](DeliveredCoreWindow& w) { w.Set("edtZFreq", 100); }},
  };
  enum Change { CoreHere, MaterialHere, CoreElsewhere, MaterialElsewhere };
  for (const PageCase& p : pages) {
    for (const Change change : {CoreHere, MaterialHere, CoreElsewhere, MaterialElsewhere}) {
      const bool onCore = change == CoreHere || change == CoreElsewhere;
      if (onCore ? p.core1.isEmpty() : p.material1.isEmpty()) continue;
      const std::string what = std::to_string(p.page) + " change " + std::to_string(change);
      GoToPage(p.page);
      if (!p.core1.isEmpty()) PickCore(p.core1);
      if (!p.material1.isEmpty()) PickMaterial(p.material1);
      p.inputs(*this);
      form_->Action(p.action)->trigger();
      const QStringList before = Texts(p.results);
      for (const QString& t : before) ASSERT_FALSE(t.isEmpty()) << what << " " << before.join('|').toStdString();

      const bool here = change == CoreHere || change == MaterialHere;
      if (!here) GoToPage(p.page == TCoreForm::AlValue ? TCoreForm::DataOverview : TCoreForm::AlValue);
      if (onCore)
        PickCore(p.core2);
      else
        PickMaterial(p.material2);
      if (!here) GoToPage(p.page);
      const QStringList shown = Texts(p.results);

      messages_.Clear();
      form_->Action(p.action)->trigger();  // what belongs to the new selection
      const QStringList fresh = Texts(p.results);
      ASSERT_NE(fresh, before) << what;    // the change matters to this page
      for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].isEmpty() || shown[i] == fresh[i])
            << what << ": " << p.results[i] << " shows " << shown[i].toStdString() << ", a fresh calculation "
            << fresh[i].toStdString();
    }
  }
}

// The reported case: the wire page keeps nothing of the previous core, and
// entering the page computes no Rac (an Rac of 0 beside an Rdc of 5 Ω).
TEST_F(DeliveredCoreWindow, WirePageAfterACoreChange) {
  GoToPage(TCoreForm::WireCalc);
  PickCore("E 25/13/7");
  Set("neNTotal", 40);
  Set("neLayer", 2);
  Set("neWireFreq", 100);
  form_->Action("acWireCalc")->trigger();
  ASSERT_EQ(Box("edtWireD")->text(), QStringLiteral("0.7229 (AWG 21)"));
  PickCore("ETD 34");
  for (const char* box : {"neFw", "edtWireD", "neRdc", "neDP", "neRac"})
    EXPECT_TRUE(Box(box)->text().isEmpty()) << box;

  form_->Action("acWireCalc")->trigger();
  GoToPage(TCoreForm::AlValue);
  GoToPage(TCoreForm::WireCalc);  // computed again on entry: Rdc, but no Rac
  EXPECT_FALSE(Box("neRdc")->text().isEmpty());
  EXPECT_TRUE(Box("neRac")->text().isEmpty());
  EXPECT_TRUE(Box("neDP")->text().isEmpty());
}

// Another variant of the core type is another core: a page that computes on
// a pick computes for it too.
TEST_F(DeliveredCoreWindow, AVariantCheckBoxRecomputesLikeAPick) {
  GoToPage(TCoreForm::PTrans);
  PickCore("RM 10");
  PickMaterial("KX3");
  Set("nePFreq", 100);
  form_->Action("acPtrans")->trigger();
  const QString solid = Box("nePTrans")->text();
  auto* hole = form_->findChild<QCheckBox*>("cbWithHole");
  ASSERT_TRUE(hole->isEnabled());
  hole->click();
  Settle();
  const QString withHole = Box("nePTrans")->text();
  form_->Action("acPtrans")->trigger();
  EXPECT_EQ(withHole, Box("nePTrans")->text());
  EXPECT_NE(withHole, solid);
}

// A refused input: one message that names the box, and no result of the
// earlier inputs left on the page.
TEST_F(DeliveredCoreWindow, ARefusalEmptiesThePagesResults) {
  struct Refusal {
    int page;
    const char* action;
    std::vector<const char*> results;
    QString core, material;
    const char* box;
    const char* typed;
    const char* named;  // a part of the message: the box's label and its range
    std::function<void(DeliveredCoreWindow&)> inputs;
  };
  const auto none = [](DeliveredCoreWindow&) {};
  const Refusal cases[] = {
      {TCoreForm::AlValue, "acCalculateAl", {"neLL", "nemueL"}, "E 25/13/7", "KX1", "neLN", "2.5",
       "N must be a whole number of turns from 1 to", [](DeliveredCoreWindow& w) {
         w.Set("neAl1", 250);
         w.Set("neAlL", 250);
         w.Set("neLN", 20);
       }},
      {TCoreForm::UeT, "acUevsT", {"neMue25"}, "E 25/13/7", "KX1", "neUes", "-1", "air gap must not be negative",
       [](DeliveredCoreWindow& w) { w.Set("neUes", 0.5); }},
      {TCoreForm::PTrans, "acPtrans", {"nePdB", "nePS", "nePTrans"}, "E 25/13/7", "KX3", "nePTfCu", "1.5",
       "fCu must be from 0.01 to 1", none},
      {TCoreForm::Bias, "acDCBias", {"neBiasS", "neBiasAl", "neBiasN", "neBiasMue", "edtBiasD"}, "E 25/13/7", "KX3",
       "neBiasDmurev", "0", "dµrev [%] must be", [](DeliveredCoreWindow& w) { w.Set("neBiasIdc", 0.5); }},
      {TCoreForm::HarmDist, "acHarmDist", {"neccK3C"}, "E 25/13/7", "KX3", "neccFreq", "0",
       "f [kHz] must be from 0.001 to 100000", none},
      {TCoreForm::WireCalc, "acWireCalc", {"neFw", "edtWireD", "neRdc", "neDP", "neRac"}, "E 25/13/7", {}, "neNTotal",
       "1000", "No wire of the wire table fits", [](DeliveredCoreWindow& w) {
         w.Set("neNTotal", 40);
         w.Set("neWireFreq", 100);
       }},
      {TCoreForm::Nonsinus, "acSinusoidal", {"neSinEqFreq", "neSinCoreLossConv", "neSinCoreLoss", "neSinCorePv"}, {},
       "KX3", "neSinDelta", "-0.5", "Value must be greater than zero!", none},
      {TCoreForm::Impedance, "acImpedance", {"edtZ"}, "R 25/15/10", "KX8", "edtZFreq", "0",
       "\nf [kHz] must be from 1 to 100000 for KX8.", [](DeliveredCoreWindow& w) { w.Set("edtZFreq", 100); }},
  };
  for (const Refusal& c : cases) {
    GoToPage(c.page);
    if (!c.core.isEmpty()) PickCore(c.core);
    if (!c.material.isEmpty()) PickMaterial(c.material);
    c.inputs(*this);
    form_->Action(c.action)->trigger();
    for (const char* r : c.results) ASSERT_FALSE(Box(r)->text().isEmpty()) << c.box << " " << r;
    messages_.Clear();
    Type(c.box, QString::fromUtf8(c.typed));
    form_->Action(c.action)->trigger();
    ASSERT_EQ(messages_.Texts().size(), 1) << c.box << ": " << messages_.Texts().join('|').toStdString();
    EXPECT_TRUE(messages_.Texts()[0].contains(QString::fromUtf8(c.named))) << messages_.Texts()[0].toStdString();
    for (const char* r : c.results) EXPECT_TRUE(Box(r)->text().isEmpty()) << c.box << " " << r;
  }
}
