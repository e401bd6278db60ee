#include "DcBiasPage.h"

#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <limits>

#include "SpiceExportDialog.h"
#include "TCoreForm.h"
#include "calc/DcBias.h"
#include "calc/InputRange.h"
#include "calc/SpiceModel.h"
#include "charts/SafeWrite.h"
#include "charts/TChartView.h"
#include "widgets/ControlHelpers.h"
#include "widgets/BusyCursor.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/SaveDialog.h"
#include "widgets/ScrollPanel.h"
#include "widgets/TNumEdit.h"

namespace gb::corewin {

using gb::widgets::TNumEdit;

namespace {

TNumEdit* BiasNumEdit(const QString& name, const QString& caption, QWidget* parent) {
  auto* edit = new TNumEdit(parent);
  edit->setObjectName(name);
  edit->SetCaption(caption);
  edit->setAccessibleName(caption);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->setMinimumWidth(100);
  return edit;
}

TNumEdit* Input(const QString& name, const QString& caption, double value, QWidget* parent) {
  TNumEdit* edit = BiasNumEdit(name, caption, parent);
  // The calculation refuses a value outside the input's accepted range with
  // the box's label and the range; the box itself refuses only a text that is
  // no number.
  edit->SetRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  edit->SetValue(value);
  return edit;
}

TNumEdit* BiasResult(const QString& name, const QString& caption, int decimals, QWidget* parent) {
  TNumEdit* edit = BiasNumEdit(name, caption, parent);
  edit->SetDecimals(decimals);
  edit->SetReadOnlyResult(true);
  QFont bold = edit->font();
  bold.setBold(true);
  edit->setFont(bold);
  edit->Clear();
  return edit;
}

// "L [mH] *" with the mark in bold.
QLabel* MarkedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text.toHtmlEscaped() + QStringLiteral(" <b>*</b>"), parent);
  label->setTextFormat(Qt::RichText);
  return label;
}

}  // namespace

