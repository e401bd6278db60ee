#include "PvPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "MatPageSupport.h"
#include "TMaterialPropertiesForm.h"
#include "calc/InputRange.h"
#include "calc/PowerLoss.h"
#include "charts/SheetTable.h"
#include "charts/TChartView.h"
#include "charts/SheetExport.h"
#include "charts/WorkbookWriters.h"
#include "data/DataErrors.h"
#include "magnetics/Numeric.h"
#include "widgets/BusyCursor.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/SaveDialog.h"
#include "widgets/ScrollPanel.h"
#include "widgets/TNumEdit.h"
#include "widgets/TWrappedLabel.h"

namespace gb::matwin {

using namespace gb::calc;

namespace {
void Fill(QListWidget* list, const QStringList& items) {
  const QSignalBlocker blocker(list);
  list->clear();
  list->addItems(items);
}
QString Picked(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}
}  // namespace

TPvPage::TPvPage(TMaterialPropertiesForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsPvvsFBT"));
  auto* layout = new QHBoxLayout(this);

  // Left: the two pick lists and the axis choices.
  auto* left = new QVBoxLayout();
  lblFreq_ = new QLabel(QStringLiteral("f [kHz]"), this);
  lblFreq_->setObjectName(QStringLiteral("lblFreq"));
  lstFreq_ = new QListWidget(this);
  lstFreq_->setObjectName(QStringLiteral("lstFreq"));
  lblB_ = new QLabel(QStringLiteral("B [mT]"), this);
  lblB_->setObjectName(QStringLiteral("lblB"));
  lstB_ = new QListWidget(this);
  lstB_->setObjectName(QStringLiteral("lstB"));
  for (QListWidget* l : {lstFreq_, lstB_}) {
    l->setMinimumHeight(120);
    l->setMaximumWidth(120);
  }
  lblFreq_->setBuddy(lstFreq_);
  lblB_->setBuddy(lstB_);
  auto* xAxis = new QGroupBox(QStringLiteral("x - axis"), this);
  xAxis->setObjectName(QStringLiteral("gbXAxis"));
  auto* xLayout = new QVBoxLayout(xAxis);
  rbT_ = new QRadioButton(QStringLiteral("T"), xAxis);
  rbT_->setObjectName(QStringLiteral("rbT"));
  rbf_ = new QRadioButton(QStringLiteral("f"), xAxis);
  rbf_->setObjectName(QStringLiteral("rbf"));
  rbB_ = new QRadioButton(QStringLiteral("B"), xAxis);
  rbB_->setObjectName(QStringLiteral("rbB"));
  for (QRadioButton* rb : {rbT_, rbf_, rbB_}) xLayout->addWidget(rb);
  auto* yAxis = new QGroupBox(QStringLiteral("y - axis"), this);
  yAxis->setObjectName(QStringLiteral("gbYaxis"));
  auto* yLayout = new QVBoxLayout(yAxis);
  rbPlv_ = new QRadioButton(QStringLiteral("Pl/V [kW/m3]"), yAxis);
  rbPlv_->setObjectName(QStringLiteral("rbPlv"));
  rbPlm_ = new QRadioButton(QStringLiteral("Pl/m [mW/g]"), yAxis);
  rbPlm_->setObjectName(QStringLiteral("rbPlm"));
  rbPerFact_ = new QRadioButton(QStringLiteral("Perf. factor"), yAxis);
  rbPerFact_->setObjectName(QStringLiteral("rbPerFact"));
  for (QRadioButton* rb : {rbPlv_, rbPlm_, rbPerFact_}) yLayout->addWidget(rb);
  left->addWidget(lblFreq_);
  left->addWidget(lstFreq_, 1);
  left->addWidget(lblB_);
  left->addWidget(lstB_, 1);
  left->addWidget(xAxis);
  left->addWidget(yAxis);
  layout->addWidget(gb::widgets::ScrollPanel(left, this));

  // Middle: the chart and the Steinmetz grid.
  pgcPv_ = new QTabWidget(this);
  pgcPv_->setObjectName(QStringLiteral("pgcPv"));
  auto* tsPv = new QWidget(pgcPv_);
  tsPv->setObjectName(QStringLiteral("tsPv"));
  auto* pvLayout = new QVBoxLayout(tsPv);
  pvLayout->setContentsMargins(0, 0, 0, 0);
  chart_ = new gb::charts::TChartView(tsPv);
  chart_->setObjectName(QStringLiteral("PvChart"));
  chart_->SetLeftAxis(QStringLiteral("Pl [kW/m3]"), true);
  pvLayout->addWidget(chart_);
  pgcPv_->addTab(tsPv, QStringLiteral("Power loss vs. T"));
  auto* tsSteinmetz = new QWidget(pgcPv_);
  tsSteinmetz->setObjectName(QStringLiteral("tsPvSteinmetz"));
  auto* stLayout = new QVBoxLayout(tsSteinmetz);
  lblSteinmetz_ = new gb::widgets::TWrappedLabel(kSteinmetzCaption, tsSteinmetz);
  lblSteinmetz_->setObjectName(QStringLiteral("lblSteinmetz"));
  QFont bold = lblSteinmetz_->font();
  bold.setBold(true);
  lblSteinmetz_->setFont(bold);
  auto* toolBar = new QToolBar(tsSteinmetz);
  toolBar->setObjectName(QStringLiteral("tbSteinmetz"));
  acSteinmetzExcelExport_ = new QAction(QStringLiteral("Export data into Excel"), this);
  acSteinmetzExcelExport_->setObjectName(QStringLiteral("acSteinmetzExcelExport"));
  acSteinmetzExcelExport_->setProperty("category", QStringLiteral("Steinmetz"));
  toolBar->addAction(acSteinmetzExcelExport_);
  grid_ = new QTableWidget(0, 4, tsSteinmetz);
  grid_->setObjectName(QStringLiteral("dbdvgrdSteinmetz"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setHorizontalHeaderLabels(SteinmetzHeaders(QStringLiteral("x-axis")));
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  stLayout->addWidget(lblSteinmetz_);
  stLayout->addWidget(toolBar);
  stLayout->addWidget(grid_, 1);
  pgcPv_->addTab(tsSteinmetz, QStringLiteral("Steinmetz coefficients"));
  layout->addWidget(pgcPv_, 1);

  // Right: the reader.
  acCalcPv_ = new QAction(QStringLiteral("Calculate"), this);
  acCalcPv_->setObjectName(QStringLiteral("acCalcPv"));
  acCalcPv_->setProperty("category", QStringLiteral("Calculate"));
  auto* right = new QVBoxLayout();
  auto* reader = new QGroupBox(QStringLiteral("Data point reader"), this);
  reader->setObjectName(QStringLiteral("gbPvReader"));
  auto* readerForm = new QFormLayout(reader);
  nePvT_ = ReaderEdit(reader, QStringLiteral("nePvT"), 0, false, QStringLiteral("T [°C]"));
  // The reader's ranges: the common temperature and frequency ranges (the
  // table's grid lies inside them); B [mT], or Pl [kW/m3] when the reader
  // reads the performance factor, up to 100 000: no ferrite carries 1000 mT,
  // and its power grades are rated at some hundred kW/m³.
  nePvT_->SetRange(gb::calc::kMinTemperatureC, gb::calc::kMaxTemperatureC);
  nePvf_ = ReaderEdit(reader, QStringLiteral("nePvf"), 0, false, QStringLiteral("f [kHz]"));
  nePvf_->SetRange(gb::calc::kMinFrequencyKHz, gb::calc::kMaxFrequencyKHz);
  nePvB_ = ReaderEdit(reader, QStringLiteral("nePvB"), 0, false, QStringLiteral("B [mT]"));
  nePvB_->SetRange(0, 100000);
  nePvPv_ = ReaderEdit(reader, QStringLiteral("nePvPv"), 2, true, QStringLiteral("Pl [kW/m3]"));
  lblPvB_ = new QLabel(QStringLiteral("B [mT]"), reader);
  lblPvB_->setObjectName(QStringLiteral("lblPvB"));
  lblPvPv_ = new QLabel(QStringLiteral("Pl [kW/m3]"), reader);
  lblPvPv_->setObjectName(QStringLiteral("lblPvPv"));
  cbPvReader_ = new QCheckBox(QStringLiteral("Use data reader"), reader);
  cbPvReader_->setObjectName(QStringLiteral("cbPvReader"));
  cbPvReader_->setChecked(true);
  readerForm->addRow(QStringLiteral("T [°C]"), nePvT_);
  readerForm->addRow(QStringLiteral("f [kHz]"), nePvf_);
  lblPvB_->setBuddy(nePvB_);
  lblPvPv_->setBuddy(nePvPv_);
  readerForm->addRow(lblPvB_, nePvB_);
  readerForm->addRow(lblPvPv_, nePvPv_);
  readerForm->addRow(CalculateButton(reader, acCalcPv_, QStringLiteral("btnCalcPv")));
  readerForm->addRow(cbPvReader_);
  right->addWidget(reader);
  right->addStretch();
  layout->addWidget(gb::widgets::ScrollPanel(right, this));

  using gb::widgets::Guarded;
  for (auto [rb, x] : {std::pair{rbT_, kPvT}, std::pair{rbf_, kPvF}, std::pair{rbB_, kPvB}})
    connect(rb, &QRadioButton::toggled, this, [this, x = x](bool on) {
      if (on) Guarded([this, x] { SelectPvAbscissa(x); })();
    });
  connect(rbPlv_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Guarded([this] { rbPlvClick(kPvVolume); })();
  });
  connect(rbPlm_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Guarded([this] { rbPlvClick(kPvMass); })();
  });
  connect(rbPerFact_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Guarded([this] { rbPerFactClick(); })();
  });
  connect(lstFreq_, &QListWidget::itemClicked, this, Guarded([this] { FillSecondParameterList(); }));
  connect(lstB_, &QListWidget::itemClicked, this, Guarded([this] { AddPvCurve(); }));
  connect(acCalcPv_, &QAction::triggered, this, Guarded([this] { acCalcPvExecute(); }));
  connect(acSteinmetzExcelExport_, &QAction::triggered, this, Guarded([this] { acSteinmetzExcelExportExecute(); }));
  connect(chart_, &gb::charts::TChartView::MouseMovedOverData, this, &TPvPage::ShowReading);
}

