#include "TWholeNumberBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "widgets/Reporter.h"

namespace gb::widgets {

namespace {
// Characters a typed number may hold (a fraction or an exponent included):
// they are shown as typed, and the value is judged when the entry ends.
bool NumberCharacters(const QString& text) {
  for (const QChar c : text)
    if (!c.isDigit() && !QStringLiteral(" .,+-eE").contains(c)) return false;
  return true;
}
// Digits only: a thousands separator is not taken either ("2,5" is no 25).
bool Digits(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  for (const QChar c : t)
    if (!c.isDigit()) return false;
  return true;
}
}  // namespace

TWholeNumberBox::TWholeNumberBox(QWidget* parent) : QSpinBox(parent) {
  // The value changes when the entry ends (or by a step), not on every key:
  // typing 25 is not first a 2.
  setKeyboardTracking(false);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QString TWholeNumberBox::RangeText() const {
  return QStringLiteral("%1 must be a whole number from %2 to %3!")
      .arg(caption_.isEmpty() ? QStringLiteral("The value") : caption_)
      .arg(minimum())
      .arg(maximum());
}

QValidator::State TWholeNumberBox::validate(QString& input, int& pos) const {
  if (!NumberCharacters(input)) return QValidator::Invalid;
  if (Digits(input) && QSpinBox::validate(input, pos) == QValidator::Acceptable) return QValidator::Acceptable;
  return QValidator::Intermediate;
}

bool TWholeNumberBox::RefuseTyped() {
  QString text = lineEdit()->text();
  int pos = 0;
  if (validate(text, pos) == QValidator::Acceptable) return false;
  // Back to the value in use, then the message once the event is over (a
  // message box inside a focus change would take the focus itself).
  lineEdit()->setText(textFromValue(value()));
  QPointer<TWholeNumberBox> self(this);
  const QString message = RangeText();
  QTimer::singleShot(0, this, [self, message] {
    if (!self) return;
    ShowWarning(message, self);
    self->setFocus();
    self->selectAll();
  });
  return true;
}

void TWholeNumberBox::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && RefuseTyped()) {
    event->accept();
    return;
  }
  QSpinBox::keyPressEvent(event);
}

void TWholeNumberBox::focusOutEvent(QFocusEvent* event) {
  RefuseTyped();
  QSpinBox::focusOutEvent(event);
}

}  // namespace gb::widgets
