// Pages made when first shown: only the page a window shows is made, a page
// asked for is made at once and only once, and a page made after its window
// takes its place in the keyboard order (after its tab, not at the end of
// the window).
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "widgets/TLazyTabPages.h"

namespace {

using gb::widgets::TLazyTabPages;

struct Window {
  QWidget top;
  QTabWidget* tabs = nullptr;
  TLazyTabPages* pages = nullptr;
  QList<int> made;  // the indexes, in the order the pages were made

  Window() {
    auto* layout = new QVBoxLayout(&top);
    auto* before = new QLineEdit(&top);
    before->setObjectName(QStringLiteral("before"));
    layout->addWidget(before);
    tabs = new QTabWidget(&top);
    layout->addWidget(tabs);
    pages = new TLazyTabPages(tabs);
    for (int i = 0; i < 3; ++i)
      pages->Add(QStringLiteral("Page %1").arg(i), [i](QWidget* holder) {
        auto* page = new QWidget(holder);
        auto* rows = new QVBoxLayout(page);
        for (const char* name : {"a", "b"}) {
          auto* edit = new QLineEdit(page);
          edit->setObjectName(QStringLiteral("p%1%2").arg(i).arg(QLatin1String(name)));
          rows->addWidget(edit);
        }
        return page;
      });
    pages->SetOnMade([this](int index, QWidget*) { made << index; });
    auto* after = new QLineEdit(&top);  // made after the tabs, as the window's last control
    after->setObjectName(QStringLiteral("after"));
    layout->addWidget(after);
  }

  // The line edits in keyboard order, from "before".
  QStringList Order() const {
    QStringList order;
    const QWidget* start = top.findChild<QWidget*>(QStringLiteral("before"));
    const QWidget* w = start;
    do {
      if (qobject_cast<const QLineEdit*>(w)) order << w->objectName();
      w = w->nextInFocusChain();
    } while (w != start);
    return order;
  }
};

TEST(LazyTabPages, OnlyTheShownPageIsMadeAndAPageAskedForOnce) {
  Window window;
  EXPECT_TRUE(window.made.isEmpty()) << "nothing is made before the window is shown";
  window.tabs->setCurrentIndex(1);
  window.top.show();
  QApplication::processEvents();
  EXPECT_EQ(window.made, QList<int>{1});
  EXPECT_FALSE(window.pages->IsMade(0));
  EXPECT_TRUE(window.pages->Page(1)->isVisible());

  QWidget* two = window.pages->Page(2);  // asked for while hidden: made, not shown
  EXPECT_EQ(window.made, (QList<int>{1, 2}));
  EXPECT_FALSE(two->isVisible());
  window.tabs->setCurrentIndex(2);
  EXPECT_TRUE(two->isVisible());
  EXPECT_EQ(window.pages->Page(2), two);
  window.tabs->setCurrentIndex(0);
  EXPECT_EQ(window.made, (QList<int>{1, 2, 0}));
  EXPECT_THROW(window.pages->Page(3), std::out_of_range);
}

TEST(LazyTabPages, APageMadeLaterKeepsItsPlaceInTheKeyboardOrder) {
  Window window;
  window.top.show();
  QApplication::processEvents();
  window.tabs->setCurrentIndex(2);
  window.pages->Page(1);
  EXPECT_EQ(window.Order(), (QStringList{"before", "p0a", "p0b", "p1a", "p1b", "p2a", "p2b", "after"}));
}

}  // namespace
