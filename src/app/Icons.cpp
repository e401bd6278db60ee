#include "Icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QStyle>
#include <QStyleOption>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

namespace gb::app {

namespace {

const QColor kInk(0x2b, 0x3a, 0x55);
const QColor kCopper(0xc8, 0x73, 0x2b);
const QColor kFerrite(0x5a, 0x5f, 0x69);
const QColor kBlue(0x1f, 0x6f, 0xd1);
const QColor kRed(0xd0, 0x2b, 0x2b);
const QColor kGreen(0x2e, 0x9a, 0x3c);
const QColor kPaper(0xfb, 0xfb, 0xf7);

// The pictures painted ahead (PaintIconsAhead), taken by the icons shown.
struct AheadPicture {
  IconKind kind;
  int side;
  QImage image;
};
std::mutex aheadMutex;
std::vector<AheadPicture> aheadPictures;  // guarded by aheadMutex

// A picture the warm-up thread is handing over just then is painted again
// by the caller: the warm-up runs at the lowest priority, and the main
// thread must never wait for it.
QImage PictureAhead(IconKind kind, int side) {
  const std::unique_lock lock(aheadMutex, std::try_to_lock);
  if (!lock.owns_lock()) return {};
  for (const AheadPicture& picture : aheadPictures)
    if (picture.kind == kind && picture.side == side) return picture.image;
  return {};
}

// The picture of an icon at `side` pixels, in a 24 x 24 drawing scaled.
QImage PaintPicture(const std::function<void(QPainter&)>& draw, int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(side / 24.0, side / 24.0);
  draw(painter);
  return image;
}

// An icon drawn in a 24 x 24 coordinate system, painted at the size it is
// shown at when it is first shown (a tool bar at start-up paints 24 pixels,
// not every size an icon may have), for each mode (disabled: the style's
// greyed form).
class TPaintedIconEngine final : public QIconEngine {
 public:
  TPaintedIconEngine(std::function<void(QPainter&)> draw, IconKind kind) : draw_(std::move(draw)), kind_(kind) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap shown = pixmap(rect.size() * ratio, mode, state);
    shown.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, shown);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    const int side = std::max(1, std::min(size.width(), size.height()));
    for (const Painted& p : painted_)
      if (p.side == side && p.mode == mode) return p.pixmap;
    QImage picture = PictureAhead(kind_, side);
    if (picture.isNull()) picture = PaintPicture(draw_, side);
    QPixmap pixmap = QPixmap::fromImage(std::move(picture));
    if (mode != QIcon::Normal) {
      QStyleOption option;
      option.palette = QApplication::palette();
      const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
      if (!styled.isNull()) pixmap = styled;
    }
    painted_.push_back({side, mode, pixmap});
    return pixmap;
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    return {side, side};
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(24, 24), QSize(48, 48)}; }
  QIconEngine* clone() const override { return new TPaintedIconEngine(draw_, kind_); }
  QString key() const override { return QStringLiteral("gaussbench-painted"); }

 private:
  struct Painted {
    int side;
    QIcon::Mode mode;
    QPixmap pixmap;
  };
  std::function<void(QPainter&)> draw_;
  IconKind kind_;
  std::vector<Painted> painted_;
};

void ChartFrame(QPainter& p) {
  p.setPen(QPen(kPaper.darker(115), 1));
  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(2.5, 3.5, 19, 17), 1.5, 1.5);
  p.setPen(QPen(kInk, 1.4));
  p.drawLine(QPointF(5, 6), QPointF(5, 18));
  p.drawLine(QPointF(5, 18), QPointF(19.5, 18));
}

void Sheet(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1.1));
  p.setBrush(kPaper);
  p.drawRect(r);
  p.setPen(QPen(kInk.lighter(170), 1));
  for (double y = r.top() + 3; y < r.bottom() - 1.5; y += 2.5)
    p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void Material(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.drawLine(QPointF(2, 12), QPointF(22, 12));
  p.drawLine(QPointF(12, 2), QPointF(12, 22));
  QPainterPath loop;
  loop.moveTo(3, 19);
  loop.cubicTo(8, 18, 9, 5, 21, 5);
  loop.cubicTo(16, 6, 15, 19, 3, 19);
  p.setPen(QPen(kBlue, 2.0));
  p.setBrush(QColor(kBlue.red(), kBlue.green(), kBlue.blue(), 40));
  p.drawPath(loop);
}

