// The pages of a tab widget, each made when it is first shown or first asked
// for: a window opens with the page it shows instead of building all of them.
// Each tab holds a holder widget; the page is made into it.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QTabWidget;
class QWidget;

namespace gb::widgets {

class TLazyTabPages : public QObject {
 public:
  // Makes the page into the holder (its parent) and returns it.
  using Make = std::function<QWidget*(QWidget* holder)>;
  // Runs once a page has been made and placed, with its index.
  using Made = std::function<void(int index, QWidget* page)>;

  explicit TLazyTabPages(QTabWidget* tabs);

  // A new tab at the end; returns its index.
  int Add(const QString& caption, Make make);
  void SetOnMade(Made made) { made_ = std::move(made); }

  // The page, made now if it was not yet.
  QWidget* Page(int index);
  bool IsMade(int index) const;
  // Makes the first page not made yet; false when every page is made.
  bool MakeNext();
  int Count() const { return static_cast<int>(pages_.size()); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QWidget* holder = nullptr;
    Make make;
    QWidget* page = nullptr;
    QWidget* lastControl = nullptr;  // the page's last control in keyboard order
  };
  void PlaceInKeyboardOrder(int index);
  QTabWidget* tabs_;
  std::vector<Entry> pages_;
  Made made_;
};

}  // namespace gb::widgets
