#include "PtransPage.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <limits>

#include "TCoreForm.h"
#include "WireCalcPage.h"
#include "calc/InputRange.h"
#include "calc/Ptrans.h"
#include "magnetics/Numeric.h"
#include "widgets/BusyCursor.h"
#include "widgets/ControlHelpers.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/ScrollPanel.h"
#include "widgets/TNumEdit.h"

namespace gb::corewin {

namespace {
gb::widgets::TNumEdit* PtransNumEdit(const QString& name, const QString& caption, const QString& hint, int decimals,
                                     bool result, QWidget* parent) {
  auto* edit = new gb::widgets::TNumEdit(parent);
  edit->setObjectName(name);
  edit->SetCaption(caption);
  edit->SetDecimals(decimals);
  edit->SetReadOnlyResult(result);
  edit->setToolTip(hint);
  edit->setMinimumWidth(100);
  // The calculation refuses a value outside the input's accepted range with
  // the box's label and the range; the box itself refuses only a text that is
  // no number.
  if (!result) edit->SetRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  if (result) edit->Clear();  // no result before a calculation
  return edit;
}
}  // namespace

TPtransPage::TPtransPage(TCoreForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsPTrans"));
  auto* layout = new QGridLayout();

  // Inputs.
  auto* inputs = new QGroupBox(QStringLiteral("Input data"), this);
  inputs->setObjectName(QStringLiteral("gbPInputData"));
  auto* grid = new QGridLayout(inputs);
  nePRth_ = PtransNumEdit("nePRth", "Rth [K/W]", QString(), -1, false, inputs);
  nePFreq_ = PtransNumEdit("nePFreq", "f [kHz]", "Enter the frequency of the converter", -1, false, inputs);
  nePFreq_->SetValue(25);
  nePTfCu_ = PtransNumEdit("nePTfCu", "fCu", "Enter the copper space factor", -1, false, inputs);
  nePTfCu_->SetValue(0.4);
  neRacRdc_ = PtransNumEdit("neRacRdc", "Rac/Rdc", QString(), -1, false, inputs);
  neRacRdc_->SetValue(1);
  dbedtTmax_ = new QLineEdit(inputs);
  dbedtTmax_->setObjectName(QStringLiteral("dbedtTmax"));
  dbedtTmax_->setReadOnly(true);
  dbedtTmax_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  dbedtTmax_->setMinimumWidth(100);
  gb::widgets::DisableControl(dbedtTmax_);
  nePTCu_ = PtransNumEdit("nePTCu", "dTCu [K]", "Enter the temperature rise of the copper winding", -1, false, inputs);
  nePTFe_ = PtransNumEdit("nePTFe", "dTFe [K]", "Enter the temperature rise of the ferrite", -1, false, inputs);

  auto* converter = new QGroupBox(QStringLiteral("Converter type"), inputs);
  converter->setObjectName(QStringLiteral("rgPConverterType"));
  converter->setProperty("tag", 1);  // keeps the normal font
  auto* converterLayout = new QVBoxLayout(converter);
  const char* items[] = {"Push - Pull", "Single - ended", "Flyback"};
  for (int i = 0; i < 3; ++i) {
    converters_[i] = new QRadioButton(QString::fromLatin1(items[i]), converter);
    converterLayout->addWidget(converters_[i]);
  }
  converters_[0]->setChecked(true);
  for (QRadioButton* button : converters_)
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) ClearResults();  // by mouse, keyboard or a screen reader's toggle action
    });

  auto* btnRacRdc = new QPushButton(QStringLiteral("Get Rac/Rdc from wire calculation"), inputs);
  btnRacRdc->setObjectName(QStringLiteral("btnRacRdc"));
  connect(btnRacRdc, &QPushButton::clicked, this, gb::widgets::Guarded([this] { btnRacRdcClick(); }));

  auto addRow = [&](int row, const char* label, QWidget* edit) {
    auto* l = new QLabel(QString::fromUtf8(label), inputs);
    l->setBuddy(edit);
    grid->addWidget(l, row, 0);
    grid->addWidget(edit, row, 1);
  };
  addRow(0, "Rth [K/W]", nePRth_);
  addRow(1, "f [kHz]", nePFreq_);
  grid->addWidget(converter, 2, 0, 1, 2);
  addRow(3, "fCu", nePTfCu_);
  addRow(4, "Rac/Rdc", neRacRdc_);
  grid->addWidget(btnRacRdc, 5, 0, 1, 2);
  addRow(6, "dTmax [K]", dbedtTmax_);
  addRow(7, "dTCu [K]", nePTCu_);
  addRow(8, "dTFe [K]", nePTFe_);
  layout->addWidget(inputs, 0, 0);

  // Results.
  auto* results = new QGroupBox(QStringLiteral("Result"), this);
  results->setObjectName(QStringLiteral("gbPResult"));
  auto* resultGrid = new QGridLayout(results);
  nePdB_ = PtransNumEdit("nePdB", "dB [mT]", "Gives the total flux density sweep", 2, true, results);
  nePS_ = PtransNumEdit("nePS", "J [A/mm2]", "Gives the current density", 1, true, results);
  nePTrans_ = PtransNumEdit("nePTrans", "Ptrans [W]", "Gives the transmissible power", 1, true, results);
  const struct {
    const char* label;
    QWidget* edit;
  } resultRows[] = {{"dB [mT]", nePdB_}, {"J [A/mm2]", nePS_}, {"Ptrans [W]", nePTrans_}};
  int r = 0;
  for (const auto& row : resultRows) {
    auto* l = new QLabel(QString::fromUtf8(row.label), results);
    l->setBuddy(row.edit);
    resultGrid->addWidget(l, r, 0);
    resultGrid->addWidget(row.edit, r++, 1);
  }

  auto* button = new QPushButton(QStringLiteral("Calculate"), this);
  button->setObjectName(QStringLiteral("btnPtrans"));
  button->setDefault(true);
  QAction* action = form_.Action(QStringLiteral("acPtrans"));
  gb::widgets::BindButton(button, action);
  connect(action, &QAction::triggered, this, gb::widgets::Guarded([this] { CalculatePtrans(); }));
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(button);
  buttons->addStretch();
  auto* right = new QVBoxLayout();
  right->addWidget(results);
  right->addLayout(buttons);
  right->addStretch();
  layout->addLayout(right, 0, 1);
  layout->setRowStretch(1, 1);
  layout->setColumnStretch(2, 1);

  // Any input change makes the results stale: typing, and a value written by
  // the program (the presets from the selection, Rac/Rdc from the wire page).
  for (gb::widgets::TNumEdit* edit : {nePRth_, nePFreq_, nePTfCu_, neRacRdc_, nePTCu_, nePTFe_}) {
    connect(edit, &QLineEdit::textEdited, this, [this] { ClearResults(); });
    connect(edit, &gb::widgets::TNumEdit::ValueChanged, this, [this] { ClearResults(); });
  }

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(gb::widgets::ScrollPage(layout, this));
}

