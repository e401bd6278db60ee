// Filling drop-downs from catalogue rows, and enabling, disabling and
// checking inputs.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "widgets/ControlHelpers.h"
#include "widgets/DataSetLists.h"
#include "widgets/Reporter.h"
#include "data/DataErrors.h"
#include "data/TDataSet.h"

namespace {

using namespace gb::widgets;
using gb::data::TDataSet;

// Rows as a catalogue query returns them, from an in-memory database.
TDataSet Rows(const QString& select) {
  TDataSet set;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("helpers"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    EXPECT_TRUE(db.open());
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec(QStringLiteral("create table Kernform (N float, Kerntyp text, Ae float)")));
    EXPECT_TRUE(query.exec(QStringLiteral(
        "insert into Kernform values (5, 'E 20', 31.5), (-1, 'Hidden', 10), (7, 'RM 8', 52), (null, 'Unkeyed', 1)")));
    EXPECT_TRUE(query.exec(select)) << select.toStdString();
    set = TDataSet::FromQuery(query);
  }
  QSqlDatabase::removeDatabase(QStringLiteral("helpers"));
  return set;
}

const QString kAll = QStringLiteral("select N, Kerntyp, Ae from Kernform");

TEST(PopulateStrings, TwoFieldTextWithKeysDropsMinusOne) {
  TStringItems items{{QStringLiteral("old"), 1}};
  PopulateStrings(items, Rows(kAll), QStringLiteral("Kerntyp;Ae"), QStringLiteral("N"));
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0].Text, QStringLiteral("E 20 - 31.5"));
  EXPECT_EQ(items[0].Id, QVariant(5));
  EXPECT_EQ(items[1].Text, QStringLiteral("RM 8 - 52"));
  EXPECT_EQ(items[2].Id, QVariant(0)) << "a missing key reads as 0";
}

TEST(PopulateStrings, NoIdAttachesNothing) {
  for (const QString& idField : {QStringLiteral("{No ID}"), QString()}) {
    TStringItems items;
    PopulateStrings(items, Rows(kAll), QStringLiteral("Kerntyp"), idField);
    ASSERT_EQ(items.size(), 4) << "no row is dropped";
    EXPECT_EQ(items[1].Text, QStringLiteral("Hidden"));
    for (const TStringItem& item : items) EXPECT_FALSE(item.Id.isValid());
  }
}

TEST(PopulateStrings, FailsOnMissingFieldOrNonIntegerKey) {
  TStringItems items;
  EXPECT_THROW(PopulateStrings(items, Rows(kAll), QStringLiteral("Kerntyp;Nope"), QStringLiteral("N")),
               gb::data::DataError);
  EXPECT_THROW(PopulateStrings(items, Rows(kAll), QStringLiteral("Kerntyp"), QStringLiteral("Ae * 1.5 as K")),
               gb::data::DataError);
  EXPECT_THROW(PopulateStrings(items, Rows(QStringLiteral("select Kerntyp, Ae * 1.01 as K from Kernform")),
                               QStringLiteral("Kerntyp"), QStringLiteral("K")),
               gb::data::DataError);
}

TEST(PopulateCombo, LeavesNothingSelectedAndEmitsNothing) {
  QComboBox combo;
  combo.addItem(QStringLiteral("previous"), 99);
  combo.setCurrentIndex(0);
  QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
  PopulateCombo(&combo, Rows(kAll), QStringLiteral("Kerntyp;Ae"), QStringLiteral("N"));
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(IDFromCombo(&combo), -1);

  EXPECT_TRUE(PositionComboToStr(&combo, QStringLiteral("rm 8 - 52")));
  EXPECT_EQ(IDFromCombo(&combo), 7);
  EXPECT_FALSE(PositionComboToStr(&combo, QStringLiteral("RM 8")));
  EXPECT_EQ(combo.currentText(), QStringLiteral("RM 8 - 52")) << "unchanged";

  PopulateCombo(&combo, Rows(kAll), QStringLiteral("Kerntyp"), QStringLiteral("{No ID}"));
  combo.setCurrentIndex(0);
  EXPECT_EQ(IDFromCombo(&combo), 0) << "an item without key";
}

