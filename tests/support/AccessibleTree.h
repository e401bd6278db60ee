// A window's accessibility tree, walked the way an accessibility client
// (a screen reader, a UI test driver) walks it: every object, child by
// child, asking each for its role, name and state.
#pragma once

#include <QAccessible>
#include <functional>

class QObject;

namespace gb::test {

// Qt's accessibility switched on for the life of this object, as an
// assistive tool switches it on for the real program: widgets then report
// their changes and item views keep their items up to date.  The offscreen
// platform has no bridge that would do it (QAccessible::setActive only tells
// observers), so this goes through Qt's platform layer, when the build has
// its headers (Debian: qt6-base-private-dev).
class AccessibilityOn {
 public:
  AccessibilityOn();
  ~AccessibilityOn();
  AccessibilityOn(const AccessibilityOn&) = delete;
  AccessibilityOn& operator=(const AccessibilityOn&) = delete;

  // Whether this build can switch it on.
  static bool Possible();
};

// The objects of the tree below `root`, `root` included.
int CountAccessible(QAccessibleInterface* root);
int CountAccessible(QObject* root);

// Depth first, the first interface below `root` (included) that `match` accepts.
QAccessibleInterface* FindAccessible(QAccessibleInterface* root,
                                     const std::function<bool(QAccessibleInterface*)>& match);

}  // namespace gb::test