// The design adviser: a chart of design points with the Pareto front
// through the lower left ones.
void Adviser(QPainter& p) {
  const QColor ink(0x2b, 0x3a, 0x55), paper(0xfb, 0xfb, 0xf7), blue(0x1f, 0x6f, 0xd1), red(0xd0, 0x2b, 0x2b);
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
}

void Core(QPainter& p) {
  p.setPen(QPen(kFerrite.darker(140), 1));
  p.setBrush(kFerrite);
  QPainterPath e;
  e.addRect(3, 3, 18, 4);
  e.addRect(3, 7, 4, 14);
  e.addRect(10, 7, 4, 14);
  e.addRect(17, 7, 4, 14);
  p.drawPath(e.simplified());
  p.setPen(QPen(kCopper.darker(130), 0.8));
  p.setBrush(kCopper);
  p.drawRoundedRect(QRectF(7.5, 9, 9, 10), 1.5, 1.5);
  p.setPen(QPen(kCopper.darker(160), 0.8));
  for (double y = 10.5; y < 19; y += 2) p.drawLine(QPointF(8, y), QPointF(16, y));
}

void Print(QPainter& p) {
  Sheet(p, QRectF(6.5, 2.5, 11, 9));
  p.setPen(QPen(kInk, 1.1));
  p.setBrush(QColor(0xc9, 0xd1, 0xdc));
  p.drawRoundedRect(QRectF(2.5, 9.5, 19, 9), 2, 2);
  p.setBrush(kPaper);
  p.drawRect(QRectF(6.5, 15.5, 11, 6));
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(18.5, 12.5), 1, 1);
}

void Curve(QPainter& p, const QColor& color) {
  QPainterPath path;
  path.moveTo(6, 16);
  path.cubicTo(10, 15, 11, 7, 19, 7);
  p.setPen(QPen(color, 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

void ClearChart(QPainter& p) {
  ChartFrame(p);
  Curve(p, kBlue);
  p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(11, 9), QPointF(20, 19));
  p.drawLine(QPointF(20, 9), QPointF(11, 19));
}

void CopyChart(QPainter& p) {
  Sheet(p, QRectF(3.5, 2.5, 11, 14));
  Sheet(p, QRectF(9.5, 7.5, 11, 14));
  p.setPen(QPen(kBlue, 1.5));
  p.drawLine(QPointF(11.5, 19), QPointF(14.5, 14));
  p.drawLine(QPointF(14.5, 14), QPointF(18.5, 16));
}

void ChartSettings(QPainter& p) {
  ChartFrame(p);
  Curve(p, kBlue);
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(0xf0, 0xb4, 0x2a));
  p.drawRoundedRect(QRectF(13, 12.5, 3, 7), 1, 1);
  p.drawRoundedRect(QRectF(17.5, 10.5, 3, 7), 1, 1);
}

void Export(QPainter& p) {
  p.setPen(QPen(kInk, 1.1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(2.5, 3.5, 14, 17));
  p.setPen(QPen(kGreen.darker(120), 1));
  for (double y = 7.5; y < 20; y += 4) p.drawLine(QPointF(2.5, y), QPointF(16.5, y));
  p.drawLine(QPointF(8, 3.5), QPointF(8, 20.5));
  QPainterPath arrow;
  arrow.moveTo(12, 11);
  arrow.lineTo(17, 11);
  arrow.lineTo(17, 8);
  arrow.lineTo(22.5, 13.5);
  arrow.lineTo(17, 19);
  arrow.lineTo(17, 16);
  arrow.lineTo(12, 16);
  arrow.closeSubpath();
  p.setPen(QPen(kGreen.darker(140), 0.8));
  p.setBrush(kGreen);
  p.drawPath(arrow);
}

void Exit(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(QColor(0xb8, 0x8a, 0x5a));
  p.drawRect(QRectF(4.5, 3.5, 10, 17));
  p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(11, 12), QPointF(21, 12));
  p.drawLine(QPointF(17.5, 8.5), QPointF(21, 12));
  p.drawLine(QPointF(17.5, 15.5), QPointF(21, 12));
}

// A double chevron pointing right; turned for the one pointing down.
void More(QPainter& p, bool down) {
  if (down) {
    p.translate(24, 0);
    p.rotate(90);
  }
  p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  for (const double x : {6.0, 12.5}) {
    const QPointF chevron[] = {{x, 6.5}, {x + 5.5, 12}, {x, 17.5}};
    p.drawPolyline(chevron, 3);
  }
}

void Options(QPainter& p) {
  p.setPen(QPen(kInk, 1.1));
  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2, 2);
  QFont font(QStringLiteral("Serif"));
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(kBlue);
  p.drawText(QRectF(2.5, 4.5, 19, 15), Qt::AlignCenter, QStringLiteral("Aa"));
}