TEST(ControlColours, DisableEnableAndFailed) {
  QLineEdit edit;
  DisableControl(&edit);
  EXPECT_FALSE(edit.isEnabled());
  EXPECT_EQ(ControlColor(&edit), QApplication::palette().color(QPalette::ToolTipBase));
  // The value it shows reads at 4.5:1 at least (grey on the tooltip yellow was
  // 2.3:1): its colour is aimed at 7:1, as a thin digit is drawn lighter.
  EXPECT_GE(ContrastRatio(edit.palette().color(QPalette::Disabled, QPalette::Text),
                          edit.palette().color(QPalette::Disabled, QPalette::Base)),
            7.0);
  EnableControl(&edit);
  EXPECT_TRUE(edit.isEnabled());
  EXPECT_EQ(ControlColor(&edit), QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(FailedControlColor(), QColor(0xFF, 0x62, 0x62));
}

TEST(ControlColours, ReadableOnKeepsWhatReadsAndDarkensWhatDoesNot) {
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_EQ(ReadableOn(Qt::white, Qt::black), QColor(Qt::black));
  const QColor grey(0xBE, 0xBE, 0xBE);
  const QColor yellow(0xFF, 0xFF, 0xDC);
  ASSERT_LT(ContrastRatio(yellow, grey), 2.5);
  EXPECT_GE(ContrastRatio(yellow, ReadableOn(yellow, grey)), 4.5);
  EXPECT_GE(ContrastRatio(QColor(0x20, 0x20, 0x20), ReadableOn(QColor(0x20, 0x20, 0x20), QColor(0x50, 0x50, 0x50))), 4.5);
}

TEST(CheckDataInControl, EmptyEditWarnsOnceColoursAndFocuses) {
  CapturingReporter reporter;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* other = new QLineEdit(QStringLiteral("x"), &window);
  auto* edit = new QLineEdit(&window);
  layout->addWidget(other);
  layout->addWidget(edit);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  other->setFocus();

  EXPECT_FALSE(CheckDataInControl(edit));
  ASSERT_EQ(reporter.Messages().size(), 1u);
  EXPECT_EQ(reporter.Messages()[0].kind, MessageKind::Warning);
  EXPECT_EQ(reporter.Messages()[0].text, QStringLiteral("This field must be filled!"));
  EXPECT_EQ(ControlColor(edit), FailedControlColor());
  EXPECT_TRUE(edit->hasFocus());

  edit->setText(QStringLiteral("12"));
  EXPECT_TRUE(CheckDataInControl(edit));
  EXPECT_EQ(reporter.Messages().size(), 1u);
  EXPECT_EQ(ControlColor(edit), EnabledControlColor());
}

TEST(CheckDataInControl, OnlyTextInputsAreChecked) {
  CapturingReporter reporter;
  QComboBox editable;
  editable.setEditable(true);
  EXPECT_FALSE(CheckDataInControl(&editable));
  QComboBox list;
  EXPECT_TRUE(CheckDataInControl(&list)) << "a plain drop-down has no text to fill";
  QLabel label;
  EXPECT_TRUE(CheckDataInControl(&label));
  EXPECT_EQ(reporter.Messages().size(), 1u);
}

TEST(SetGroupBoxHeaderCaptions, HeadingStyleForTagZeroOnly) {
  QWidget window;
  window.setFont(QFont(QStringLiteral("Tahoma"), 8));
  auto* heading = new QGroupBox(QStringLiteral("Core"), &window);
  auto* inside = new QLabel(QStringLiteral("Ae"), heading);
  auto* tagged = new QGroupBox(QStringLiteral("Other"), &window);
  tagged->setProperty("tag", 1);
  SetGroupBoxHeaderCaptions(&window);
  EXPECT_EQ(heading->font().pointSize(), 10);
  EXPECT_TRUE(heading->font().bold());
  EXPECT_EQ(inside->font().pointSize(), 8) << "controls inside keep their own font";
  EXPECT_FALSE(inside->font().bold());
  EXPECT_EQ(tagged->font().pointSize(), 8);
  EXPECT_FALSE(tagged->font().bold());

  // The family still follows the window.
  window.setFont(QFont(QStringLiteral("Arial"), 8));
  EXPECT_EQ(inside->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(heading->font().family(), QStringLiteral("Arial"));
}

// A part made after the window (a page first shown later), with the user's
// font on the window by then: headings as the window's heading, what is
// inside them neither bold nor of the heading's size, however deep.
TEST(SetGroupBoxHeaderCaptions, APartMadeLaterMatchesTheWindow) {
  QWidget window;
  window.setFont(QFont(QStringLiteral("Tahoma"), 12));
  QGroupBox windowHeading(QStringLiteral("Selection"));
  QFont headingFont(QStringLiteral("Tahoma"), 11);
  headingFont.setBold(true);
  windowHeading.setFont(headingFont);

  auto* page = new QWidget(&window);
  auto* heading = new QGroupBox(QStringLiteral("Input data"), page);
  auto* row = new QWidget(heading);
  auto* deep = new QLabel(QStringLiteral("L [mH]"), row);
  auto* direct = new QLabel(QStringLiteral("Idc [A]"), heading);
  auto* outside = new QLabel(QStringLiteral("note"), page);
  SetGroupBoxHeaderCaptions(page, &windowHeading);
  EXPECT_EQ(heading->font().pointSize(), 11);
  EXPECT_TRUE(heading->font().bold());
  for (const QLabel* label : {deep, direct, outside}) {
    EXPECT_EQ(label->font().pointSize(), 12) << label->text().toStdString();
    EXPECT_FALSE(label->font().bold()) << label->text().toStdString();
  }
}

}  // namespace