TDcBiasPage::TDcBiasPage(TCoreForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsBias"));
  auto* layout = new QHBoxLayout(this);

  chart_ = new gb::charts::TChartView(this);
  chart_->setObjectName(QStringLiteral("BiasChart"));
  chart_->SetTitle(QStringLiteral("Reversible permeability"));
  chart_->SetBottomAxis(gb::calc::DcBiasXTitle(1), true);
  chart_->SetLeftAxis(gb::calc::DcBiasYTitle(1));
  layout->addWidget(chart_, 1);

  auto* panel = new QVBoxLayout();

  auto* inputs = new QGroupBox(QStringLiteral("Input data"), this);
  inputs->setObjectName(QStringLiteral("gbBiasInput"));
  auto* inputForm = new QFormLayout(inputs);
  neBiasL_ = Input(QStringLiteral("neBiasL"), QStringLiteral("L [mH]"), 1, inputs);
  neBiasIdc_ = Input(QStringLiteral("neBiasIdc"), QStringLiteral("Idc [A]"), 1, inputs);
  neBiasDmurev_ = Input(QStringLiteral("neBiasDmurev"), QStringLiteral("dµrev [%]"), 10, inputs);
  inputForm->addRow(MarkedLabel(QStringLiteral("L [mH]"), inputs), neBiasL_);
  inputForm->addRow(MarkedLabel(QStringLiteral("Idc [A]"), inputs), neBiasIdc_);
  inputForm->addRow(MarkedLabel(QStringLiteral("dµrev [%]"), inputs), neBiasDmurev_);
  panel->addWidget(inputs);

  auto* outputs = new QGroupBox(QStringLiteral("Output data"), this);
  outputs->setObjectName(QStringLiteral("gbBiasOutput"));
  auto* outputForm = new QFormLayout(outputs);
  neBiasS_ = BiasResult(QStringLiteral("neBiasS"), QStringLiteral("s [mm]"), 2, outputs);
  neBiasAl_ = BiasResult(QStringLiteral("neBiasAl"), QStringLiteral("Al [nH]"), 0, outputs);
  neBiasN_ = BiasResult(QStringLiteral("neBiasN"), QStringLiteral("N"), 0, outputs);
  neBiasMue_ = BiasResult(QStringLiteral("neBiasMue"), QStringLiteral("µe"), 0, outputs);
  edtBiasD_ = new QLineEdit(outputs);
  edtBiasD_->setObjectName(QStringLiteral("edtBiasD"));
  edtBiasD_->setReadOnly(true);
  edtBiasD_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont bold = edtBiasD_->font();
  bold.setBold(true);
  edtBiasD_->setFont(bold);
  outputForm->addRow(QStringLiteral("s [mm]"), neBiasS_);
  outputForm->addRow(QStringLiteral("Al [nH]"), neBiasAl_);
  outputForm->addRow(QStringLiteral("N "), neBiasN_);
  outputForm->addRow(QStringLiteral("µe"), neBiasMue_);
  outputForm->addRow(QStringLiteral("d [mm]"), edtBiasD_);
  panel->addWidget(outputs);

  auto* calculate = new QPushButton(QStringLiteral("Calculate"), this);
  calculate->setObjectName(QStringLiteral("btnDCBias"));
  gb::widgets::BindButton(calculate, form_.Action(QStringLiteral("acDCBias")));
  panel->addWidget(calculate);
  acExportSpice_ = new QAction(QStringLiteral("Export SPICE model…"), this);
  acExportSpice_->setObjectName(QStringLiteral("acExportSpiceModel"));
  auto* exportSpice = new QPushButton(acExportSpice_->text(), this);
  exportSpice->setObjectName(QStringLiteral("btnExportSpiceModel"));
  exportSpice->setToolTip(QStringLiteral("The design as a SPICE subcircuit for circuit simulation"));
  gb::widgets::BindButton(exportSpice, acExportSpice_);
  panel->addWidget(exportSpice);

  auto* xAxis = new QGroupBox(QStringLiteral("x-axis"), this);
  xAxis->setObjectName(QStringLiteral("rgBiasXAxis"));
  auto* xLayout = new QVBoxLayout(xAxis);
  const QString xItems[] = {QStringLiteral("Hdc[A/m]"), QStringLiteral("Idc[A]")};
  for (int i = 0; i < 2; ++i) {
    rbX_[i] = new QRadioButton(xItems[i], xAxis);
    rbX_[i]->setObjectName(QStringLiteral("rbBiasX%1").arg(i));
    xLayout->addWidget(rbX_[i]);
    connect(rbX_[i], &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) gb::widgets::Guarded([this] { rgBiasXAxisClick(); })();
    });
  }
  {
    const QSignalBlocker quiet(rbX_[1]);
    rbX_[1]->setChecked(true);
  }
  auto* yAxis = new QGroupBox(QStringLiteral("y-axis"), this);
  yAxis->setObjectName(QStringLiteral("rgBiasYAxis"));
  auto* yLayout = new QVBoxLayout(yAxis);
  const QString yItems[] = {QStringLiteral("µrev"), QStringLiteral("Lrev"), QStringLiteral("Lrev * Idc/2"),
                            QStringLiteral("µrev/µe")};
  for (int i = 0; i < 4; ++i) {
    rbY_[i] = new QRadioButton(yItems[i], yAxis);
    rbY_[i]->setObjectName(QStringLiteral("rbBiasY%1").arg(i));
    yLayout->addWidget(rbY_[i]);
    connect(rbY_[i], &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) gb::widgets::Guarded([this] { rgBiasYAxisClick(); })();
    });
  }
  {
    const QSignalBlocker quiet(rbY_[1]);
    rbY_[1]->setChecked(true);
  }
  auto* axes = new QHBoxLayout();
  axes->addWidget(xAxis);
  axes->addWidget(yAxis);
  panel->addLayout(axes);

  auto* plot = new QGroupBox(QStringLiteral("Plot data"), this);
  plot->setObjectName(QStringLiteral("gbBiasPlot"));
  auto* plotForm = new QFormLayout(plot);
  neBiasPlotAl_ = Input(QStringLiteral("neBiasPlotAl"), QStringLiteral("Al [nH]"), 0, plot);
  neBiasPlotN_ = Input(QStringLiteral("neBiasPlotN"), QStringLiteral("N"), 0, plot);
  neBiasPlotL_ = BiasResult(QStringLiteral("neBiasPlotL"), QStringLiteral("L [mH]"), -1, plot);
  neBiasPlotL_->SetValue(0);
  plotForm->addRow(QStringLiteral("Al [nH]"), neBiasPlotAl_);
  plotForm->addRow(QStringLiteral("N "), neBiasPlotN_);
  plotForm->addRow(QStringLiteral("L [mH]"), neBiasPlotL_);
  auto* plotButton = new QPushButton(QStringLiteral("Plot"), plot);
  plotButton->setObjectName(QStringLiteral("btnPlotDCBias"));
  gb::widgets::BindButton(plotButton, form_.Action(QStringLiteral("acPlotDCBias")));
  plotForm->addRow(plotButton);
  panel->addWidget(plot);

  auto* reader = new QGroupBox(QStringLiteral("Data point reader"), this);
  reader->setObjectName(QStringLiteral("gbBiasReader"));
  auto* readerLayout = new QVBoxLayout(reader);
  lblDTPX_ = new QLabel(reader);
  lblDTPX_->setObjectName(QStringLiteral("lblDTPX"));
  lblDTPY_ = new QLabel(reader);
  lblDTPY_->setObjectName(QStringLiteral("lblDTPY"));
  readerLayout->addWidget(lblDTPX_);
  readerLayout->addWidget(lblDTPY_);
  panel->addWidget(reader);
  panel->addStretch();
  layout->addWidget(gb::widgets::ScrollPanel(panel, this));

  connect(form_.Action(QStringLiteral("acDCBias")), &QAction::triggered, this,
          gb::widgets::Guarded([this] { CalculateDCBias(true); }));
  connect(form_.Action(QStringLiteral("acPlotDCBias")), &QAction::triggered, this,
          gb::widgets::Guarded([this] { PlotDCBias(); }));
  connect(acExportSpice_, &QAction::triggered, this, gb::widgets::Guarded([this] { ExportSpiceModel(); }));
  connect(neBiasPlotAl_, &QLineEdit::returnPressed, this, gb::widgets::Guarded([this] {
            if (form_.Action(QStringLiteral("acPlotDCBias"))->isEnabled()) PlotDCBias();
          }));
  connect(chart_, &gb::charts::TChartView::MouseMovedOverData, this, &TDcBiasPage::ShowReading);

  // A typed input makes what it gave stale: the design its inputs, the plot's
  // L its AL and N.
  for (TNumEdit* edit : {neBiasL_, neBiasIdc_, neBiasDmurev_})
    connect(edit, &QLineEdit::textEdited, this, [this] { ClearOutputs(); });
  for (TNumEdit* edit : {neBiasPlotAl_, neBiasPlotN_})
    connect(edit, &QLineEdit::textEdited, this, [this] { neBiasPlotL_->Clear(); });
}

