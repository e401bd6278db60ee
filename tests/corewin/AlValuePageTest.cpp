#include <QTest>
#include <QLabel>
#include <QRadioButton>

#include "CoreWindowFixture.h"
#include "widgets/TNumEdit.h"
#include "corewin/AlValuePage.h"

using gb::widgets::TNumEdit;
using gb::corewin::TCoreForm;

namespace {
TNumEdit* Box(gb::corewin::TCoreForm& form, const char* name) { return form.findChild<TNumEdit*>(name); }
}  // namespace

TEST_F(CoreWindow, AlPageWorkedExample) {
  GoToPage(TCoreForm::AlValue);
  PickCore("T 100");
  PickMaterial("KX1");
  auto* page = form_->AlValuePage();
  Box(*form_, "neAl1")->SetValue(1000);
  form_->Action("acCalculateAl")->trigger();
  EXPECT_EQ(Box(*form_, "nesAl1")->TryValue(), 0.08);
  EXPECT_EQ(Box(*form_, "nemueAl")->TryValue(), 796);  // of the AL, not of the 0.08 shown
  EXPECT_EQ(Box(*form_, "nesAl1")->text(), QStringLiteral("0.08"));

  // Item "s": the last result becomes the input, the input the result.
  page->SetInputItem(0, 1);
  EXPECT_EQ(Box(*form_, "neAl1")->TryValue(), 0.08);
  EXPECT_EQ(Box(*form_, "nesAl1")->TryValue(), 1000);
  EXPECT_EQ(form_->findChild<QLabel*>("lblAlInput1")->text(), QStringLiteral("s [mm]"));
  EXPECT_EQ(form_->findChild<QLabel*>("lblsAl1")->text(), QStringLiteral("Al [nH]"));
  form_->Action("acCalculateAl")->trigger();
  EXPECT_EQ(Box(*form_, "nesAl1")->TryValue(), 966.9);
  EXPECT_EQ(Box(*form_, "nemueAl")->TryValue(), 769);

  // L - Al: 250 nH and 20 turns give 0.1 mH; 1 mH and 10 turns give 10000 nH.
  Box(*form_, "neAlL")->SetValue(250);
  Box(*form_, "neLN")->SetValue(20);
  form_->Action("acCalculateAl")->trigger();
  EXPECT_EQ(Box(*form_, "neLL")->TryValue(), 0.1);
  page->SetInputItem(2, 1);
  Box(*form_, "neAlL")->SetValue(1);
  Box(*form_, "neLN")->SetValue(10);
  form_->Action("acCalculateAl")->trigger();
  EXPECT_EQ(Box(*form_, "neLL")->TryValue(), 10000);
  EXPECT_EQ(Box(*form_, "neLL")->text(), QLocale().toString(10000.0, 'f', 0));  // thousands separators
  // ... but no gap gives 10000 nH on this core: µe is withheld with the reason.
  EXPECT_EQ(messages_.Texts(), QStringList{"No air gap gives this AL: the core without gap has AL = 2513 nH.\n"
                                           "Al [nH] must be from 1.26 to 2513 for this core and material (a gap "
                                           "as long as le to no gap)."});
  EXPECT_EQ(messages_.Messages().back().caption, QStringLiteral("Warning"));
  EXPECT_TRUE(Box(*form_, "nemueL")->text().isEmpty());  // not the 199 of the earlier AL
  messages_.Clear();
  Box(*form_, "neAlL")->SetValue(0.1);
  form_->Action("acCalculateAl")->trigger();
  EXPECT_EQ(Box(*form_, "neLL")->TryValue(), 1000);
  EXPECT_EQ(Box(*form_, "nemueL")->TryValue(), 796);
  EXPECT_TRUE(messages_.Messages().empty()) << messages_.Texts().join('|').toStdString();
}

TEST_F(CoreWindow, AlPageFringeFluxNoteAndWarnings) {
  GoToPage(TCoreForm::AlValue);
  PickCore("T 100");
  PickMaterial("DUP");
  auto* page = form_->AlValuePage();
  Box(*form_, "neAl1")->SetValue(1000);  // the default 1 nH is below this core's air-path AL
  Box(*form_, "neAlFringeFlux")->SetValue(150);
  form_->Action("acCalculateAl")->trigger();
  EXPECT_TRUE(page->NoteIsRed());
  ASSERT_FALSE(messages_.Messages().empty());
  EXPECT_EQ(messages_.Messages().back().text, QStringLiteral("K-factor calculation is only valid for KX1 or KX3!"));
  EXPECT_EQ(messages_.Messages().back().caption, QStringLiteral("Warning"));
  // Said once per selection and fringe-flux input: a second "Calculate" shows
  // the red note only; a new input says it again.
  messages_.Clear();
  form_->Action("acCalculateAl")->trigger();
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
  EXPECT_TRUE(page->NoteIsRed());
  Box(*form_, "neAlFringeFlux")->SetValue(160);
  form_->Action("acCalculateAl")->trigger();
  EXPECT_EQ(messages_.Texts(), QStringList{"K-factor calculation is only valid for KX1 or KX3!"});
  Box(*form_, "neAlFringeFlux")->SetValue(150);

  PickMaterial("KX1");
  messages_.Clear();
  form_->Action("acCalculateAl")->trigger();
  EXPECT_FALSE(page->NoteIsRed());
  EXPECT_EQ(Box(*form_, "nesFringeFlux")->TryValue(), 1.0);

  page->SetInputItem(1, 1);
  Box(*form_, "neAlFringeFlux")->SetValue(3.51);
  form_->Action("acCalculateAl")->trigger();
  EXPECT_EQ(messages_.Texts().back(), QStringLiteral("The value must be in range 0.1 and 3.5!"));
  Box(*form_, "neAlFringeFlux")->SetValue(3.5);
  messages_.Clear();
  form_->Action("acCalculateAl")->trigger();
  EXPECT_TRUE(messages_.Messages().empty());

  PickCore("RM 8");  // K1 = 0
  form_->Action("acCalculateAl")->trigger();
  EXPECT_EQ(messages_.Texts().back(), QStringLiteral("No k-factors available for this core!"));
  EXPECT_TRUE(page->NoteIsRed());
}

