// The number boxes: an emptied result box, and the whole-number spin box that
// shows what is typed and refuses what is no whole number in its range.
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "widgets/Reporter.h"
#include "widgets/TNumEdit.h"
#include "widgets/TWholeNumberBox.h"

namespace {

using namespace gb::widgets;

// An emptied result shows nothing and gives no value, through everything that
// redraws a box: the focus coming and going, new decimals, the separators.
TEST(NumEdit, AnEmptiedResultStaysEmptyUntilItsNextValue) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* result = new TNumEdit(&window);
  result->SetReadOnlyResult(true);
  result->SetDecimals(2);
  auto* other = new QLineEdit(&window);
  layout->addWidget(result);
  layout->addWidget(other);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  result->SetValue(5.389);
  EXPECT_EQ(result->TryValue(), 5.389);
  QSignalSpy changed(result, &TNumEdit::ValueChanged);
  result->Clear();
  EXPECT_TRUE(result->text().isEmpty());
  EXPECT_TRUE(result->IsEmpty());
  EXPECT_FALSE(result->TryValue());

  result->setFocus();
  other->setFocus();
  result->SetDecimals(3);
  result->SetThousandSeparator(false);
  EXPECT_TRUE(result->text().isEmpty()) << result->text().toStdString();
  EXPECT_FALSE(result->TryValue());

  result->SetValue(0);  // a computed 0 is a value, and shows
  EXPECT_FALSE(result->IsEmpty());
  EXPECT_EQ(result->TryValue(), 0.0);
  EXPECT_FALSE(result->text().isEmpty());
  EXPECT_EQ(changed.count(), 1);
}

class WholeNumberBox : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window_);
    box_ = new TWholeNumberBox(&window_);
    box_->SetCaption(QStringLiteral("N [-]"));
    box_->setRange(1, 100000);
    box_->setValue(4);
    other_ = new QLineEdit(&window_);
    layout->addWidget(box_);
    layout->addWidget(other_);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  QLineEdit* Edit() const { return box_->findChild<QLineEdit*>(); }
  // Replaces the box's text as a user types it.
  void Type(const QString& text) {
    box_->setFocus();
    Edit()->selectAll();
    QTest::keyClick(Edit(), Qt::Key_Backspace);
    QTest::keyClicks(Edit(), text);
  }

  CapturingReporter messages_;
  QWidget window_;
  TWholeNumberBox* box_ = nullptr;
  QLineEdit* other_ = nullptr;
};

TEST_F(WholeNumberBox, ShowsWhatIsTypedAndRefusesWhatIsNoWholeNumberInRange) {
  QSignalSpy changed(box_, &QSpinBox::valueChanged);
  struct Case {
    const char* typed;
    bool byEnter;  // the entry ends by Enter, else by leaving the box
  };
  for (const Case& c : {Case{"2.5", true}, Case{"2,5", false}, Case{"0", true}, Case{"200000", false},
                        Case{"", true}}) {
    messages_.Clear();
    Type(QString::fromLatin1(c.typed));
    EXPECT_EQ(Edit()->text(), QString::fromLatin1(c.typed)) << c.typed;  // as typed, not 25
    if (c.byEnter)
      QTest::keyClick(Edit(), Qt::Key_Return);
    else
      other_->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(messages_.Texts(), QStringList{"N [-] must be a whole number from 1 to 100000!"}) << c.typed;
    EXPECT_EQ(box_->value(), 4) << c.typed;
    EXPECT_EQ(Edit()->text(), QStringLiteral("4")) << c.typed;
  }
  EXPECT_EQ(changed.count(), 0);  // nothing computed for a refused entry

  messages_.Clear();
  Type(QStringLiteral("25"));
  EXPECT_EQ(changed.count(), 0);  // not 2 first, then 25
  QTest::keyClick(Edit(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(messages_.Texts().isEmpty());
  EXPECT_EQ(box_->value(), 25);
  EXPECT_EQ(changed.count(), 1);

  Type(QStringLiteral("x"));  // no number at all: not even shown
  EXPECT_TRUE(Edit()->text().isEmpty());
}

}  // namespace
