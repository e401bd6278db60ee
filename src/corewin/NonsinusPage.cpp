#include "NonsinusPage.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

#include "TCoreForm.h"
#include "calc/CoreLoss.h"
#include "charts/TChartView.h"
#include "widgets/BusyCursor.h"
#include "widgets/ControlHelpers.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/ScrollPanel.h"
#include "widgets/TNumEdit.h"
#include "widgets/TWrappedLabel.h"

namespace gb::corewin {

namespace {

QComboBox* List(const char* name, const QStringList& items, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->addItems(items);
  combo->setCurrentIndex(0);
  return combo;
}

gb::widgets::TNumEdit* NonsinusResult(const char* name, int decimals, QWidget* parent) {
  auto* edit = new gb::widgets::TNumEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->SetReadOnlyResult(true);
  edit->SetDecimals(decimals);
  edit->Clear();
  QFont bold = edit->font();
  bold.setBold(true);
  edit->setFont(bold);
  edit->setMaximumWidth(120);
  return edit;
}

// A result: its (long) caption word-wrapped above the box.
void AddResult(QVBoxLayout* layout, const QString& caption, gb::widgets::TNumEdit* box) {
  auto* label = new gb::widgets::TWrappedLabel(caption, box->parentWidget());
  label->setBuddy(box);
  layout->addWidget(label);
  layout->addWidget(box);
}

void ShowNonsinusResult(gb::widgets::TNumEdit* box, const std::optional<double>& value) {
  if (value)
    box->SetValue(*value);
  else
    box->Clear();
}

}  // namespace

TNonsinusPage::TNonsinusPage(TCoreForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsNonsinus"));
  auto* layout = new QHBoxLayout(this);
  auto* panel = new QVBoxLayout();

  // Input data.
  auto* input = new QGroupBox(QStringLiteral("Input data"), this);
  input->setObjectName(QStringLiteral("gbSinInput"));
  auto* grid = new QGridLayout(input);
  cbSinConverter_ = new QComboBox(input);
  cbSinConverter_->setObjectName(QStringLiteral("cbSinConverter"));
  for (int id = 0; id < gb::calc::ConverterItems().size(); ++id)
    cbSinConverter_->addItem(gb::calc::ConverterItems()[id], id);
  cbSinConverter_->setCurrentIndex(0);
  cbSinFreq_ = List("cbSinFreq", gb::calc::SinFrequencies(), input);
  cbSinFluxDen_ = List("cbSinFluxDen", gb::calc::SinFluxDensities(), input);
  cbSinTemperature_ = List("cbSinTemperature", gb::calc::SinTemperatures(), input);
  neSinDelta_ = new gb::widgets::TNumEdit(input);
  neSinDelta_->setObjectName(QStringLiteral("neSinDelta"));
  neSinDelta_->SetDecimals(3);
  // The input check refuses a value outside the accepted range with the box's
  // label and the range; the box itself refuses only a text that is no number.
  neSinDelta_->SetRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  neSinDelta_->SetCaption(QStringLiteral("Duty-Cycle [δ]"));
  neSinDelta_->SetValue(0.5);
  neSinCicle_ = new gb::widgets::TNumEdit(input);
  neSinCicle_->setObjectName(QStringLiteral("neSinCicle"));
  neSinCicle_->SetDecimals(3);
  neSinCicle_->SetRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  neSinCicle_->SetCaption(QStringLiteral("Extin. cycle [x]"));
  neSinCicle_->SetValue(0.897);
  lblExtinCycle_ = new QLabel(QStringLiteral("Extin. cycle [x]"), input);
  lblExtinCycle_->setObjectName(QStringLiteral("lblExtinCycle"));
  lblExtinCycle_->setBuddy(neSinCicle_);
  const std::pair<QString, QWidget*> rows[] = {
      {QStringLiteral("Converter"), cbSinConverter_}, {QStringLiteral("f [kHz]"), cbSinFreq_},
      {QStringLiteral("B [mT]"), cbSinFluxDen_},      {QStringLiteral("T [°C]"), cbSinTemperature_},
      {QStringLiteral("Duty-Cycle [δ]"), neSinDelta_}};
  int row = 0;
  for (const auto& [caption, field] : rows) {
    auto* label = new QLabel(caption, input);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row++, 1);
  }
  grid->addWidget(lblExtinCycle_, row, 0);
  grid->addWidget(neSinCicle_, row, 1);
  panel->addWidget(input);