int TPtransPage::ConverterType() const {
  for (int i = 0; i < 3; ++i)
    if (converters_[i]->isChecked()) return i;
  return -1;
}

void TPtransPage::SetConverterType(int item) {
  if (item >= 0 && item < 3 && !converters_[item]->isChecked()) {
    converters_[item]->setChecked(true);
    ClearResults();
  }
}

void TPtransPage::ClearResults() {
  const std::pair<gb::widgets::TNumEdit*, int> results[] = {{nePdB_, 2}, {nePS_, 1}, {nePTrans_, 1}};
  for (const auto& [edit, decimals] : results) {
    edit->SetDecimals(decimals);
    edit->Clear();
  }
  resultsFor_.clear();
}

QString TPtransPage::SelectionKey() const { return form_.CoreKey() + QLatin1Char('/') + form_.MaterialKey(); }

void TPtransPage::DropStaleResults() {
  if (!resultsFor_.isEmpty() && resultsFor_ != SelectionKey()) ClearResults();
}

void TPtransPage::PresetRth(double rth) { nePRth_->SetValue(rth); }

void TPtransPage::PresetTemperatureRise(double dT, double dt2) {
  dbedtTmax_->setText(QString::fromStdString(gb::magnetics::FormatGeneral(dT)));
  nePTCu_->SetValue(dt2);
  nePTFe_->SetValue(dt2);
}

void TPtransPage::CalculatePtrans() {
  gb::widgets::BusyCursor busy;
  gb::calc::TPtransInputs in;
  in.SetSelection(form_.SelectedCore(), form_.SelectedMaterial());
  in.rgPConverterType = ConverterType();
  try {
    in.nePRth = nePRth_->Value();
    in.nePFreq = nePFreq_->Value();
    in.nePTfCu = nePTfCu_->Value();
    in.neRacRdc = neRacRdc_->Value();
    in.nePTCu = nePTCu_->Value();
    in.nePTFe = nePTFe_->Value();
  } catch (const gb::widgets::InvalidNumericValue&) {
    ClearResults();
    throw;
  }

  const gb::calc::TPtransResults r = gb::calc::CalculatePtrans(in);
  // A refusal (or data missing) leaves no result: nothing shown may belong to
  // other inputs.
  ClearResults();
  if (r.P) resultsFor_ = SelectionKey();
  const std::pair<gb::widgets::TNumEdit*, std::pair<std::optional<double>, int>> shown[] = {
      {nePdB_, {r.dB, 2}}, {nePS_, {r.J, 1}}, {nePTrans_, {r.P, 1}}};
  for (const auto& [box, result] : shown) {
    if (!result.first) continue;
    box->SetDecimals(gb::calc::DecimalsShown(*result.first, result.second));
    box->SetValue(*result.first);
  }
  for (const auto& w : r.warnings) {
    gb::widgets::ShowWarning(w.text, this);
    if (auto* focus = findChild<QWidget*>(w.focus); focus && !w.focus.isEmpty()) {
      focus->setFocus();
      if (auto* edit = qobject_cast<QLineEdit*>(focus)) edit->selectAll();
    }
  }
}

void TPtransPage::btnRacRdcClick() {
  const TWireCalcPage* wire = form_.WireCalcPage();
  const std::optional<double> ratio = gb::calc::RacRdcFromWire(wire->RacRdc());
  if (!ratio) {
    gb::widgets::ShowWarning(gb::calc::kNoWireRacRdc, this);
    return;
  }
  neRacRdc_->SetValue(*ratio);
  ClearResults();
}

}  // namespace gb::corewin
