// The user-core grid of the data overview page shared by two programs, and a
// catalogue that cannot be written: the user sees why, and keeps what was typed.
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

#include "CoreWindowFixture.h"
#include "corewin/DataOverviewPage.h"

using gb::corewin::TCoreForm;

namespace {

void SetData(QSqlTableModel& grid, int row, const char* field, const QVariant& value) {
  grid.setData(grid.index(row, grid.record().indexOf(QLatin1String(field))), value);
}

void SetQueryOnly(gb::data::TDm& dm, bool on) {
  QSqlQuery(dm.conGbx()).exec(QStringLiteral("PRAGMA query_only = %1").arg(on ? 1 : 0));
}

}  // namespace

// Two programs on one catalogue insert a row each before either posts.
TEST_F(CoreWindow, RowsInsertedInTwoWindowsAreBothPosted) {
  gb::data::TDm otherDm;
  otherDm.Open(catalogue_.Folder());
  TCoreForm other(otherDm);
  auto* mine = form_->DataOverviewPage();
  auto* theirs = other.DataOverviewPage();
  mine->InsertUserCore();
  theirs->InsertUserCore();
  SetData(*mine->UserData(), 0, "Ae", 11.0);
  SetData(*theirs->UserData(), 0, "Ae", 22.0);
  EXPECT_TRUE(mine->PostUserData());
  EXPECT_TRUE(theirs->PostUserData());
  EXPECT_TRUE(messages_.Messages().empty()) << messages_.Texts().join('|').toStdString();
  const auto rows = dm_->Query("SELECT N, Kerntyp, Ae FROM Kernform WHERE CORE_SOURCE_ID = 2 ORDER BY N");
  ASSERT_EQ(rows.RowCount(), 2);
  EXPECT_EQ(rows.Number(0, "N"), 21);
  EXPECT_EQ(rows.Text(0, "Kerntyp"), QStringLiteral("Core 1"));
  EXPECT_EQ(rows.Number(0, "Ae"), 11);
  EXPECT_EQ(rows.Number(1, "N"), 22);
  EXPECT_EQ(rows.Text(1, "Kerntyp"), QStringLiteral("Core 2"));
  EXPECT_EQ(rows.Number(1, "Ae"), 22);
}

TEST_F(CoreWindow, ReadOnlyCatalogueTellsWhyAndKeepsWhatWasTyped) {
  GoToPage(TCoreForm::DataOverview);
  PickCore("X 40");
  auto* page = form_->DataOverviewPage();
  page->InsertUserCore();
  SetData(*page->UserData(), 0, "Ae", 77.0);
  page->CoreCount()->setValue(3);
  SetQueryOnly(*dm_, true);

  form_->Action("acCopyCoreData")->trigger();
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].kind, gb::widgets::MessageKind::Warning);
  EXPECT_EQ(messages_.Messages()[0].text.toStdString(),
            "The user core could not be created!\nattempt to write a readonly database");
  EXPECT_EQ(page->CoreCount()->value(), 3);
  ASSERT_EQ(page->UserData()->rowCount(), 1);
  EXPECT_EQ(page->UserData()->record(0).value("Ae").toDouble(), 77);

  messages_.Clear();
  EXPECT_FALSE(page->PostUserData());
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_TRUE(messages_.Messages()[0].text.contains("attempt to write a readonly database"));
  ASSERT_EQ(page->UserData()->rowCount(), 1) << "the typed row is kept";
  EXPECT_EQ(page->UserData()->record(0).value("Ae").toDouble(), 77);

  SetQueryOnly(*dm_, false);  // the lock is gone: the same row posts
  EXPECT_TRUE(page->PostUserData());
  EXPECT_EQ(dm_->Query("SELECT Ae FROM Kernform WHERE CORE_SOURCE_ID = 2").Number(0, "Ae"), 77);
}