int TDcBiasPage::XAxis() const { return rbX_[0]->isChecked() ? 0 : 1; }

int TDcBiasPage::YAxis() const {
  for (int i = 0; i < 4; ++i)
    if (rbY_[i]->isChecked()) return i;
  return 1;
}

void TDcBiasPage::ClearOutputs() {
  for (TNumEdit* e : {neBiasS_, neBiasAl_, neBiasN_, neBiasMue_}) e->Clear();
  edtBiasD_->clear();
  resultsFor_.clear();
}

QString TDcBiasPage::SelectionKey() const {
  return form_.CoreKey() + QLatin1Char('/') + form_.MaterialKey() + QLatin1Char('/') +
         QString::number(form_.TemperatureIndex());
}

void TDcBiasPage::DropStaleResults() {
  if (!resultsFor_.isEmpty() && resultsFor_ != SelectionKey()) ClearOutputs();
}

void TDcBiasPage::CalculateDCBias(bool CopyToPlot) {
  gb::widgets::BusyCursor busy;
  gb::calc::TDcBiasInputs in;
  in.SetSelection(form_.SelectedCore(), form_.SelectedMaterial());
  in.temperature = form_.TemperatureIndex();
  try {
    in.L = neBiasL_->Value();
    in.Idc = neBiasIdc_->Value();
    in.dmurev = neBiasDmurev_->Value();
    in.plotAl = neBiasPlotAl_->Value();
    in.plotN = neBiasPlotN_->Value();
  } catch (const gb::widgets::InvalidNumericValue&) {
    ClearOutputs();  // nothing shown may belong to other inputs
    throw;
  }
  in.copyToPlot = CopyToPlot;
  in.xAxis = XAxis();
  in.yAxis = YAxis();

  const gb::calc::TDcBiasResults r = gb::calc::CalculateDCBias(form_.Dm(), in);
  if (r.design) {
    neBiasS_->SetDecimals(gb::calc::DecimalsShown(r.design->s, 2));
    neBiasS_->SetValue(r.design->s);
    neBiasAl_->SetValue(r.design->al);
    neBiasN_->SetValue(r.design->n);
    neBiasMue_->SetValue(r.design->mue);
    edtBiasD_->setText(r.design->wire);
    resultsFor_ = SelectionKey();
  } else {
    ClearOutputs();
  }
  if (r.plotAl) neBiasPlotAl_->SetValue(*r.plotAl);
  if (r.plotN) neBiasPlotN_->SetValue(*r.plotN);
  if (r.plotL) neBiasPlotL_->SetValue(*r.plotL);
  for (const auto& w : r.warnings) {
    gb::widgets::ShowWarning(w.text, this);
    if (QWidget* focus = w.focus.isEmpty() ? nullptr : form_.findChild<QWidget*>(w.focus)) focus->setFocus();
  }
  if (!r.curve) return;
  // The title carries the plot AL as its box shows it.
  const QString title = QStringLiteral("µrev ") + in.materialName + QStringLiteral(" Al=") + neBiasPlotAl_->text() +
                        QStringLiteral("[nH]");
  QXYSeries* series = gb::charts::AddNewSeries(chart_, gb::charts::kLineWithPoints, title, r.curve->tag);
  chart_->AddPoints(series, r.curve->points);
}

