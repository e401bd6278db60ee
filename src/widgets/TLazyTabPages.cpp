#include "TLazyTabPages.h"

#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <stdexcept>
#include <vector>

namespace gb::widgets {

TLazyTabPages::TLazyTabPages(QTabWidget* tabs) : QObject(tabs), tabs_(tabs) {}

int TLazyTabPages::Add(const QString& caption, Make make) {
  auto* holder = new QWidget(tabs_);
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  holder->installEventFilter(this);
  pages_.push_back({holder, std::move(make), nullptr});
  return tabs_->addTab(holder, caption);
}

bool TLazyTabPages::IsMade(int index) const {
  return index >= 0 && index < Count() && pages_[static_cast<size_t>(index)].page;
}

QWidget* TLazyTabPages::Page(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("no such page");
  Entry& entry = pages_[static_cast<size_t>(index)];
  if (entry.page) return entry.page;
  entry.page = entry.make(entry.holder);
  entry.holder->removeEventFilter(this);
  entry.holder->layout()->addWidget(entry.page);
  // Keyboard order: a widget made into a window that is already placed goes
  // to the end of the main window's chain; the page's controls belong after
  // its own tab.
  std::vector<QWidget*> chain{entry.page};
  for (QWidget* w = entry.page->nextInFocusChain(); entry.page->isAncestorOf(w); w = w->nextInFocusChain())
    chain.push_back(w);
  QWidget* before = entry.holder;
  for (QWidget* w : chain) {
    QWidget::setTabOrder(before, w);
    before = w;
  }
  if (entry.holder->isVisible()) entry.page->show();
  if (made_) made_(index, entry.page);
  return entry.page;
}

bool TLazyTabPages::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show)
    for (int i = 0; i < Count(); ++i)
      if (pages_[static_cast<size_t>(i)].holder == watched) {
        Page(i);
        break;
      }
  return QObject::eventFilter(watched, event);
}

}  // namespace gb::widgets
