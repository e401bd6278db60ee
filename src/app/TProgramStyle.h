// The program's style: the platform's own, with the few standard icons the
// main window shows at start painted by the program. The style's own icons
// are image files, and reading the first one loads every image-format plugin
// Qt has (SVG with its library, JPEG, GIF, ICO): some milliseconds of the
// start spent on a button that only shows when the menu or the tool bar does
// not fit. Every other icon, and everything else, comes from the base style.
#pragma once

#include <QProxyStyle>

namespace gb::app {

class TProgramStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // `baseKey`: the style the program would have had (QStyleFactory's key).
  explicit TProgramStyle(const QString& baseKey);

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace gb::app
