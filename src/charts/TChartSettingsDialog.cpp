#include "TChartSettingsDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLogValueAxis>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QXYSeries>

#include "ChartTextWriters.h"
#include "TChartView.h"
#include "widgets/ControlHelpers.h"
#include "widgets/Reporter.h"
#include "magnetics/Numeric.h"

namespace gb::charts {

namespace {

bool AxisRange(QAbstractAxis* axis, double& minimum, double& maximum) {
  if (auto* value = qobject_cast<QValueAxis*>(axis)) {
    minimum = value->min();
    maximum = value->max();
    return true;
  }
  if (auto* log = qobject_cast<QLogValueAxis*>(axis)) {
    minimum = log->min();
    maximum = log->max();
    return true;
  }
  return false;
}

QIcon ColourIcon(const QColor& colour) {
  QPixmap pixmap(32, 16);
  pixmap.fill(colour);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, 31, 15);
  return QIcon(pixmap);
}

}  // namespace

TChartSettingsDialog::TChartSettingsDialog(TChartView* chart, QWidget* parent) : QDialog(parent), chart_(chart) {
  setWindowTitle(QStringLiteral("Chart settings"));
  setModal(true);
  setObjectName(QStringLiteral("dlgChartSettings"));
  gb::widgets::FollowParentFont(this);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("pgcChartSettings"));
  tabs_->addTab(MakeChartPage(), QStringLiteral("Chart"));
  tabs_->addTab(MakeCurvePage(), QStringLiteral("Series"));
  tabs_->setCurrentIndex(0);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TChartSettingsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TChartSettingsDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
  resize(520, 460);
}

QWidget* TChartSettingsDialog::MakeChartPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  chartTitle_ = new QLineEdit(chart_->Title(), page);
  chartTitle_->setObjectName(QStringLiteral("edtTitle"));
  form->addRow(QStringLiteral("Title:"), chartTitle_);
  layout->addLayout(form);
  layout->addWidget(MakeAxisBox(QStringLiteral("Bottom axis"), QStringLiteral("Bottom"), bottom_, chart_->BottomAxis(),
                                chart_->BottomTitle(), chart_->BottomLogarithmic(), !chart_->BottomFixed()));
  layout->addWidget(MakeAxisBox(QStringLiteral("Left axis"), QStringLiteral("Left"), left_, chart_->LeftAxis(),
                                chart_->LeftTitle(), chart_->LeftLogarithmic(), !chart_->LeftFixed()));
  layout->addStretch();
  return page;
}

QWidget* TChartSettingsDialog::MakeAxisBox(const QString& caption, const QString& name, Axis& axis,
                                           QAbstractAxis* chartAxis, const QString& title, bool logarithmic,
                                           bool automatic) {
  auto* box = new QGroupBox(caption);
  auto* form = new QFormLayout(box);
  axis.title = new QLineEdit(title, box);
  axis.title->setObjectName(QStringLiteral("edt%1Title").arg(name));
  double minimum = 0, maximum = 0;
  if (AxisRange(chartAxis, minimum, maximum)) {
    axis.shownMinimum = ChartNumber(minimum);
    axis.shownMaximum = ChartNumber(maximum);
  }
  axis.minimum = new QLineEdit(axis.shownMinimum, box);
  axis.minimum->setObjectName(QStringLiteral("edt%1Min").arg(name));
  axis.maximum = new QLineEdit(axis.shownMaximum, box);
  axis.maximum->setObjectName(QStringLiteral("edt%1Max").arg(name));
  axis.automatic = new QCheckBox(QStringLiteral("Automatic scaling (fit the curves)"), box);
  axis.automatic->setObjectName(QStringLiteral("cb%1Automatic").arg(name));
  axis.logarithmic = new QCheckBox(QStringLiteral("Logarithmic"), box);
  axis.logarithmic->setObjectName(QStringLiteral("cb%1Logarithmic").arg(name));
  axis.logarithmic->setChecked(logarithmic);
  connect(axis.automatic, &QCheckBox::toggled, this, [&axis](bool on) {
    axis.minimum->setEnabled(!on);
    axis.maximum->setEnabled(!on);
  });
  // The dialog opens on the axis as it is: fitted to the curves or fixed.
  axis.automatic->setChecked(automatic);
  axis.minimum->setEnabled(!automatic);
  axis.maximum->setEnabled(!automatic);
  form->addRow(QStringLiteral("Title:"), axis.title);
  form->addRow(QStringLiteral("Minimum:"), axis.minimum);
  form->addRow(QStringLiteral("Maximum:"), axis.maximum);
  form->addRow(QString(), axis.automatic);
  form->addRow(QString(), axis.logarithmic);
  return box;
}

