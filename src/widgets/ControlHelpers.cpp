#include "ControlHelpers.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <cmath>

#include "Reporter.h"

namespace gb::widgets {

namespace {

void SetBackground(QWidget* control, const QColor& color) {
  QPalette palette = control->palette();
  palette.setColor(QPalette::Base, color);
  control->setPalette(palette);
}

}  // namespace

int IDFromCombo(const QComboBox* Combo) {
  if (Combo->currentIndex() < 0) return -1;
  return Combo->currentData().toInt();
}

bool PositionComboToStr(QComboBox* Combo, const QString& Str) {
  for (int i = 0; i < Combo->count(); ++i) {
    if (Combo->itemText(i).compare(Str, Qt::CaseInsensitive) == 0) {
      Combo->setCurrentIndex(i);
      return true;
    }
  }
  return false;
}

QColor DisabledControlColor() { return QApplication::palette().color(QPalette::Active, QPalette::ToolTipBase); }

QColor EnabledControlColor() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

QColor FailedControlColor() { return QColor(0xFF, 0x62, 0x62); }

namespace {
double Luminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& background, const QColor& preferred, double ratio) {
  if (ContrastRatio(background, preferred) >= ratio) return preferred;
  const QColor target = Luminance(background) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
  for (int step = 1; step <= 20; ++step) {
    const double t = step / 20.0;
    const QColor mixed = QColor::fromRgbF(static_cast<float>(preferred.redF() + (target.redF() - preferred.redF()) * t),
                                          static_cast<float>(preferred.greenF() + (target.greenF() - preferred.greenF()) * t),
                                          static_cast<float>(preferred.blueF() + (target.blueF() - preferred.blueF()) * t));
    if (ContrastRatio(background, mixed) >= ratio) return mixed;
  }
  return target;
}

void DisableControl(QWidget* Control) {
  Control->setEnabled(false);
  SetBackground(Control, DisabledControlColor());
  // A disabled box still shows a value (a derived one): greyed, but readable.
  // The colour is aimed at 7:1: a thin stem of a small digit is drawn
  // antialiased, lighter than its colour (4.5:1 came out at 3.6:1 on screen).
  QPalette palette = Control->palette();
  palette.setColor(QPalette::Disabled, QPalette::Text,
                   ReadableOn(DisabledControlColor(), palette.color(QPalette::Disabled, QPalette::Text), 7.0));
  Control->setPalette(palette);
}

void EnableControl(QWidget* Control) {
  Control->setEnabled(true);
  SetBackground(Control, EnabledControlColor());
}

QColor ControlColor(const QWidget* Control) { return Control->palette().color(QPalette::Active, QPalette::Base); }

void BindButton(QAbstractButton* button, QAction* action) {
  QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
  QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
  button->setEnabled(action->isEnabled());
}

void SetGroupBoxHeaderCaptions(QWidget* Owner, const QGroupBox* Heading) {
  const QList<QWidget*> controls = Owner->findChildren<QWidget*>();
  constexpr unsigned familyBits = QFont::FamilyResolved | QFont::FamiliesResolved;
  const auto keepOwn = [](QWidget* control) {
    QFont own = control->font();
    own.setResolveMask(QFont::AllPropertiesResolved & ~familyBits);
    control->setFont(own);
  };
  const auto isHeading = [](const QWidget* control) {
    const auto* box = qobject_cast<const QGroupBox*>(control);
    return box && box->property("tag").toInt() == 0;
  };
  if (!Heading) {
    for (QWidget* control : controls) keepOwn(control);
  } else {
    // A part made later: it takes the window's font as it is now.  Only
    // what sits directly in a heading keeps its own (the rest inside takes
    // it from there), so that the heading's weight and size stay its own.
    for (QWidget* control : controls)
      if (isHeading(control))
        for (QObject* child : control->children())
          if (auto* inside = qobject_cast<QWidget*>(child); inside && !inside->isWindow()) keepOwn(inside);
  }
  for (QWidget* control : controls) {
    if (!isHeading(control)) continue;
    QFont heading = control->font();
    if (Heading) {
      heading.setPointSize(Heading->font().pointSize());
      heading.setBold(Heading->font().bold());
    } else {
      heading.setPointSize(10);
      heading.setBold(true);
    }
    heading.setResolveMask(heading.resolveMask() & ~familyBits);
    control->setFont(heading);
  }
}

bool CheckDataInControl(QWidget* Control) {
  QString text;
  if (auto* edit = qobject_cast<QLineEdit*>(Control)) {
    text = edit->text();
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(Control)) {
    text = spin->text();
  } else if (auto* combo = qobject_cast<QComboBox*>(Control); combo && combo->isEditable()) {
    text = combo->currentText();
  } else {
    return true;
  }
  SetBackground(Control, EnabledControlColor());
  if (!text.isEmpty()) return true;
  ShowWarning(QStringLiteral("This field must be filled!"), Control->window());
  SetBackground(Control, FailedControlColor());
  Control->setFocus();
  return false;
}

void FollowParentFont(QWidget* dialog) {
  QWidget* parent = dialog->parentWidget();
  if (!parent) return;
  dialog->setAttribute(Qt::WA_WindowPropagation);
  dialog->setFont(parent->font());
  dialog->setPalette(parent->palette());
}

void SettleLayouts() {
  for (int level = 0; level < 12; ++level) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // Each widget shown asks to be painted in an event of its own; handled
  // now, its area joins the one painting pending instead of a second one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

}  // namespace gb::widgets
