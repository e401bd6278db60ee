// A spin box for a count (turns): it shows what is typed, and a typed value
// that is no whole number inside its range ("2.5", "0", "200000") is refused
// with a message naming the box and its range when the entry ends (Enter or
// leaving the box); the box then shows its last valid value again.  A plain
// QSpinBox drops the characters it does not take ("2.5" becomes 25) or falls
// back to its last value without a word.
#pragma once

#include <QSpinBox>

namespace gb::widgets {

class TWholeNumberBox : public QSpinBox {
  Q_OBJECT

 public:
  explicit TWholeNumberBox(QWidget* parent = nullptr);

  // The label the message names the box by (e.g. "N [-]").
  void SetCaption(const QString& caption) { caption_ = caption; }
  // "N [-] must be a whole number from 1 to 100000!"
  QString RangeText() const;

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // A typed text that is not a valid value: the last valid value is shown
  // again and the refusal is said.  False when the text was valid.
  bool RefuseTyped();

  QString caption_;
};

}  // namespace gb::widgets