QWidget* TChartSettingsDialog::MakeCurvePage() {
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel(QStringLiteral("Visible")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Title")), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Colour")), 0, 2);
  const auto series = chart_->Curves();
  curves_.resize(series.size());
  for (std::size_t i = 0; i < series.size(); ++i) {
    Curve& c = curves_[i];
    const int row = static_cast<int>(i) + 1;
    c.colour = series[i]->color();
    c.visible = new QCheckBox(page);
    c.visible->setObjectName(QStringLiteral("cbCurveVisible%1").arg(i));
    c.visible->setChecked(series[i]->isVisible());
    c.title = new QLineEdit(series[i]->name(), page);
    c.title->setObjectName(QStringLiteral("edtCurveTitle%1").arg(i));
    c.colourButton = new QPushButton(page);
    c.colourButton->setObjectName(QStringLiteral("btnCurveColour%1").arg(i));
    c.colourButton->setIcon(ColourIcon(c.colour));
    c.colourButton->setIconSize(QSize(32, 16));
    c.colourButton->setToolTip(QStringLiteral("Choose the curve colour"));
    connect(c.colourButton, &QPushButton::clicked, this, [this, i] { ChooseColour(static_cast<int>(i)); });
    grid->addWidget(c.visible, row, 0, Qt::AlignCenter);
    grid->addWidget(c.title, row, 1);
    grid->addWidget(c.colourButton, row, 2);
  }
  if (series.empty()) grid->addWidget(new QLabel(QStringLiteral("The chart has no curves.")), 1, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(static_cast<int>(series.size()) + 2, 1);
  area->setWidget(page);
  return area;
}

QColor TChartSettingsDialog::PickedColour(int curve) const {
  if (curve < 0 || curve >= static_cast<int>(curves_.size())) return {};
  return curves_[static_cast<std::size_t>(curve)].colour;
}

void TChartSettingsDialog::SetPickedColour(int curve, const QColor& colour) {
  if (curve < 0 || curve >= static_cast<int>(curves_.size()) || !colour.isValid()) return;
  Curve& c = curves_[static_cast<std::size_t>(curve)];
  c.colour = colour;
  c.colourButton->setIcon(ColourIcon(colour));
}

void TChartSettingsDialog::ChooseColour(int curve) {
  const QColor colour = QColorDialog::getColor(PickedColour(curve), this, QStringLiteral("Curve colour"));
  if (colour.isValid()) SetPickedColour(curve, colour);
}

bool TChartSettingsDialog::ReadRange(const Axis& axis, double& minimum, double& maximum) {
  auto fail = [this](QLineEdit* field, const QString& text) {
    tabs_->setCurrentIndex(0);
    gb::widgets::ShowWarning(text, this);
    field->setFocus();
    field->selectAll();
    return false;
  };
  if (!gb::magnetics::TryParseNumber(axis.minimum->text().toStdString(), minimum))
    return fail(axis.minimum, QStringLiteral("The axis minimum is not a number."));
  if (!gb::magnetics::TryParseNumber(axis.maximum->text().toStdString(), maximum))
    return fail(axis.maximum, QStringLiteral("The axis maximum is not a number."));
  if (!(minimum < maximum)) return fail(axis.maximum, QStringLiteral("The axis maximum must be above its minimum."));
  if (axis.logarithmic->isChecked() && !(minimum > 0))
    return fail(axis.minimum, QStringLiteral("A logarithmic axis needs a minimum above 0."));
  return true;
}

bool TChartSettingsDialog::Apply() {
  // Check every entry before anything changes.
  // An axis without automatic scaling keeps the range in its fields (typed
  // or as shown when the box was unchecked).
  const bool fixBottom = !bottom_.automatic->isChecked();
  const bool fixLeft = !left_.automatic->isChecked();
  double bottomMin = 0, bottomMax = 0, leftMin = 0, leftMax = 0;
  if (fixBottom && !ReadRange(bottom_, bottomMin, bottomMax)) return false;
  if (fixLeft && !ReadRange(left_, leftMin, leftMax)) return false;

  chart_->SetTitle(chartTitle_->text());
  chart_->SetBottomAxis(bottom_.title->text(), bottom_.logarithmic->isChecked());
  chart_->SetLeftAxis(left_.title->text(), left_.logarithmic->isChecked());

  const auto series = chart_->Curves();
  for (std::size_t i = 0; i < series.size() && i < curves_.size(); ++i) {
    series[i]->setName(curves_[i].title->text());
    series[i]->setColor(curves_[i].colour);
    series[i]->setVisible(curves_[i].visible->isChecked());
  }

  if (bottom_.automatic->isChecked()) chart_->SetBottomAutomatic();
  if (left_.automatic->isChecked()) chart_->SetLeftAutomatic();
  chart_->Rescale();  // curves shown or hidden
  if (fixBottom) chart_->SetBottomRange(bottomMin, bottomMax);
  if (fixLeft) chart_->SetLeftRange(leftMin, leftMax);
  return true;
}

void TChartSettingsDialog::accept() {
  if (Apply()) QDialog::accept();
}

}  // namespace gb::charts
