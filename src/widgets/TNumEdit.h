// A one-line box for a number.  It holds its value as a double and shows it
// with the locale's thousands separators and a fixed number of decimals (or
// as many as the value has).  Typed text is read the way every input is read
// (dVal rules: "2,5" and "2.5" both mean 2.5); text that is no number, or a
// number outside the box's range, is refused by Value() with a clear message
// instead of silently counting as 0.
#pragma once

#include <QLineEdit>
#include <optional>
#include <stdexcept>

namespace gb::widgets {

// "Invalid numeric value ..." — shown to the user as it stands.
class InvalidNumericValue : public std::runtime_error {
 public:
  explicit InvalidNumericValue(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class TNumEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TNumEdit(QWidget* parent = nullptr);

  // The value; typed text is read first.  Throws InvalidNumericValue (and
  // focuses the box) when the text is not a number or is out of range.
  double Value();
  // The value without throwing: nullopt for text that is not a usable number
  // and for an emptied box.
  std::optional<double> TryValue() const;
  void SetValue(double value);
  // Empties the box: a result that no longer belongs to the inputs shows
  // nothing (not 0, and not its old value when the box loses the focus).
  void Clear();
  bool IsEmpty() const { return empty_ && !isModified(); }

  // Decimals shown: -1 = as many as the value has (up to 15 significant digits).
  void SetDecimals(int decimals);
  int Decimals() const { return decimals_; }
  void SetRange(double minimum, double maximum);
  void SetThousandSeparator(bool on);
  // A read-only result box.
  void SetReadOnlyResult(bool on);

  // The text shown for a value.
  QString Format(double value) const;
  // The label the error messages name the box by (e.g. "s [mm]").
  void SetCaption(const QString& caption) { caption_ = caption; }

 signals:
  void ValueChanged(double value);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::optional<double> Parse(const QString& text) const;
  // The text for the value held: empty for an emptied box.
  QString Shown() const;
  void Commit();

  double value_ = 0;
  bool empty_ = false;  // emptied by Clear() until the next value
  int decimals_ = -1;
  double minimum_ = -1e300;
  double maximum_ = 1e300;
  bool thousands_ = true;
  QString caption_;
};

}  // namespace gb::widgets
