#include "HysteresisPage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "MatPageSupport.h"
#include "TMaterialPropertiesForm.h"
#include "calc/MaterialCurves.h"
#include "charts/TChartView.h"
#include "magnetics/Numeric.h"
#include "widgets/BusyCursor.h"
#include "widgets/Guarded.h"
#include "widgets/ScrollPanel.h"
#include "widgets/TNumEdit.h"

namespace gb::matwin {

THysteresisPage::THysteresisPage(TMaterialPropertiesForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsHysteresis"));
  auto* layout = new QHBoxLayout(this);
  chart_ = new gb::charts::TChartView(this);
  chart_->setObjectName(QStringLiteral("HysteresisChart"));
  chart_->SetTitle(QStringLiteral("Hysteresis"));
  chart_->SetBottomAxis(QStringLiteral("H [A/m]"));
  chart_->SetLeftAxis(QStringLiteral("B [mT]"));
  layout->addWidget(chart_, 1);

  auto* panel = new QVBoxLayout();
  auto* zoomIn = new QPushButton(QStringLiteral("Zoom in"), this);
  zoomIn->setObjectName(QStringLiteral("btnZoomIn"));
  auto* zoomOut = new QPushButton(QStringLiteral("Zoom out"), this);
  zoomOut->setObjectName(QStringLiteral("btnZoomOut"));
  panel->addWidget(zoomIn);
  panel->addWidget(zoomOut);
  auto* reader = new QGroupBox(QStringLiteral("Data point reader"), this);
  reader->setObjectName(QStringLiteral("gbReader"));
  auto* readerForm = new QFormLayout(reader);
  neHystB_ = ReaderEdit(reader, QStringLiteral("neHystB"), 2, true, QStringLiteral("B [mT]"));
  neHystH_ = ReaderEdit(reader, QStringLiteral("neHystH"), 2, true, QStringLiteral("H [A/m]"));
  readerForm->addRow(QStringLiteral("B [mT]"), neHystB_);
  readerForm->addRow(QStringLiteral("H [A/m]"), neHystH_);
  panel->addWidget(reader);
  panel->addStretch();
  layout->addWidget(gb::widgets::ScrollPanel(panel, this));

  connect(zoomIn, &QPushButton::clicked, this, gb::widgets::Guarded([this] { btnZoomInClick(); }));
  connect(zoomOut, &QPushButton::clicked, this, gb::widgets::Guarded([this] { btnZoomOutClick(); }));
  connect(chart_, &gb::charts::TChartView::MouseMovedOverData, this, &THysteresisPage::ShowReading);
}

void THysteresisPage::AddHysteresisCurve() {
  const int key = form_.MaterialKey();
  const QString name = form_.MaterialName();
  if (key < 0 || name.isEmpty()) return;
  const bool t100 = form_.T100();
  const int tag = gb::calc::HysteresisCurveTag(key, t100);
  if (HasCurveTag(chart_, tag)) return;
  // The curve goes on the chart first: a material without this loop keeps an
  // empty curve, so a second attempt says nothing more.
  QXYSeries* series = gb::charts::AddNewSeries(chart_, gb::charts::kLoopLine,
                                               name + QLatin1Char('_') + gb::calc::TemperatureTag(t100), tag);
  const gb::calc::TCurve curve = gb::calc::HysteresisCurve(form_.Dm(), name, key, t100);
  chart_->AddPoints(series, curve.points);
}

void THysteresisPage::tsHysteresisShow() {
  if (form_.MaterialKey() >= 0) AddHysteresisCurve();
}

void THysteresisPage::btnZoomInClick() {
  gb::widgets::BusyCursor busy;
  chart_->ZoomByPercent(100 + kZoomStep);
}

void THysteresisPage::btnZoomOutClick() {
  gb::widgets::BusyCursor busy;
  chart_->ZoomByPercent(100 - kZoomStep * 1.3);
}

void THysteresisPage::ShowReading(const QPointF& value) {
  neHystH_->SetValue(gb::magnetics::RoundHalfEven(value.x(), 2));
  neHystB_->SetValue(gb::magnetics::RoundHalfEven(value.y(), 2));
}

}  // namespace gb::matwin