void TPvPage::InitialiseChoices() {
  rbPlv_->setChecked(true);
  rbT_->setChecked(true);
  acSteinmetzExcelExport_->setEnabled(false);
}

void TPvPage::ClickAbscissa(int abscissa) {
  QRadioButton* rb = abscissa == kPvF ? rbf_ : abscissa == kPvB ? rbB_ : rbT_;
  if (rb->isEnabled()) rb->setChecked(true);
}

void TPvPage::ClickOrdinate(int ordinate) {
  (ordinate == kPvMass ? rbPlm_ : ordinate == kPvPerformance ? rbPerFact_ : rbPlv_)->setChecked(true);
}

void TPvPage::PickFirst(int row) {
  lstFreq_->setCurrentRow(row);
  FillSecondParameterList();
}

void TPvPage::PickSecond(int row) {
  lstB_->setCurrentRow(row);
  AddPvCurve();
}

void TPvPage::UpdatePvCaptions() {
  const TPvCaptions c = PvCaptions(pvTypX, pvTypY);
  lblFreq_->setText(c.lblFreq);
  lblB_->setText(c.lblB);
  chart_->SetTitle(c.chartTitle);
  chart_->SetBottomAxis(c.bottomTitle, chart_->BottomLogarithmic());
  chart_->SetLeftAxis(c.leftTitle, chart_->LeftLogarithmic());
  lblPvPv_->setText(c.lblPvPv);
  nePvPv_->SetCaption(c.lblPvPv);
  lblPvB_->setText(c.lblPvB);
  nePvB_->SetCaption(c.lblPvB);
}

