// A layout that places its items in a row and wraps onto the next row when
// the width runs out, like words in a paragraph: a band of selection
// controls then fits a narrow window or a large font without being cut off.
#pragma once

#include <QLayout>
#include <QList>

namespace gb::widgets {

class TFlowLayout : public QLayout {
 public:
  explicit TFlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 8, int verticalSpacing = 4);
  ~TFlowLayout() override;
  TFlowLayout(const TFlowLayout&) = delete;
  TFlowLayout& operator=(const TFlowLayout&) = delete;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;
  // Forgets the sizes worked out before (an item changed, shown, hidden).
  void invalidate() override;

 private:
  // Lays the visible items out in `rect`; moves them only when `apply`.
  // Returns the height used.
  int Arrange(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> items_;
  int hSpacing_;
  int vSpacing_;
  // Worked out once per layout change: a window asks for them many times
  // while it is built and shown (each asks every item again).
  mutable QSize sizeHint_, minimumSize_;
  mutable int heightForWidthOf_ = -1, heightForWidth_ = 0;
};

}  // namespace gb::widgets
