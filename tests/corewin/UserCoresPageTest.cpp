// The user-core grid of the data overview page shared by two programs, and a
// catalogue that cannot be written: the user sees why, and keeps what was typed.
#include <QAction>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>

#include "CatalogueFaults.h"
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

// Two programs on one catalogue.  The first idles with its core window open
// on 300 user cores (more than a Qt SQL model reads at once): its grid, its
// core and material lists and its wire lists are filled.  The second, with
// its own window, posts 100 new cores from its grid and creates 10 with
// "Create user data"; then the first posts one.  Neither may wait for the
// other at all: none is refused, none lost, and both windows show them all.
// Once with the user cores in gbx.db, once in a user database beside it.
TEST(TwoPrograms, AnIdleWindowHoldsUpNoOtherWriter) {
  for (const bool userDatabase : {false, true}) {
    SCOPED_TRACE(userDatabase ? "user database" : "user cores in gbx.db");
    gb::widgets::CapturingReporter messages;
    gb::test::TestCatalogue catalogue;
    QTemporaryDir home;
    const QString userDb = userDatabase ? home.filePath(QStringLiteral("gbx-user.db")) : QString();

    gb::data::TDm first;
    first.Open(catalogue.Folder(), userDb);
    first.PrepareUserCoreWrite();
    first.Execute(QStringLiteral(
        "INSERT INTO Kernform (N, Kerntyp, Ae, le, Ve, Amin, K1, K2, Anzeige, RthAnzeige, Lp, Loch, CORE_SOURCE_ID) "
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 300) "
        "SELECT 100 + i, printf('Held %03d', i), 50, 40, 2000, 45, 150, -0.7, 1, 0, 0, 0, 2 FROM k"));
    TCoreForm mine(first);
    EXPECT_EQ(mine.DataOverviewPage()->UserData()->rowCount(), 300);
    const int listed = first.adsCoreHeadList()->RecordCount();  // as the page filters the list
    gb::test::ConnectionState idle = gb::test::StateOf(first.conGbx());
    EXPECT_EQ(idle.runningStatements, 0) << "a statement left open holds the read lock";
    EXPECT_FALSE(idle.inTransaction);

    gb::data::TDm second;
    second.Open(catalogue.Folder(), userDb);
    TCoreForm theirs(second);
    gb::test::SetBusyTimeout(first.conGbx(), 0);
    gb::test::SetBusyTimeout(second.conGbx(), 0);
    auto* page = theirs.DataOverviewPage();
    for (int i = 0; i < 100; ++i) page->InsertUserCore();
    ASSERT_TRUE(page->PostUserData()) << messages.Texts().join('|').toStdString();
    for (int i = 0; i < 10; ++i) theirs.Action(QStringLiteral("acCopyCoreData"))->trigger();
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(page->UserData()->rowCount(), 410);

    mine.DataOverviewPage()->InsertUserCore();
    ASSERT_TRUE(mine.DataOverviewPage()->PostUserData()) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(mine.DataOverviewPage()->UserData()->rowCount(), 411);
    EXPECT_EQ(first.adsCoreHeadList()->RecordCount(), listed + 111);

    const auto counts = first.Query(QStringLiteral(
        "SELECT COUNT(*) AS n, COUNT(DISTINCT N) AS keys, COUNT(DISTINCT Kerntyp) AS names FROM Kernform "
        "WHERE CORE_SOURCE_ID = 2"));
    EXPECT_EQ(counts.Number(0, "n"), 411);
    EXPECT_EQ(counts.Number(0, "keys"), 411);
    EXPECT_EQ(counts.Number(0, "names"), 411);
    for (const gb::data::TDm* dm : {&first, &second}) {
      const gb::test::ConnectionState state = gb::test::StateOf(dm->conGbx());
      EXPECT_EQ(state.runningStatements, 0);
      EXPECT_FALSE(state.inTransaction);
    }
  }
}