void TPvPage::SelectPvAbscissa(int abscissa) {
  pvTypX = static_cast<std::uint8_t>(abscissa);
  chart_->SetBottomAxis(chart_->BottomTitle(), abscissa != kPvT);
  UpdatePvCaptions();
  gb::charts::DeleteSeriesFromChart(chart_);
  chart_->SetLeftAutomatic();
  chart_->SetLeftMaximum(chart_->LeftMinimum() + 1);
  FillFirstParameterList();
}

void TPvPage::rbPlvClick(int ordinate) {
  pvTypY = static_cast<std::uint8_t>(ordinate);
  gb::charts::DeleteSeriesFromChart(chart_);
  chart_->SetLeftAutomatic();
  chart_->SetLeftAxis(chart_->LeftTitle(), true);
  chart_->SetBottomAxis(chart_->BottomTitle(), true);
  rbT_->setEnabled(true);
  rbB_->setEnabled(true);
  UpdatePvCaptions();
  FillFirstParameterList();
}

void TPvPage::rbPerFactClick() {
  pvTypY = kPvPerformance;
  gb::charts::DeleteSeriesFromChart(chart_);
  chart_->SetLeftAutomatic();
  chart_->SetLeftAxis(chart_->LeftTitle(), false);
  chart_->SetBottomAxis(chart_->BottomTitle(), true);
  if (rbf_->isChecked())
    SelectPvAbscissa(kPvF);
  else
    rbf_->setChecked(true);
  rbT_->setEnabled(false);
  rbB_->setEnabled(false);
  LoadSteinmetzCoefficients(QString(), QString(), QString(), QString());
}

