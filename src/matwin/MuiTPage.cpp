#include "MuiTPage.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "MatPageSupport.h"
#include "TMaterialPropertiesForm.h"
#include "calc/InputRange.h"
#include "calc/MaterialCurves.h"
#include "charts/TChartView.h"
#include "data/TDm.h"
#include "magnetics/Numeric.h"
#include "widgets/BusyCursor.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/ScrollPanel.h"
#include "widgets/TNumEdit.h"

namespace gb::matwin {

TMuiTPage::TMuiTPage(TMaterialPropertiesForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsuiT"));
  auto* layout = new QHBoxLayout(this);
  chart_ = new gb::charts::TChartView(this);
  chart_->setObjectName(QStringLiteral("UiTChart"));
  chart_->SetTitle(QStringLiteral("Initial permeability"));
  chart_->SetBottomAxis(QStringLiteral("T [°C]"));
  chart_->SetLeftAxis(QStringLiteral("µi [-]"));
  layout->addWidget(chart_, 1);

  acUiTCalc_ = new QAction(QStringLiteral("Calculate"), this);
  acUiTCalc_->setObjectName(QStringLiteral("acUiTCalc"));
  acUiTCalc_->setProperty("category", QStringLiteral("Calculate"));

  auto* panel = new QVBoxLayout();
  auto* reader = new QGroupBox(QStringLiteral("Data point reader"), this);
  reader->setObjectName(QStringLiteral("gbUiTReader"));
  auto* readerForm = new QFormLayout(reader);
  neuiT_ = ReaderEdit(reader, QStringLiteral("neuiT"), 1, false, QStringLiteral("T [°C]"));
  // The common temperature range; the reader refuses one outside the grade's
  // µi table naming the table's temperatures.
  neuiT_->SetRange(gb::calc::kMinTemperatureC, gb::calc::kMaxTemperatureC);
  neuiui_ = ReaderEdit(reader, QStringLiteral("neuiui"), 2, true, QStringLiteral("µi [-]"));
  readerForm->addRow(QStringLiteral("T [°C]"), neuiT_);
  readerForm->addRow(QStringLiteral("µi [-]"), neuiui_);
  readerForm->addRow(CalculateButton(reader, acUiTCalc_, QStringLiteral("btnUiTCalc")));
  panel->addWidget(reader);
  panel->addStretch();
  layout->addWidget(gb::widgets::ScrollPanel(panel, this));

  connect(acUiTCalc_, &QAction::triggered, this, gb::widgets::Guarded([this] { acUiTCalcExecute(); }));
  connect(chart_, &gb::charts::TChartView::MouseMovedOverData, this, &TMuiTPage::ShowReading);
}

void TMuiTPage::AddMuiTCurve() {
  const QString name = form_.MaterialName();
  const int key = form_.MaterialKey();
  if (name.isEmpty() || key < 0 || HasCurveTag(chart_, key)) return;
  const gb::calc::TCurve curve = gb::calc::MuiTCurve(form_.Dm(), name, key);  // throws before any curve exists
  // The left axis starts at 0; its maximum follows the curves.
  chart_->SetLeftAutomatic();
  DrawCurve(chart_, gb::charts::kLineWithPoints, curve);
  chart_->SetLeftMinimum(0);
}

void TMuiTPage::tsuiTShow() {
  if (form_.MaterialKey() < 0) return;
  gb::charts::DeleteSeriesFromChart(chart_);
  AddMuiTCurve();
}

void TMuiTPage::acUiTCalcExecute() {
  gb::widgets::BusyCursor busy;
  const QString name = form_.MaterialName();
  if (name.isEmpty()) return;
  const gb::calc::TMuiTReading r = gb::calc::MuiTReading(form_.Dm(), name, neuiT_->Value());
  if (r.warnings.empty())
    neuiui_->SetValue(r.mui);
  else
    neuiui_->Clear();  // no µi of 0 beside a temperature outside the table
  for (const auto& w : r.warnings) gb::widgets::ShowWarning(w.text, this);
}

void TMuiTPage::ShowReading(const QPointF& value) {
  neuiT_->SetValue(gb::magnetics::RoundHalfEven(value.x(), 1));
  neuiui_->SetValue(gb::magnetics::RoundHalfEven(value.y(), 2));
}

}  // namespace gb::matwin
