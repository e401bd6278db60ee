#include "TGaussbenchApplication.h"

#include <QCursor>
#include <QWidget>
#include <exception>

#include "Icons.h"
#include "Reporter.h"

namespace gb::app {

QString ErrorReportText(const QString& message) {
  static const QString shownAsTheyAre[] = {
      QStringLiteral("No material data available!"),
      QStringLiteral("No data for this selection!"),
      QStringLiteral("Window fill factor surpassed 100%!"),
  };
  bool unchanged = message.contains(QStringLiteral("Invalid numeric value"));
  for (const QString& text : shownAsTheyAre) unchanged = unchanged || message == text;
  QString text = unchanged ? message : QStringLiteral("Invalid operation!\n(") + message + QLatin1Char(')');
  if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
  return text;
}

void RestoreNormalCursor() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void ReportFailure(const QString& message) {
  RestoreNormalCursor();
  ShowError(ErrorReportText(message), QApplication::activeWindow());
}

TGaussbenchApplication::TGaussbenchApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Gaussbench"));
  setWindowIcon(MakeIcon(IconKind::Program));
}

bool TGaussbenchApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportFailure(QString::fromUtf8(e.what()));
  } catch (...) {
    // Nothing may leave an event handler through Qt's own code.
    ReportFailure(UnknownFailureText());
  }
  return false;
}

}  // namespace gb::app
