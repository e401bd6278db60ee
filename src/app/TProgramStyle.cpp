#include "TProgramStyle.h"

#include "Icons.h"

namespace gb::app {

TProgramStyle::TProgramStyle(const QString& baseKey) : QProxyStyle(baseKey) {}

QIcon TProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  switch (icon) {
    case SP_ToolBarHorizontalExtensionButton:
      return MakeIcon(IconKind::MoreRight);
    case SP_ToolBarVerticalExtensionButton:
      return MakeIcon(IconKind::MoreDown);
    default:
      return QProxyStyle::standardIcon(icon, option, widget);
  }
}

}  // namespace gb::app
