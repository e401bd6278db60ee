// How a failure inside an event handler reaches the user: one error box with
// the program's texts, the normal cursor back, and the program goes on.
#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "widgets/Reporter.h"
#include "widgets/TNumEdit.h"

namespace gb::widgets {

// The text the error box shows for a failure message: the catalogue's and
// the pages' own messages unchanged, anything else as "Invalid operation!",
// a line break and the message in parentheses; a full stop is appended when
// the last character sorts after ".".
QString ErrorReportText(const QString& message);

// Restores the normal cursor however often the busy cursor was set.
void RestoreNormalCursor();

// The message of a failure that carries no text of its own.
inline QString UnknownFailureText() { return QStringLiteral("Unknown failure"); }

// Shows a failure the way the program-wide handler does.
void ReportFailure(const QString& message);

// A write past the file-size limit (ulimit -f) fails with EFBIG and is
// reported like any other write failure, instead of the system ending the
// program with SIGXFSZ half-way through an export.  Called once at start.
void KeepRunningAtFileSizeLimit();

// Wraps a slot body so that a failure is reported right where it happens,
// with the same texts as the program-wide handler.  Slots connected to
// widget signals (buttons, menu commands) use it: a failure then never has
// to unwind through Qt's own widget code, which does not clean up after
// exceptions.  The application's handler in notify stays the net for
// everything else.
template <typename Body>
auto Guarded(Body body) {
  return [body = std::move(body)]() mutable {
    try {
      body();
    } catch (const InvalidNumericValue& e) {
      // A typed value the box refuses: a warning naming the box, as the
      // calculations' own refusals are.
      RestoreNormalCursor();
      ShowWarning(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
      ReportFailure(QString::fromUtf8(e.what()));
    } catch (...) {
      ReportFailure(UnknownFailureText());
    }
  };
}

}  // namespace gb::widgets
