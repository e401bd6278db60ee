#include "ComplexPage.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "MatPageSupport.h"
#include "TMaterialPropertiesForm.h"
#include "calc/ComplexPermeability.h"
#include "charts/TChartView.h"
#include "data/TDm.h"
#include "magnetics/Numeric.h"
#include "widgets/BusyCursor.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/ScrollPanel.h"
#include "widgets/TNumEdit.h"

namespace gb::matwin {

TComplexPage::TComplexPage(TMaterialPropertiesForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsCmplPerm"));
  auto* layout = new QHBoxLayout(this);
  chart_ = new gb::charts::TChartView(this);
  chart_->setObjectName(QStringLiteral("CmplChart"));
  chart_->SetTitle(QStringLiteral("Complex permeability"));
  chart_->SetBottomAxis(QStringLiteral("f [kHz]"), true);
  chart_->SetLeftAxis(QStringLiteral("µ' [-]"), true);
  layout->addWidget(chart_, 1);

  acCalcComplexPerm_ = new QAction(QStringLiteral("Calculate"), this);
  acCalcComplexPerm_->setObjectName(QStringLiteral("acCalcComplexPerm"));
  acCalcComplexPerm_->setProperty("category", QStringLiteral("Calculate"));

  auto* panel = new QVBoxLayout();
  auto* reader = new QGroupBox(QStringLiteral("Data point reader"), this);
  reader->setObjectName(QStringLiteral("gbCmplReader"));
  auto* readerForm = new QFormLayout(reader);
  neuiFreq_ = ReaderEdit(reader, QStringLiteral("neuiFreq"), 0, false, QStringLiteral("f [kHz]"));
  // The reader refuses a frequency outside 1 Hz … 100 MHz, and one outside
  // the material's table, naming the box and the table's frequencies; the box
  // itself refuses only a text that is no number.
  lbluiRes_ = new QLabel(gb::calc::ComplexParamCaption(0), reader);
  lbluiRes_->setObjectName(QStringLiteral("lbluiRes"));
  neuiRes_ = ReaderEdit(reader, QStringLiteral("neuiRes"), 2, true, QStringLiteral("result"));
  readerForm->addRow(QStringLiteral("f [kHz]"), neuiFreq_);
  lbluiRes_->setBuddy(neuiRes_);
  readerForm->addRow(lbluiRes_, neuiRes_);
  readerForm->addRow(CalculateButton(reader, acCalcComplexPerm_, QStringLiteral("btnCalcComplexPerm")));
  panel->addWidget(reader);
  panel->addStretch();
  layout->addWidget(gb::widgets::ScrollPanel(panel, this));

  connect(acCalcComplexPerm_, &QAction::triggered, this, gb::widgets::Guarded([this] { acCalcComplexPermExecute(); }));
  connect(chart_, &gb::charts::TChartView::MouseMovedOverData, this, &TComplexPage::ShowReading);
  // The value belongs to the frequency it was read at.
  connect(neuiFreq_, &QLineEdit::textEdited, this, [this] { ClearReading(); });
}

QString TComplexPage::ReadingKey() const {
  return QString::number(form_.MaterialKey()) + QLatin1Char('/') + QString::number(form_.ParamIndex());
}

void TComplexPage::ClearReading() {
  neuiRes_->Clear();
  readingFor_.clear();
}

void TComplexPage::ComplexPermeabilityCurve(bool DrawCurve) {
  const QString name = form_.MaterialName();
  if (name.isEmpty()) return;
  const double mui = gb::magnetics::dVal(form_.Dm().GetMaterialData(name, QStringLiteral("mui")).toStdString());
  if (mui == 0) return;
  const int index = form_.ParamIndex();
  // A value read for another material or parameter does not stay beside the new curve.
  if (!readingFor_.isEmpty() && readingFor_ != ReadingKey()) ClearReading();
  QXYSeries* series = nullptr;
  if (DrawCurve)
    series = gb::charts::AddNewSeries(chart_, gb::charts::kLineWithPoints,
                                      name + gb::calc::ComplexTitleSuffix(index), form_.MaterialKey());
  const std::vector<gb::calc::TComplexRow> rows = gb::calc::ComplexRows(form_.Dm(), name);
  if (DrawCurve) {
    const gb::calc::TComplexCurve c = gb::calc::ComplexCurve(rows, name, form_.MaterialKey(), index, mui);
    chart_->AddPoints(series, c.curve.points);
    const gb::calc::TAxisBounds bounds = gb::calc::ComplexAxisBounds(c, chart_->LeftMinimum(), chart_->LeftMaximum());
    if (bounds.maximum) chart_->SetLeftMaximum(*bounds.maximum);
    if (bounds.minimum) chart_->SetLeftMinimum(*bounds.minimum);
    return;
  }
  ClearReading();  // read anew: no value of another frequency stays
  const double ft = neuiFreq_->Value();
  if (const auto refused = gb::calc::ComplexReadingRefusal(rows, ft, name)) {
    gb::widgets::ShowWarning(refused->text, this);
    neuiFreq_->setFocus();
    neuiFreq_->selectAll();
    return;
  }
  if (const auto v = gb::calc::ComplexReading(rows, index, mui, ft)) {
    neuiRes_->SetValue(gb::magnetics::RoundHalfEven(*v, 2));
    readingFor_ = ReadingKey();
  }
}

void TComplexPage::ResetChart() {
  gb::charts::DeleteSeriesFromChart(chart_);
  chart_->SetLeftMaximum(chart_->LeftMinimum() + 1);
}

void TComplexPage::rgParamClick() {
  const QString caption = gb::calc::ComplexParamCaption(form_.ParamIndex());
  chart_->SetLeftAxis(caption, true);
  lbluiRes_->setText(caption);
  ComplexPermeabilityCurve(true);
}

void TComplexPage::acCalcComplexPermExecute() {
  gb::widgets::BusyCursor busy;
  ComplexPermeabilityCurve(false);
}

void TComplexPage::ShowReading(const QPointF& value) {
  neuiFreq_->SetValue(gb::magnetics::RoundHalfEven(value.x(), 3));
  neuiRes_->SetValue(gb::magnetics::RoundHalfEven(value.y(), 3));
  readingFor_ = ReadingKey();
}

}  // namespace gb::matwin
