#include "TLazyTabPages.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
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

bool TLazyTabPages::MakeNext() {
  for (int i = 0; i < Count(); ++i) {
    if (!IsMade(i)) {
      Page(i);
      return true;
    }
  }
  return false;
}

QWidget* TLazyTabPages::Page(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("no such page");
  Entry& entry = pages_[static_cast<size_t>(index)];
  if (entry.page) return entry.page;
  entry.page = entry.make(entry.holder);
  entry.holder->removeEventFilter(this);
  entry.holder->layout()->addWidget(entry.page);
  PlaceInKeyboardOrder(index);
  if (entry.holder->isVisible()) entry.page->show();
  if (made_) made_(index, entry.page);
  return entry.page;
}

void TLazyTabPages::PlaceInKeyboardOrder(int index) {
  // A widget made into a window that is already put together goes to the end
  // of the window's keyboard order: the page's controls are moved to follow
  // its tab bar (or the page before it that is made), a control with the
  // controls inside it (a spin box and its text field) as one.
  Entry& entry = pages_[static_cast<size_t>(index)];
  std::vector<QWidget*> heads;
  for (QWidget* w = entry.page->nextInFocusChain(); entry.page->isAncestorOf(w); w = w->nextInFocusChain()) {
    if (w->focusPolicy() == Qt::NoFocus) continue;
    if (std::any_of(heads.begin(), heads.end(), [w](const QWidget* head) { return head->isAncestorOf(w); }))
      continue;
    heads.push_back(w);
  }
  if (heads.empty()) return;
  QWidget* after = tabs_->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
  for (int i = index - 1; i >= 0; --i)
    if (QWidget* last = pages_[static_cast<size_t>(i)].lastControl) {
      after = last;
      break;
    }
  if (!after) return;
  for (QWidget* head : heads) {
    QWidget::setTabOrder(after, head);
    after = head;
  }
  entry.lastControl = heads.back();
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
