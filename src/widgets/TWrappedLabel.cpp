#include "TWrappedLabel.h"

#include <QEvent>

namespace gb::widgets {

TWrappedLabel::TWrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

int TWrappedLabel::heightForWidth(int width) const {
  // setText is not virtual: a new text is noticed here.
  if (text() != knownText_) {
    Forget();
    knownText_ = text();
  }
  for (const Known& k : known_)
    if (k.width == width) return k.height;
  const int height = QLabel::heightForWidth(width);
  known_[next_] = {width, height};
  next_ = (next_ + 1) % static_cast<int>(known_.size());
  return height;
}

void TWrappedLabel::changeEvent(QEvent* event) {
  // A new font, style or contents margins change the heights.
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
      Forget();
      break;
    default:
      break;
  }
  QLabel::changeEvent(event);
}

void TWrappedLabel::Forget() const {
  known_.fill({});
  next_ = 0;
}

}  // namespace gb::widgets
