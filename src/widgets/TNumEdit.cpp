#include "TNumEdit.h"

#include <QFocusEvent>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "magnetics/Numeric.h"

namespace gb::widgets {

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setText(Format(value_));
  connect(this, &QLineEdit::editingFinished, this, &TNumEdit::Commit);
}

QString TNumEdit::Format(double value) const {
  const QLocale locale;
  QString text;
  // An input box shows at least the decimals of the value it holds: what it
  // shows is what a calculation uses (1.5 typed into a box of 0 decimals is
  // shown as 1.5, not 2).  Result boxes round to their decimals.
  int decimals = decimals_;
  if (decimals >= 0 && !isReadOnly()) {
    const QString plain = QString::fromStdString(gb::magnetics::FormatGeneral(value, 15, '.'));
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    if (!plain.contains(QLatin1Char('E')) && point >= 0)
      decimals = std::max(decimals, static_cast<int>(plain.size() - point - 1));
  }
  if (decimals >= 0) {
    text = locale.toString(gb::magnetics::RoundHalfEven(value, std::min(decimals, 15)), 'f', decimals);
  } else {
    // As many decimals as the value has, in the locale's form.
    const QString plain = QString::fromStdString(gb::magnetics::FormatGeneral(value, 15, '.'));
    if (plain.contains(QLatin1Char('E'))) return plain;
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(plain.size() - point - 1);
    text = locale.toString(value, 'f', decimals);
  }
  if (!thousands_) text.remove(locale.groupSeparator());
  return text;
}

std::optional<double> TNumEdit::Parse(const QString& raw) const {
  const QString text = raw.trimmed();
  double value = 0;
  if (gb::magnetics::TryParseNumber(text.toStdString(), value)) return value;
  // The box's own display form, with the locale's separators.
  bool ok = false;
  value = QLocale().toDouble(text, &ok);
  if (ok && std::isfinite(value)) return value;
  return std::nullopt;
}

std::optional<double> TNumEdit::TryValue() const {
  if (!isModified()) return empty_ ? std::nullopt : std::optional<double>(value_);
  const auto parsed = Parse(text());
  if (!parsed || *parsed < minimum_ || *parsed > maximum_) return std::nullopt;
  return parsed;
}

double TNumEdit::Value() {
  if (!isModified()) return value_;
  const QString typed = text().trimmed();
  const auto parsed = Parse(typed);
  const QString name = caption_.isEmpty() ? QString() : QStringLiteral(" in \"%1\"").arg(caption_);
  if (!parsed) {
    setFocus();
    selectAll();
    throw InvalidNumericValue(QStringLiteral("Invalid numeric value \"%1\"%2!").arg(typed, name));
  }
  if (*parsed < minimum_ || *parsed > maximum_) {
    setFocus();
    selectAll();
    // The range as the other refusals say it: "f [kHz] must be from 0.001 to 100000!"
    const auto plain = [](double v) { return QString::fromStdString(gb::magnetics::FormatGeneral(v, 15, '.')); };
    throw InvalidNumericValue(QStringLiteral("%1 must be from %2 to %3!")
                                  .arg(caption_.isEmpty() ? QStringLiteral("The value") : caption_, plain(minimum_),
                                       plain(maximum_)));
  }
  SetValue(*parsed);
  return value_;
}

void TNumEdit::SetValue(double value) {
  const bool changed = value != value_ || empty_;
  value_ = value;
  empty_ = false;
  setText(hasFocus() && !isReadOnly() ? QString::fromStdString(gb::magnetics::FormatGeneral(value)) : Format(value));
  setModified(false);
  if (changed) emit ValueChanged(value);
}

void TNumEdit::Clear() {
  value_ = 0;
  empty_ = true;
  setText(QString());
  setModified(false);
}

QString TNumEdit::Shown() const { return empty_ ? QString() : Format(value_); }

void TNumEdit::SetDecimals(int decimals) {
  decimals_ = decimals;
  if (!isModified()) setText(Shown());
}

void TNumEdit::SetRange(double minimum, double maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
}

void TNumEdit::SetThousandSeparator(bool on) {
  thousands_ = on;
  if (!isModified()) setText(Shown());
}

void TNumEdit::SetReadOnlyResult(bool on) {
  setReadOnly(on);
  setFocusPolicy(on ? Qt::ClickFocus : Qt::StrongFocus);
}

void TNumEdit::Commit() {
  if (!isModified()) return;
  if (const auto v = TryValue()) SetValue(*v);  // a bad text stays for Value() to refuse
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
  // While typing, the plain form without thousands separators.
  if (!isReadOnly() && !isModified() && !empty_) {
    setText(QString::fromStdString(gb::magnetics::FormatGeneral(value_)));
    setModified(false);
  }
  QLineEdit::focusInEvent(event);
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
  Commit();
  if (!isModified()) setText(Shown());
  QLineEdit::focusOutEvent(event);
}

}  // namespace gb::widgets