void TPvPage::tsPvvsFBTShow() {
  // The page starts afresh (no curves, loss over T) but keeps the material
  // chosen before: the page change that follows shows it, or says that it
  // has no loss data.
  gb::charts::DeleteSeriesFromChart(chart_);
  rbT_->setChecked(true);
  rbPlv_->setChecked(true);
  pgcPv_->setCurrentIndex(0);
}

void TPvPage::FillFirstParameterList() {
  gb::widgets::BusyCursor busy;
  Fill(lstFreq_, {});
  Fill(lstB_, {});
  Fill(lstFreq_, PvFirstList(pvTypX, pvTypY));
  if (pvTypY == kPvPerformance) return;
  form_.lblKx7()->setVisible(form_.MaterialName() == QLatin1String("KX7"));
}

void TPvPage::FillSecondParameterList() {
  Fill(lstB_, {});
  const QString name = form_.MaterialName();
  const QString e1 = Picked(lstFreq_);
  if (name.isEmpty() || e1.isEmpty()) return;
  Fill(lstB_, PvSecondList(form_.Dm(), name, pvTypX, pvTypY, e1));
}

void TPvPage::AddPvCurve() {
  gb::widgets::BusyCursor busy;
  const QString e1 = Picked(lstFreq_);
  const QString e2 = Picked(lstB_);
  const QString name = form_.MaterialName();
  if (e1.isEmpty() || e2.isEmpty() || name.isEmpty()) return;
  const TPvFixed fixed = PvFixed(pvTypX, pvTypY, e1, e2);
  if (fixed.readerF) nePvf_->SetValue(*fixed.readerF);
  if (fixed.readerB) nePvB_->SetValue(*fixed.readerB);
  if (fixed.readerT) nePvT_->SetValue(*fixed.readerT);
  LoadSteinmetzCoefficients(name, fixed.F, fixed.B, fixed.T);
  const TPvCurveResult r = PvCurve(form_.Dm(), name, form_.MaterialKey(), pvTypX, pvTypY, e1, e2);
  DrawCurve(chart_, gb::charts::kLineWithPoints, r.curve);
  const bool log = chart_->LeftLogarithmic();
  if (const auto max = PvAxisMaximum(r.maximum, log, chart_->LeftMaximum())) chart_->SetLeftMaximum(*max);
  if (const auto min = PvAxisMinimum(r.curve, log, chart_->LeftMinimum())) chart_->SetLeftMinimum(*min);
  for (const auto& w : r.warnings) gb::widgets::ShowWarning(w.text, this);
}

