// The program-wide error handler: which messages reach the user unchanged,
// and that a failure thrown from a real event handler is caught, shown once
// and leaves the program (and the cursor) usable.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

#include "widgets/Reporter.h"
#include "app/TGaussbenchApplication.h"
#include "data/DataErrors.h"

namespace {

using gb::widgets::CapturingReporter;
using gb::widgets::ErrorReportText;
using gb::widgets::MessageKind;

struct ReportCase {
  const char* message;
  const char* shown;
};

TEST(ErrorReportText, ShowsOwnMessagesUnchangedAndWrapsTheRest) {
  const ReportCase cases[] = {
      {"No material data available!", "No material data available!"},
      {"No data for this selection!", "No data for this selection!"},
      {"Window fill factor surpassed 100%!", "Window fill factor surpassed 100%!"},
      // Shown as it stands, and a full stop follows a last character after ".".
      {"'1,2,3' is an Invalid numeric value", "'1,2,3' is an Invalid numeric value."},
      {"Invalid numeric value.", "Invalid numeric value."},
      {"Invalid numeric value 5", "Invalid numeric value 5."},
      {"Invalid numeric value!", "Invalid numeric value!"},
      {"Value must be greater than zero!", "Invalid operation!\n(Value must be greater than zero!)"},
      // Near misses of the three texts are wrapped.
      {"No data for this selection", "Invalid operation!\n(No data for this selection)"},
      {"no data for this selection!", "Invalid operation!\n(no data for this selection!)"},
      {"", "Invalid operation!\n()"},
      // A catalogue that cannot be read, in its own words.
      {"the catalogue is damaged: database disk image is malformed",
       "The catalogue is damaged: database disk image is malformed."},
      {"database is locked", "Database is locked."},
  };
  for (const ReportCase& c : cases) {
    EXPECT_EQ(ErrorReportText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
  }
}

// Something that announces a change, as the windows' controls do.
class Announcer : public QObject {
  Q_OBJECT

 signals:
  void Changed();
};

// A failure thrown from a slot whose signal is emitted by a queued call: it
// reaches QApplication::notify like the failure of any user action.
TEST(ErrorHandler, CatchesFailureThrownFromSlotAndKeepsRunning) {
  CapturingReporter reporter;
  Announcer announcer;
  int runs = 0;
  QObject::connect(&announcer, &Announcer::Changed, [&runs] {
    ++runs;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    throw std::runtime_error("Value must be greater than zero!");
  });

  QMetaObject::invokeMethod(&announcer, &Announcer::Changed, Qt::QueuedConnection);
  QTest::qWait(20);
  ASSERT_EQ(reporter.Messages().size(), 1u);
  EXPECT_EQ(reporter.Messages()[0].kind, MessageKind::Error);
  EXPECT_EQ(reporter.Messages()[0].caption, QStringLiteral("Gaussbench"));
  EXPECT_EQ(reporter.Messages()[0].text, QStringLiteral("Invalid operation!\n(Value must be greater than zero!)"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor must be gone";

  // The program goes on: the next change runs and reports again.
  QMetaObject::invokeMethod(&announcer, &Announcer::Changed, Qt::QueuedConnection);
  QTest::qWait(20);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(reporter.Messages().size(), 2u);
}

// A button's slot wrapped with Guarded reports its failure itself, with the
// handler's texts, before it could unwind through the button's own code.
TEST(ErrorHandler, GuardedSlotReportsFailureOfAClick) {
  CapturingReporter reporter;
  QPushButton button(QStringLiteral("Calculate"));
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, gb::widgets::Guarded([&clicks] {
                     ++clicks;
                     QApplication::setOverrideCursor(Qt::WaitCursor);
                     throw gb::data::NoDataError();
                   }));
  button.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(reporter.Texts(), QStringList({QStringLiteral("No data for this selection!"),
                                           QStringLiteral("No data for this selection!")}));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(button.isDown());
}

TEST(ErrorHandler, ShowsCatalogueMessageFromPostedEventUnchanged) {
  CapturingReporter reporter;
  QObject context;
  QTimer::singleShot(0, &context, [] { throw gb::data::NoDataError(); });
  QTest::qWait(20);
  ASSERT_EQ(reporter.Texts().size(), 1);
  EXPECT_EQ(reporter.Texts()[0], QStringLiteral("No data for this selection!"));
}

TEST(ErrorHandler, CatchesFailureThatIsNoStandardException) {
  CapturingReporter reporter;
  QObject context;
  QTimer::singleShot(0, &context, [] { throw 42; });
  QTest::qWait(20);
  ASSERT_EQ(reporter.Texts().size(), 1);
  EXPECT_TRUE(reporter.Texts()[0].startsWith(QStringLiteral("Invalid operation!\n("))) << reporter.Texts()[0].toStdString();
}

}  // namespace

#include "ErrorHandlerTest.moc"
