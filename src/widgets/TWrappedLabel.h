// A word-wrapped label that remembers its height for the last few widths.
//
// A layout asks a word-wrapped label for its height at a width again and
// again while a window opens (at every pass, for every width it tries), and
// QLabel lays its text out anew each time. The answer depends only on the
// width, the text, the font and the margins; the label keeps the last few
// and lays the text out only for a width it has not been asked about since
// one of those changed.
#pragma once

#include <QLabel>
#include <array>

namespace gb::widgets {

class TWrappedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TWrappedLabel(const QString& text, QWidget* parent = nullptr);
  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Known {
    int width = -1;
    int height = 0;
  };
  mutable std::array<Known, 4> known_;
  mutable int next_ = 0;
  mutable QString knownText_;
  void Forget() const;
};

}  // namespace gb::widgets