  auto* button = new QPushButton(QStringLiteral("Calculate"), this);
  button->setObjectName(QStringLiteral("btnSinusoidal"));
  button->setDefault(true);
  QAction* action = form_.Action(QStringLiteral("acSinusoidal"));
  gb::widgets::BindButton(button, action);
  connect(action, &QAction::triggered, this, gb::widgets::Guarded([this] { CalculateCoreLossDensity(); }));
  panel->addWidget(button);

  // Result.
  auto* result = new QGroupBox(QStringLiteral("Result"), this);
  result->setObjectName(QStringLiteral("gbSinResult"));
  auto* results = new QVBoxLayout(result);
  neSinEqFreq_ = NonsinusResult("neSinEqFreq", 2, result);
  neSinCoreLossConv_ = NonsinusResult("neSinCoreLossConv", 2, result);
  neSinCoreLoss_ = NonsinusResult("neSinCoreLoss", 1, result);
  neSinCorePv_ = NonsinusResult("neSinCorePv", 1, result);
  neSinCoreLossIgse_ = NonsinusResult("neSinCoreLossIgse", 1, result);
  AddResult(results, QStringLiteral("Ratio of equivalent sine freq. to operating freq.[r]"), neSinEqFreq_);
  AddResult(results,
            QStringLiteral("Ratio of core losses density of converter to losses with sinusoidal flux waveform"),
            neSinCoreLossConv_);
  AddResult(results, QStringLiteral("Core losses density of converter [kW/m3]"), neSinCoreLoss_);
  AddResult(results, QStringLiteral("Pv sine:"), neSinCorePv_);
  AddResult(results, QStringLiteral("Core losses density of converter, iGSE [kW/m3]"), neSinCoreLossIgse_);
  auto* igseNote = new gb::widgets::TWrappedLabel(QStringLiteral("iGSE: the grade's Steinmetz coefficients at f, B, T "
                                                                 "applied to the converter's own flux waveform."),
                                                  result);
  igseNote->setObjectName(QStringLiteral("lblIgseNote"));
  results->addWidget(igseNote);
  panel->addWidget(result);

  // Data point reader.
  auto* reader = new QGroupBox(QStringLiteral("Data point reader"), this);
  reader->setObjectName(QStringLiteral("grpSinDataPointReader"));
  auto* readerLayout = new QVBoxLayout(reader);
  lblSinPvX_ = new QLabel(reader);
  lblSinPvX_->setObjectName(QStringLiteral("lblSinPvX"));
  lblSinPvY_ = new QLabel(reader);
  lblSinPvY_->setObjectName(QStringLiteral("lblSinPvY"));
  readerLayout->addWidget(lblSinPvX_);
  readerLayout->addWidget(lblSinPvY_);
  panel->addWidget(reader);
  panel->addStretch();
  // Keep the word-wrapped captions to a sensible width.
  for (QGroupBox* box : {input, result, reader}) box->setMaximumWidth(270);
  layout->addWidget(gb::widgets::ScrollPanel(panel, this));

