#include "AccessibleTree.h"

#include <QObject>

#if GB_QPA_ACCESSIBILITY
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#endif

namespace gb::test {

namespace {

void SwitchAccessibility([[maybe_unused]] bool on) {
#if GB_QPA_ACCESSIBILITY
  if (QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration())
    if (QPlatformAccessibility* accessibility = platform->accessibility()) accessibility->setActive(on);
#endif
}

// What a client asks of every object it passes.
void Visit(QAccessibleInterface* iface) {
  (void)iface->role();
  (void)iface->text(QAccessible::Name);
  (void)iface->state();
}

}  // namespace

AccessibilityOn::AccessibilityOn() { SwitchAccessibility(true); }
AccessibilityOn::~AccessibilityOn() { SwitchAccessibility(false); }

bool AccessibilityOn::Possible() {
#if GB_QPA_ACCESSIBILITY
  return true;
#else
  return false;
#endif
}

int CountAccessible(QAccessibleInterface* root) {
  int count = 0;
  FindAccessible(root, [&count](QAccessibleInterface*) {
    ++count;
    return false;
  });
  return count;
}

int CountAccessible(QObject* root) { return CountAccessible(QAccessible::queryAccessibleInterface(root)); }

QAccessibleInterface* FindAccessible(QAccessibleInterface* root,
                                     const std::function<bool(QAccessibleInterface*)>& match) {
  if (!root || !root->isValid()) return nullptr;
  Visit(root);
  if (match(root)) return root;
  const int children = root->childCount();
  for (int i = 0; i < children; ++i)
    if (QAccessibleInterface* found = FindAccessible(root->child(i), match)) return found;
  return nullptr;
}

}  // namespace gb::test