void TPvPage::LoadSteinmetzCoefficients(const QString& Name, const QString& F, const QString& B, const QString& T) {
  grid_->setRowCount(0);
  acSteinmetzExcelExport_->setEnabled(false);
  if (pvTypY == kPvPerformance || Name.isEmpty()) return;
  try {
    const TSteinmetzTable table = SteinmetzCoefficients(form_.Dm(), Name, pvTypX, F, B, T);
    grid_->setHorizontalHeaderLabels(SteinmetzHeaders(table.parameterHeader));
    grid_->setRowCount(static_cast<int>(table.rows.size()));
    for (int r = 0; r < grid_->rowCount(); ++r)
      for (int c = 0; c < 4; ++c) {
        auto* item = new QTableWidgetItem(QString::asprintf("%.2f", table.rows[static_cast<std::size_t>(r)][c]));
        item->setData(Qt::UserRole, table.rows[static_cast<std::size_t>(r)][c]);
        item->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(r, c, item);
      }
    lblSteinmetz_->setText(kSteinmetzCaption + QStringLiteral(" for material ") + Name);
    acSteinmetzExcelExport_->setEnabled(true);
  } catch (const gb::data::DataError&) {
    grid_->setRowCount(0);
    lblSteinmetz_->setText(lblSteinmetz_->text() + QStringLiteral(" - ") + gb::data::NoDataError::Text());
  }
}

void TPvPage::acSteinmetzExcelExportExecute() {
  if (grid_->rowCount() == 0) return;
  const QString path =
      gb::widgets::AskSaveFileName(this, QStringLiteral("Microsoft Office Excel (*.xls)"), false);
  if (path.isEmpty()) return;
  gb::widgets::BusyCursor busy;
  QStringList headers;
  for (int c = 0; c < grid_->columnCount(); ++c) headers << grid_->horizontalHeaderItem(c)->text();
  std::vector<std::vector<gb::charts::TCell>> rows;
  for (int r = 0; r < grid_->rowCount(); ++r) {
    std::vector<gb::charts::TCell> row;
    for (int c = 0; c < grid_->columnCount(); ++c)
      row.push_back(gb::charts::NumberCell(grid_->item(r, c)->data(Qt::UserRole).toDouble(),
                                           gb::charts::TNumberFormat::Float));
    rows.push_back(std::move(row));
  }
  gb::charts::ExportTableToXls(this, path, kSteinmetzSheet, headers, rows);
}

void TPvPage::acCalcPvExecute() {
  gb::widgets::BusyCursor busy;
  const QString name = form_.MaterialName();
  if (name.isEmpty()) return;
  const TPvReading r = PvReading(form_.Dm(), name, pvTypY, nePvf_->Value(), nePvB_->Value(), nePvT_->Value());
  for (const auto& w : r.warnings) gb::widgets::ShowWarning(w.text, this);
  if (r.warnings.empty())
    nePvPv_->SetValue(r.value);
  else
    nePvPv_->Clear();  // no loss of 0 beside a point the table does not cover
}

void TPvPage::ShowReading(const QPointF& value) {
  if (!cbPvReader_->isChecked()) return;
  const double x = gb::magnetics::RoundHalfEven(value.x(), 2);
  (pvTypX == kPvF ? nePvf_ : pvTypX == kPvB ? nePvB_ : nePvT_)->SetValue(x);
  nePvPv_->SetValue(gb::magnetics::RoundHalfEven(value.y(), 2));
}

}  // namespace gb::matwin
