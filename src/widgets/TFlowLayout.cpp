#include "TFlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace gb::widgets {

TFlowLayout::TFlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), hSpacing_(horizontalSpacing), vSpacing_(verticalSpacing) {}

TFlowLayout::~TFlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TFlowLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  sizeHint_ = minimumSize_ = QSize();
  heightForWidthOf_ = -1;
}

QLayoutItem* TFlowLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  sizeHint_ = minimumSize_ = QSize();
  heightForWidthOf_ = -1;
  return items_.takeAt(index);
}

int TFlowLayout::heightForWidth(int width) const {
  if (width != heightForWidthOf_) {
    heightForWidth_ = Arrange(QRect(0, 0, width, 0), false);
    heightForWidthOf_ = width;
  }
  return heightForWidth_;
}

void TFlowLayout::invalidate() {
  sizeHint_ = minimumSize_ = QSize();
  heightForWidthOf_ = -1;
  QLayout::invalidate();
}

QSize TFlowLayout::minimumSize() const {
  if (minimumSize_.isValid()) return minimumSize_;
  // As narrow as the widest single item: everything else wraps.
  QSize size;
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  minimumSize_ = size + QSize(m.left() + m.right(), m.top() + m.bottom());
  return minimumSize_;
}

QSize TFlowLayout::sizeHint() const {
  if (sizeHint_.isValid()) return sizeHint_;
  // One row.
  int width = 0, height = 0, visible = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
    ++visible;
  }
  const QMargins m = contentsMargins();
  sizeHint_ = QSize(width + std::max(0, visible - 1) * hSpacing_ + m.left() + m.right(), height + m.top() + m.bottom());
  return sizeHint_;
}

void TFlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int TFlowLayout::Arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  // Rows first, so that the items of a row can be centred on its height.
  struct Row {
    QList<QLayoutItem*> items;
    int height = 0;
  };
  QList<Row> rows(1);
  int x = area.x();
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    const int width = std::min(hint.width(), std::max(item->minimumSize().width(), area.width()));
    if (!rows.back().items.isEmpty() && x + width > area.right() + 1) {
      rows.append(Row());
      x = area.x();
    }
    rows.back().items << item;
    rows.back().height = std::max(rows.back().height, item->hasHeightForWidth() ? item->heightForWidth(width)
                                                                                : hint.height());
    x += width + hSpacing_;
  }
  int y = area.y();
  for (const Row& row : rows) {
    if (row.items.isEmpty()) continue;
    x = area.x();
    for (QLayoutItem* item : row.items) {
      const QSize hint = item->sizeHint();
      const int width = std::min(hint.width(), std::max(item->minimumSize().width(), area.width()));
      const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : hint.height();
      if (apply) item->setGeometry(QRect(x, y + (row.height - height) / 2, width, height));
      x += width + hSpacing_;
    }
    y += row.height + vSpacing_;
  }
  const QMargins m = contentsMargins();
  return y - vSpacing_ - rect.y() + m.bottom();
}

}  // namespace gb::widgets