void TDcBiasPage::PlotDCBias() { CalculateDCBias(false); }

void TDcBiasPage::AxisChanged() {
  chart_->SetBottomAxis(gb::calc::DcBiasXTitle(XAxis()), true);
  chart_->SetLeftAxis(gb::calc::DcBiasYTitle(YAxis()));
  chart_->SetTitle(gb::calc::DcBiasChartTitle(YAxis()));
  gb::charts::DeleteSeriesFromChart(chart_);
  lblDTPX_->clear();
  lblDTPY_->clear();
  CalculateDCBias(true);
}

void TDcBiasPage::rgBiasXAxisClick() { AxisChanged(); }
void TDcBiasPage::rgBiasYAxisClick() { AxisChanged(); }

void TDcBiasPage::ShowReading(const QPointF& value) {
  const QString x = gb::calc::DcBiasReaderText(gb::calc::DcBiasXTitle(XAxis()), value.x(), 3);
  if (!x.isEmpty()) lblDTPX_->setText(x);
  const QString y = gb::calc::DcBiasReaderText(chart_->LeftTitle(), value.y(), 6);
  if (!y.isEmpty()) lblDTPY_->setText(y);
}

void TDcBiasPage::ExportSpiceModel() {
  if (!spiceDialog_) spiceDialog_ = new TSpiceExportDialog(this);
  if (spiceDialog_->exec() != QDialog::Accepted) return;
  ExportSpiceModel(spiceDialog_->Options());
}

void TDcBiasPage::ExportSpiceModel(const gb::calc::TSpiceOptions& options) {
  if (const gb::calc::TWarnings refused = gb::calc::CheckSpiceOptions(options); !refused.empty()) {
    gb::widgets::ShowWarning(refused.front().text, this);
    return;
  }
  // The design of the input group, as "Calculate" computes it.
  gb::calc::TDcBiasInputs in;
  const gb::calc::TRow core = form_.SelectedCore();
  in.SetSelection(core, form_.SelectedMaterial());
  in.temperature = form_.TemperatureIndex();
  in.L = neBiasL_->Value();
  in.Idc = neBiasIdc_->Value();
  in.dmurev = neBiasDmurev_->Value();
  gb::calc::TSpiceModel model;
  {
    gb::widgets::BusyCursor busy;
    const QString version =
        QStringLiteral("%1.%2.%3").arg(GB_VERSION_MAJOR).arg(GB_VERSION_MINOR).arg(GB_VERSION_PATCH);
    model = gb::calc::DcBiasSpiceModel(form_.Dm(), in, core, core.Text(QStringLiteral("Kerntyp")), options, version,
                                       QDate::currentDate().toString(Qt::ISODate));
  }
  // No model: said before a file is picked.
  if (model.text.isEmpty()) {
    for (const auto& w : model.warnings) gb::widgets::ShowWarning(w.text, this);
    return;
  }
  QString path = gb::widgets::AskSaveFileName(this, gb::calc::kSpiceFileFilter);
  if (path.isEmpty()) return;
  // A name without extension gets ".lib"; the dialog asked only about the name as typed.
  if (QFileInfo(path).suffix().isEmpty()) {
    path += QStringLiteral(".lib");
    if (QFileInfo::exists(path) &&
        !gb::widgets::Confirm(QStringLiteral("\"%1\" already exists.\nReplace it?").arg(QFileInfo(path).fileName()),
                              this))
      return;
  }
  {
    gb::widgets::BusyCursor busy;
    gb::charts::WriteFileSafely(path, model.text);
  }
  // What the model leaves out of what was asked.
  for (const auto& w : model.warnings) gb::widgets::ShowWarning(w.text, this);
}

}  // namespace gb::corewin