  // The two charts.
  pgSinus_ = new QTabWidget(this);
  pgSinus_->setObjectName(QStringLiteral("pgSinus"));
  auto* tsPower = new QWidget(pgSinus_);
  tsPower->setObjectName(QStringLiteral("tsPower"));
  auto* power = new QVBoxLayout(tsPower);
  auto* axis = new QGroupBox(QStringLiteral("x-axis"), tsPower);
  axis->setObjectName(QStringLiteral("rgSinParameter"));
  axis->setProperty("tag", 1);
  auto* axisRow = new QHBoxLayout(axis);
  rgSinParameter_ = new QButtonGroup(this);
  for (int i = 0; i < gb::calc::SinXAxisItems().size(); ++i) {
    auto* item = new QRadioButton(gb::calc::SinXAxisItems()[i], axis);
    item->setObjectName(QStringLiteral("rbSinParameter%1").arg(i));
    rgSinParameter_->addButton(item, i);
    axisRow->addWidget(item);
  }
  axisRow->addStretch();
  rgSinParameter_->button(0)->setChecked(true);
  axis->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  power->addWidget(axis);
  sinPvChart_ = new gb::charts::TChartView(tsPower);
  sinPvChart_->setObjectName(QStringLiteral("SinPvChart"));
  sinPvChart_->SetTitle(QStringLiteral("Core losses"));
  sinPvChart_->SetBottomAxis(gb::calc::SinXAxisItems()[0]);
  sinPvChart_->SetLeftAxis(QStringLiteral("Pv [kW/m3]"), true);
  sinPvChart_->setCursor(Qt::CrossCursor);
  power->addWidget(sinPvChart_, 1);
  pgSinus_->addTab(tsPower, QStringLiteral("Core losses"));

  auto* tsDutyCycle = new QWidget(pgSinus_);
  tsDutyCycle->setObjectName(QStringLiteral("tsDutyCycle"));
  auto* duty = new QVBoxLayout(tsDutyCycle);
  sinDutyCycleChart_ = new gb::charts::TChartView(tsDutyCycle);
  sinDutyCycleChart_->setObjectName(QStringLiteral("SinDutyCycleChart"));
  sinDutyCycleChart_->SetTitle(QStringLiteral("Duty cycle"));
  sinDutyCycleChart_->SetBottomAxis(QStringLiteral("Duty cycle"));
  sinDutyCycleChart_->SetLeftAxis(QStringLiteral("r^x-1"), true);
  sinDutyCycleChart_->setCursor(Qt::CrossCursor);
  duty->addWidget(sinDutyCycleChart_, 1);
  pgSinus_->addTab(tsDutyCycle, QStringLiteral("Duty cycle"));
  pgSinus_->setCurrentIndex(0);
  layout->addWidget(pgSinus_, 1);

  connect(cbSinConverter_, &QComboBox::currentIndexChanged, this,
          gb::widgets::Guarded([this] { cbSinConverterChange(); }));
  connect(rgSinParameter_, &QButtonGroup::idClicked, this,
          [this](int id) { gb::widgets::Guarded([this, id] { rgSinParameterClick(id); })(); });
  connect(pgSinus_, &QTabWidget::currentChanged, this, gb::widgets::Guarded([this] { pgSinusChange(); }));
  connect(sinPvChart_, &gb::charts::TChartView::MouseMovedOverData, this, &TNonsinusPage::SinPvChartMouseMove);
  connect(sinDutyCycleChart_, &gb::charts::TChartView::MouseMovedOverData, this,
          &TNonsinusPage::SinDutyCycleChartMouseMove);
  // A new operating point makes the results stale until the next calculation.
  for (QComboBox* combo : {cbSinConverter_, cbSinFreq_, cbSinFluxDen_, cbSinTemperature_})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { ClearResults(); });
  for (gb::widgets::TNumEdit* edit : {neSinDelta_, neSinCicle_})
    connect(edit, &QLineEdit::textEdited, this, [this] { ClearResults(); });
  cbSinConverterChange();
}

gb::charts::TChartView* TNonsinusPage::ActiveChart() const {
  return pgSinus_->currentIndex() == 0 ? sinPvChart_ : sinDutyCycleChart_;
}

int TNonsinusPage::XAxisItem() const { return std::max(0, rgSinParameter_->checkedId()); }

void TNonsinusPage::cbSinConverterChange() {
  const bool shown = gb::widgets::IDFromCombo(cbSinConverter_) == gb::calc::kDiscontFlyback;
  neSinCicle_->setVisible(shown);
  lblExtinCycle_->setVisible(shown);
}