void Badge(QPainter& p, const QColor& color, const QString& letter) {
  p.setPen(QPen(color.darker(130), 1));
  p.setBrush(color);
  p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
  QFont font;
  font.setPixelSize(14);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(2.5, 2.5, 19, 19), Qt::AlignCenter, letter);
}

void Document(QPainter& p) {
  Sheet(p, QRectF(5.5, 2.5, 13, 19));
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawRect(QRectF(5.5, 2.5, 13, 3));
}

void Web(QPainter& p) {
  p.setPen(QPen(kBlue, 1.3));
  p.setBrush(QColor(0xe3, 0xee, 0xfb));
  p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(8, 2.5, 8, 19));
  p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
  p.drawLine(QPointF(4.5, 7.5), QPointF(19.5, 7.5));
  p.drawLine(QPointF(4.5, 16.5), QPointF(19.5, 16.5));
}

void Licence(QPainter& p) {
  Sheet(p, QRectF(4.5, 2.5, 15, 19));
  p.setPen(QPen(kRed.darker(120), 0.8));
  p.setBrush(kRed);
  p.drawEllipse(QPointF(15, 17), 3, 3);
}

}  // namespace

void PaintLogo(QPainter& p, const QRectF& bounds) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const double side = qMin(bounds.width(), bounds.height());
  p.translate(bounds.center());
  p.scale(side / 100.0, side / 100.0);
  // The ferrite ring, shaded.
  QRadialGradient shade(QPointF(-12, -14), 60);
  shade.setColorAt(0, QColor(0x8b, 0x91, 0x9c));
  shade.setColorAt(1, QColor(0x3b, 0x3f, 0x48));
  QPainterPath ring;
  ring.addEllipse(QPointF(0, 0), 44, 44);
  ring.addEllipse(QPointF(0, 0), 22, 22);
  p.setPen(QPen(QColor(0x25, 0x28, 0x2e), 1.5));
  p.setBrush(shade);
  p.drawPath(ring);
  // The winding: copper turns across the ring, all the way round.
  QPen turn(kCopper, 3.6, Qt::SolidLine, Qt::RoundCap);
  for (int i = 0; i < 20; ++i) {
    const double a = qDegreesToRadians(i * 18.0);
    const QPointF inner(19 * std::cos(a), 19 * std::sin(a));
    const QPointF outer(47 * std::cos(a), 47 * std::sin(a));
    p.setPen(QPen(kCopper.darker(150), 5.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(inner, outer);
    p.setPen(turn);
    p.drawLine(inner, outer);
  }
  p.restore();
}

namespace {

std::function<void(QPainter&)> Drawing(IconKind kind) {
  switch (kind) {
    case IconKind::Material:
      return Material;
    case IconKind::Core:
      return Core;
    case IconKind::Adviser:
      return Adviser;
    case IconKind::Print:
      return Print;
    case IconKind::ClearChart:
      return ClearChart;
    case IconKind::CopyChart:
      return CopyChart;
    case IconKind::ChartSettings:
      return ChartSettings;
    case IconKind::Export:
      return Export;
    case IconKind::Exit:
      return Exit;
    case IconKind::Options:
      return Options;
    case IconKind::Help:
      return [](QPainter& p) { Badge(p, kBlue, QStringLiteral("?")); };
    case IconKind::Document:
      return Document;
    case IconKind::Web:
      return Web;
    case IconKind::Licence:
      return Licence;
    case IconKind::About:
      return [](QPainter& p) { Badge(p, kGreen, QStringLiteral("i")); };
    case IconKind::Program:
      return [](QPainter& p) { PaintLogo(p, QRectF(0, 0, 24, 24)); };
    case IconKind::MoreRight:
      return [](QPainter& p) { More(p, false); };
    case IconKind::MoreDown:
      return [](QPainter& p) { More(p, true); };
  }
  return {};
}

}  // namespace

QIcon MakeIcon(IconKind kind) { return QIcon(new TPaintedIconEngine(Drawing(kind), kind)); }

void PaintIconsAhead(const std::vector<std::pair<IconKind, int>>& icons) {
  for (const auto& [kind, side] : icons) {
    if (kind == IconKind::Help || kind == IconKind::About) continue;
    if (!PictureAhead(kind, side).isNull()) continue;
    QImage image = PaintPicture(Drawing(kind), side);
    const std::lock_guard lock(aheadMutex);
    aheadPictures.push_back({kind, side, std::move(image)});
  }
}

}  // namespace gb::app
