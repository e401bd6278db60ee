// The adviser's icon, painted at run time like the program's others: a chart
// of design points with the Pareto front through the lower left ones.
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "TAdviserForm.h"

namespace gb::advwin {

QIcon TAdviserForm::Icon() {
  const QColor ink(0x2b, 0x3a, 0x55), paper(0xfb, 0xfb, 0xf7), blue(0x1f, 0x6f, 0xd1), red(0xd0, 0x2b, 0x2b);
  QIcon icon;
  for (const int size : {24, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(paper.darker(115), 1));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 1.5, 1.5);
    p.setPen(QPen(ink, 1.4));
    p.drawLine(QPointF(5, 5), QPointF(5, 19));
    p.drawLine(QPointF(5, 19), QPointF(20, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    for (const QPointF& c : {QPointF(11, 9), QPointF(14, 12), QPointF(17, 8), QPointF(12, 14), QPointF(18, 13)})
      p.drawEllipse(c, 1.3, 1.3);
    QPainterPath front;
    front.moveTo(7, 7);
    front.lineTo(9, 13);
    front.lineTo(13, 16);
    front.lineTo(19, 17);
    p.setPen(QPen(red, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(front);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    for (const QPointF& c : {QPointF(7, 7), QPointF(9, 13), QPointF(13, 16), QPointF(19, 17)}) p.drawEllipse(c, 1.5, 1.5);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace gb::advwin
