#include "Guarded.h"

#include <QApplication>
#include <QCursor>
#include <csignal>

#include "Reporter.h"

namespace gb::widgets {

QString ErrorReportText(const QString& message) {
  static const QString shownAsTheyAre[] = {
      QStringLiteral("No material data available!"),
      QStringLiteral("No data for this selection!"),
      QStringLiteral("Window fill factor surpassed 100%!"),
  };
  // A box's refusal of its text names the box already ("Invalid numeric
  // value …", "T [°C] must be from -55 to 250!").
  bool unchanged = message.contains(QStringLiteral("Invalid numeric value")) ||
                   message.contains(QStringLiteral(" must be from "));
  for (const QString& text : shownAsTheyAre) unchanged = unchanged || message == text;
  // A catalogue that cannot be read says so in its own words, as a sentence.
  const bool catalogue = message.startsWith(QLatin1String("the catalogue is damaged: ")) ||
                         message == QLatin1String("database is locked");
  QString text = unchanged || catalogue ? message : QStringLiteral("Invalid operation!\n(") + message + QLatin1Char(')');
  if (catalogue) text[0] = text[0].toUpper();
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

void KeepRunningAtFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace gb::widgets
