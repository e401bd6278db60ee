/*
 * Builds the about dialog: a painted panel of fixed width on the left and, beside it, the product
 * name, a selectable version line, a note on the material data, a read-only credits box, the
 * contact details and an OK button. The panel repaints itself from scratch on each paint event: a
 * vertical gradient, the logo, the name and, when the panel is tall enough, three pairs of tanh
 * curves. The version line is set at construction and set again each time the dialog becomes the
 * active window.
 */
#include "TAboutBox.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "Icons.h"
#include "VersionInfo.h"

namespace gb::app {

using namespace gb::widgets;  // the shared widgets and helpers the shell is built from

namespace {

// The left-hand panel: the logo at the top, below it a family of
// magnetisation curves as decoration.
class TLogoPanel : public QWidget {
 public:
  // The width of 140 sets every position in paintEvent: the logo square is width − 40 = 100
  // pixels, drawn at (20, 20).
  explicit TLogoPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlLogo"));
    setFixedWidth(140);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(0x1d, 0x2b, 0x45));
    back.setColorAt(1, QColor(0x2f, 0x4f, 0x7a));
    p.fillRect(rect(), back);
    PaintLogo(p, QRectF(20, 20, width() - 40, width() - 40));

    QFont font = p.font();
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0xf2, 0xf4, 0xf8));
    // The name sits in a 24-pixel band centred on y = width = 140, just below the logo's bottom
    // edge at 120.
    p.drawText(QRectF(0, width() - 12, width(), 24), Qt::AlignCenter, QStringLiteral("Gaussbench"));

    // B(H) curves of softer and harder materials.
    const QRectF plot(14, width() + 30, width() - 28, height() - width() - 50);
    // The plot starts at y = 170 and ends 20 pixels above the bottom, so its height is height() −
    // 190. Below 40, that is a panel under 230 pixels high, no curves are drawn.
    if (plot.height() < 40) return;
    // The axes pass through the plot's centre and are drawn in translucent white under the curves.
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawLine(QPointF(plot.left(), plot.center().y()), QPointF(plot.right(), plot.center().y()));
    p.drawLine(QPointF(plot.center().x(), plot.top()), QPointF(plot.center().x(), plot.bottom()));
    const QColor colours[] = {QColor(0x7f, 0xb8, 0xff), QColor(0xf0, 0xa6, 0x4a), QColor(0x9f, 0xe0, 0x8f)};
    for (int k = 0; k < 3; ++k) {
      // The two branches of a hysteresis loop, coercive field growing with k.
      const double steep = 2.5 + 2.0 * k;
      const double coercive = 0.08 * (k + 1);
      // Each k draws two branches. With shift = −coercive the curve crosses zero at x = +coercive,
      // and with +coercive at −coercive. For example, k = 0 gives ±0.08 and a steepness of 2.5,
      // and k = 2 gives ±0.24 and 6.5.
      for (const double shift : {-coercive, coercive}) {
        QPainterPath path;
        for (int i = 0; i <= 60; ++i) {
          // There are 61 points from x = −1 to x = 1 in steps of 1/30, mapped across the plot's
          // full width.
          const double x = -1.0 + i / 30.0;
          const double y = std::tanh(steep * (x + shift));
          // tanh stays within ±1, and the factor 0.85 keeps each curve inside the plot's top and
          // bottom.
          const QPointF point(plot.center().x() + x * plot.width() / 2, plot.center().y() - 0.85 * y * plot.height() / 2);
          if (i == 0)
            path.moveTo(point);
          else
            path.lineTo(point);
        }
        p.setPen(QPen(colours[k], 1.6));
        p.drawPath(path);
      }
    }
  }
};

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), TTamiqForm(this) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  // A tool window whose title bar has only the close button; CustomizeWindowHint stops the
  // platform from adding its default buttons.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* panel = new TLogoPanel(this);

  auto* lblProductName = new QLabel(QStringLiteral("Gaussbench"), this);
  lblProductName->setObjectName(QStringLiteral("lblProductName"));
  QFont titleFont = lblProductName->font();
  titleFont.setPointSize(18);
  titleFont.setBold(true);
  lblProductName->setFont(titleFont);

  // Kept as a member because UpdateVersionLabel sets its text again after construction.
  lblVersion_ = new QLabel(this);
  lblVersion_->setObjectName(QStringLiteral("lblVersion"));
  lblVersion_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* lblDataNote = new QLabel(
      QStringLiteral("The material data shipped with this program are representative model data for design "
                     "exploration, not a supplier's data sheet."),
      this);
  lblDataNote->setObjectName(QStringLiteral("lblDataNote"));
  lblDataNote->setWordWrap(true);

  auto* mmoCredits = new QPlainTextEdit(this);
  mmoCredits->setObjectName(QStringLiteral("mmoCredits"));
  mmoCredits->setReadOnly(true);
  mmoCredits->setPlainText(QStringLiteral(
      "Design of the calculations:\n    the Gaussbench authors\n\n"
      "Programming:\n    the Gaussbench authors\n\n"
      "Gaussbench is built with Qt."));

  auto* edtEmail = new QLineEdit(ContactEmail(), this);
  edtEmail->setObjectName(QStringLiteral("edtEmail"));
  edtEmail->setReadOnly(true);
  auto* lblTel = new QLabel(ContactPhone(), this);
  lblTel->setObjectName(QStringLiteral("lblTel"));
  lblTel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* contact = new QFormLayout;
  contact->addRow(QStringLiteral("Email:"), edtEmail);
  contact->addRow(QStringLiteral("Tel.:"), lblTel);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* text = new QVBoxLayout;
  text->setContentsMargins(12, 12, 12, 12);
  text->addWidget(lblProductName);
  text->addWidget(lblVersion_);
  text->addSpacing(6);
  text->addWidget(lblDataNote);
  text->addSpacing(6);
  // Stretch 1: the credits box takes any height the other rows leave.
  text->addWidget(mmoCredits, 1);
  text->addLayout(contact);
  text->addWidget(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  // Only the text column stretches; the panel keeps its fixed 140 pixels.
  layout->addLayout(text, 1);

  UpdateVersionLabel();
  resize(427, 306);
  FinishCreate();
}

// VersionLabelText formats whatever ProgramVersionText returns; this runs at construction and on
// each activation.
void TAboutBox::UpdateVersionLabel() { lblVersion_->setText(VersionLabelText(ProgramVersionText())); }

void TAboutBox::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The check runs after the base handler, and only for a change that leaves this box active, not
  // for one that takes activation away.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) UpdateVersionLabel();
}

}  // namespace gb::app