TEST_F(CoreWindow, AlPageRefusesTextThatIsNoNumber) {
  GoToPage(TCoreForm::AlValue);
  PickCore("T 100");
  auto* box = Box(*form_, "neAl1");
  box->setText("12abc");
  box->setModified(true);
  Box(*form_, "nesAl1")->SetValue(42);
  try {
    form_->AlValuePage()->acCalculateAlExecute();
    FAIL() << "no refusal";
  } catch (const gb::widgets::InvalidNumericValue& e) {
    EXPECT_TRUE(QString(e.what()).startsWith("Invalid numeric value \"12abc\"")) << e.what();
  }
  EXPECT_EQ(Box(*form_, "nesAl1")->TryValue(), 42);  // nothing was computed
  // A negative AL is a number: the calculation refuses it with the core's AL range.
  box->setText("-5");
  box->setModified(true);
  messages_.Clear();
  EXPECT_NO_THROW(form_->AlValuePage()->acCalculateAlExecute());
  ASSERT_EQ(messages_.Texts().size(), 1);
  EXPECT_TRUE(messages_.Texts()[0].contains("\nAl [nH] must be from ")) << messages_.Texts()[0].toStdString();
  EXPECT_TRUE(Box(*form_, "nesAl1")->IsEmpty());
  box->setText("2,5");  // a decimal comma reads as a number
  box->setModified(true);
  EXPECT_NO_THROW(form_->AlValuePage()->acCalculateAlExecute());
  EXPECT_EQ(box->TryValue(), 2.5);
}

// A negative N or fringe-flux input leaves that group out; the others compute.
TEST_F(CoreWindow, AlPageNegativeTurnsOrFringeInputAreRefusedInTheirGroupOnly) {
  GoToPage(TCoreForm::AlValue);
  PickCore("T 100");
  PickMaterial("KX1");
  const struct {
    const char* box;
    const char* skippedResult;
    const char* message;
  } cases[] = {{"neLN", "neLL", "N must be a whole number of turns from 1 to 1000000!"},
               {"neAlFringeFlux", "nesFringeFlux", "Al [nH] of \"Al - Air gap with fringe flux\" must be greater than 0!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    Box(*form_, "neAl1")->SetValue(1000);
    Box(*form_, "nesAl1")->SetValue(0);
    Box(*form_, "neAlL")->SetValue(250);
    Box(*form_, "neLN")->SetValue(20);
    Box(*form_, "neAlFringeFlux")->SetValue(0);
    Box(*form_, c.skippedResult)->SetValue(7);
    Box(*form_, c.box)->setText("-5");
    Box(*form_, c.box)->setModified(true);
    messages_.Clear();
    EXPECT_NO_THROW(form_->AlValuePage()->acCalculateAlExecute());
    EXPECT_EQ(Box(*form_, "nesAl1")->TryValue(), 0.08);          // group 1 computed
    EXPECT_EQ(Box(*form_, c.skippedResult)->text(), QString());  // the refused group shows nothing old
    EXPECT_EQ(messages_.Texts(), QStringList{c.message});
  }
}

// The page computes on its command only, so a result that belongs to an
// earlier core, material or input is emptied rather than left standing.
TEST_F(CoreWindow, AlPageNeverShowsAResultOfAnotherSelection) {
  GoToPage(TCoreForm::AlValue);
  PickCore("T 100");
  PickMaterial("KX1");
  Box(*form_, "neAl1")->SetValue(1000);
  Box(*form_, "neAlL")->SetValue(250);
  Box(*form_, "neLN")->SetValue(20);
  const auto computed = [&] {
    form_->Action("acCalculateAl")->trigger();
    ASSERT_TRUE(Box(*form_, "nesAl1")->TryValue());
    ASSERT_FALSE(Box(*form_, "nesAl1")->text().isEmpty());
  };
  const auto empty = [&](std::initializer_list<const char*> boxes) {
    for (const char* b : boxes) EXPECT_EQ(Box(*form_, b)->text(), QString()) << b;
  };
  const char* const all[] = {"nesAl1", "nemueAl", "neLL", "nemueL", "nesFringeFlux", "neMueFringeFlux"};

  computed();
  PickCore("X 40");
  for (const char* b : all) EXPECT_EQ(Box(*form_, b)->text(), QString()) << b;
  computed();
  PickMaterial("DUP");
  for (const char* b : all) EXPECT_EQ(Box(*form_, b)->text(), QString()) << b;

  // Typing into a group's input empties that group only.
  PickMaterial("KX1");
  computed();
  QTest::keyClicks(Box(*form_, "neAl1"), "5");
  empty({"nesAl1", "nemueAl"});
  EXPECT_FALSE(Box(*form_, "neLL")->text().isEmpty());
  QTest::keyClicks(Box(*form_, "neLN"), "1");
  empty({"neLL", "nemueL"});
}