void TNonsinusPage::rgSinParameterClick(int item) {
  gb::charts::DeleteSeriesFromChart(sinPvChart_);
  sinPvChart_->SetBottomAxis(gb::calc::SinXAxisItems().value(item), false);
  CalculateCoreLossDensity();
}

void TNonsinusPage::pgSinusChange() {
  gb::charts::DeleteSeriesFromChart(pgSinus_->currentIndex() == 0 ? sinPvChart_ : sinDutyCycleChart_);
  lblSinPvX_->clear();
  lblSinPvY_->clear();
  CalculateCoreLossDensity();
}

void TNonsinusPage::CalculateCoreLossDensity() {
  gb::calc::TCoreLossInputs in;
  const gb::calc::TRow material = form_.SelectedMaterial();
  in.materialName = material.Text(QStringLiteral("Name"));
  in.materialN = static_cast<int>(material.Number(QStringLiteral("N")));
  in.converter = gb::widgets::IDFromCombo(cbSinConverter_);
  in.f = cbSinFreq_->currentText();
  in.B = cbSinFluxDen_->currentText();
  in.T = cbSinTemperature_->currentText();
  try {
    in.delta = neSinDelta_->Value();
    if (!neSinCicle_->isHidden()) in.xe = neSinCicle_->Value();
  } catch (const gb::widgets::InvalidNumericValue&) {
    ClearResults();  // nothing shown may belong to other inputs
    throw;
  }
  in.xAxis = XAxisItem();

  const gb::calc::TWarnings refused = gb::calc::CheckCoreLossInput(in);
  if (!refused.empty()) {
    ClearResults();
    for (const auto& w : refused) {
      gb::widgets::ShowWarning(w.text, this);
      if (QWidget* focus = findChild<QWidget*>(w.focus)) focus->setFocus();
    }
    return;
  }
  gb::widgets::BusyCursor busy;
  const gb::calc::TCoreLossResults r = gb::calc::CalculateCoreLossDensity(form_.Dm(), in);
  resultsFor_ = form_.MaterialKey();
  ShowNonsinusResult(neSinEqFreq_, r.r);
  ShowNonsinusResult(neSinCoreLossConv_, r.ratio);
  ShowNonsinusResult(neSinCoreLoss_, r.pvConverter);
  ShowNonsinusResult(neSinCorePv_, r.pvSine);
  ShowNonsinusResult(neSinCoreLossIgse_, r.pvIgse);
  for (const auto& w : r.warnings) gb::widgets::ShowWarning(w.text, this);
  for (const auto& [curve, chart] : {std::pair{&r.lossCurve, sinPvChart_}, std::pair{&r.dutyCurve, sinDutyCycleChart_}}) {
    if (!*curve) continue;
    QXYSeries* series = gb::charts::AddNewSeries(chart, gb::charts::kLineWithPoints, (*curve)->title, (*curve)->tag);
    chart->AddPoints(series, (*curve)->points);
  }
}

void TNonsinusPage::ClearResults() {
  for (gb::widgets::TNumEdit* box : {neSinEqFreq_, neSinCoreLossConv_, neSinCoreLoss_, neSinCorePv_, neSinCoreLossIgse_})
    box->Clear();
  resultsFor_.clear();
}

void TNonsinusPage::DropStaleResults() {
  if (!resultsFor_.isEmpty() && resultsFor_ != form_.MaterialKey()) ClearResults();
}

void TNonsinusPage::SinPvChartMouseMove(const QPointF& value) {
  const QStringList texts = gb::calc::SinPvReaderTexts(XAxisItem(), value.x(), value.y());
  lblSinPvX_->setText(texts.value(0));
  lblSinPvY_->setText(texts.value(1));
}

void TNonsinusPage::SinDutyCycleChartMouseMove(const QPointF& value) {
  const QStringList texts = gb::calc::DutyCycleReaderTexts(value.x(), value.y());
  lblSinPvX_->setText(texts.value(0));
  lblSinPvY_->setText(texts.value(1));
}

}  // namespace gb::corewin
