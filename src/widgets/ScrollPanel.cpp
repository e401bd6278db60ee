#include "ScrollPanel.h"

#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace gb::widgets {

namespace {

// Keeps the scroll area exactly as wide as its content plus the vertical
// scroll bar, also after a font change re-sizes the content.
class PanelWidthKeeper : public QObject {
 public:
  PanelWidthKeeper(QScrollArea* area, QWidget* content) : QObject(area), area_(area), content_(content) {
    content_->installEventFilter(this);
    Update();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == content_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange ||
                                event->type() == QEvent::Show))
      Update();
    return false;
  }

 private:
  void Update() {
    const int bar = area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
    const int width = content_->minimumSizeHint().width();
    const int wanted = std::max(width, content_->sizeHint().width());
    area_->setFixedWidth(wanted + bar + 2 * area_->frameWidth() + 2);
  }

  QScrollArea* area_;
  QWidget* content_;
};

QScrollArea* MakeArea(QLayout* content, QWidget* parent, QWidget** inner) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  auto* widget = new QWidget(area);
  widget->setObjectName(QStringLiteral("scrollContent"));
  widget->setLayout(content);
  area->setWidget(widget);
  *inner = widget;
  return area;
}

}  // namespace

QScrollArea* ScrollPanel(QLayout* content, QWidget* parent) {
  QWidget* inner = nullptr;
  QScrollArea* area = MakeArea(content, parent, &inner);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  new PanelWidthKeeper(area, inner);
  return area;
}

QScrollArea* ScrollPage(QLayout* content, QWidget* parent) {
  QWidget* inner = nullptr;
  QScrollArea* area = MakeArea(content, parent, &inner);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return area;
}

}  // namespace gb::widgets
