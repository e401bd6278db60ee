#include "TAdviserForm.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QSignalBlocker>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QLineSeries>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "AdviserExport.h"
#include "AdviserModel.h"
#include "AdviserRunner.h"
#include "AdviserSummary.h"
#include "calc/CoreLoss.h"
#include "calc/DcBias.h"
#include "calc/InputRange.h"
#include "calc/Ptrans.h"
#include "charts/ChartCommands.h"
#include "charts/TChartView.h"
#include "data/TDm.h"
#include "widgets/BusyCursor.h"
#include "widgets/ControlHelpers.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/ScrollPanel.h"
#include "widgets/TFlowLayout.h"
#include "widgets/TNumEdit.h"
#include "widgets/TWrappedLabel.h"

namespace gb::advwin {

using gb::calc::TAdviserMode;
using gb::widgets::Guarded;
using gb::widgets::TNumEdit;

namespace {

// A changed requirement starts the sweep once the typing has paused.
constexpr int kDebounceMs = 500;
// How often the progress and the chart follow a running sweep.
constexpr int kProgressMs = 100;
constexpr int kChartMs = 300;

const char* const kConverterItems[] = {"Push - Pull", "Single - ended", "Flyback"};

QString Label(const gb::calc::TInputRange& range) { return QString::fromUtf8(range.label); }
QString RangeTip(const gb::calc::TInputRange& range) {
  return QStringLiteral("%1: %2").arg(Label(range), gb::calc::RangeText(range));
}

// The names of the checked items; empty when every item is checked (no filter).
QStringList Checked(const QListWidget* list, bool& none) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) names << list->item(i)->text();
  none = names.isEmpty() && list->count() > 0;
  if (names.size() == list->count()) names.clear();
  return names;
}

void CheckAll(QListWidget* list, bool on) {
  const QSignalBlocker quiet(list);
  for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

TAdviserForm::TAdviserForm(gb::data::TDm& dm, QWidget* parent) : QWidget(parent), TTamiqForm(this), dm_(dm) {
  setObjectName(QStringLiteral("AdviserForm"));
  setWindowTitle(QStringLiteral("Design adviser"));
  // As the core window: small enough for the main window at its minimum size.
  setMinimumSize(600, 400);

  model_ = new TAdviserModel(this);
  proxy_ = new TAdviserProxy(model_, this);
  runner_ = new TAdviserRunner(this);

  auto* layout = new QHBoxLayout(this);
  auto* panel = new QVBoxLayout();
  BuildRequirement(this, panel);
  layout->addWidget(gb::widgets::ScrollPanel(panel, this));
  auto* right = new QWidget(this);
  right->setObjectName(QStringLiteral("pnlAdviserResults"));
  BuildResults(right);
  layout->addWidget(right, 1);

  debounce_ = new QTimer(this);
  debounce_->setSingleShot(true);
  connect(debounce_, &QTimer::timeout, this, Guarded([this] { StartSweep(false); }));
  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(kProgressMs);
  connect(progressTimer_, &QTimer::timeout, this, [this] { ShowProgress(); });
  chartTimer_ = new QTimer(this);
  chartTimer_->setInterval(kChartMs);
  connect(chartTimer_, &QTimer::timeout, this, [this] {
    if (chartDirty_) DrawChart();
  });

  connect(runner_, &TAdviserRunner::InductorsFound, this, [this](const std::vector<gb::calc::TInductorDesign>& d) {
    model_->AddInductors(d);
    proxy_->BestChanged();
    chartDirty_ = true;
  });
  connect(runner_, &TAdviserRunner::TransformersFound, this,
          [this](const std::vector<gb::calc::TTransformerDesign>& d) {
            model_->AddTransformers(d);
            proxy_->BestChanged();
            chartDirty_ = true;
          });
  connect(runner_, &TAdviserRunner::Finished, this, [this](const gb::calc::TAdviserResults& r) { ShowResult(r); });
  connect(runner_, &TAdviserRunner::Failed, this, [this](const QString& message) { SweepFailed(message); });

  ReadCatalogue();
  FillFilterLists();
  ModeToggled();
  gb::widgets::SetGroupBoxHeaderCaptions(this);
  FinishCreate();
  // The first sweep with the boxes' defaults, once the window is on screen.
  debounce_->start(0);
}

TAdviserForm::~TAdviserForm() = default;

TNumEdit* TAdviserForm::AddBox(QFormLayout* form, QWidget* parent, const char* name, const QString& label,
                               double value, const QString& tip) {
  auto* edit = new TNumEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->SetCaption(label);
  edit->setAccessibleName(label);
  edit->setToolTip(tip);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Wide enough for any requirement's figures; the table and chart get the rest.
  edit->setMinimumWidth(80);
  edit->setMaximumWidth(120);
  // The sweep refuses a value outside its range with the box's label; the
  // box itself refuses only a text that is no number.
  edit->SetRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  edit->SetValue(value);
  auto* caption = new QLabel(label, parent);
  caption->setBuddy(edit);
  form->addRow(caption, edit);
  connect(edit, &QLineEdit::textEdited, this, [this] { RequirementEdited(); });
  connect(edit, &QLineEdit::returnPressed, this, Guarded([this] { StartSweep(true); }));
  return edit;
}

void TAdviserForm::BuildRequirement(QWidget* owner, QVBoxLayout* panel) {
  using namespace gb::calc;
  auto* mode = new QGroupBox(QStringLiteral("Design"), owner);
  mode->setObjectName(QStringLiteral("rgAdviserMode"));
  auto* modeLayout = new QVBoxLayout(mode);
  rbInductor_ = new QRadioButton(QStringLiteral("Inductor (storage choke)"), mode);
  rbInductor_->setObjectName(QStringLiteral("rbAdviseInductor"));
  rbTransformer_ = new QRadioButton(QStringLiteral("Transformer"), mode);
  rbTransformer_->setObjectName(QStringLiteral("rbAdviseTransformer"));
  rbInductor_->setChecked(true);
  modeLayout->addWidget(rbInductor_);
  modeLayout->addWidget(rbTransformer_);
  connect(rbInductor_, &QRadioButton::toggled, this, [this] { Guarded([this] { ModeToggled(); })(); });
  panel->addWidget(mode);

  gbInductor_ = new QGroupBox(QStringLiteral("Inductor requirement"), owner);
  gbInductor_->setObjectName(QStringLiteral("gbAdviseInductor"));
  auto* ind = new QFormLayout(gbInductor_);
  neL_ = AddBox(ind, gbInductor_, "neAdviseL", Label(kBiasLRange), 1,
                RangeTip(kBiasLRange) + QStringLiteral("\nThe inductance as \"DC-BIAS\" takes it; at Idc it falls by "
                                                       "at most dµrev."));
  neIdc_ = AddBox(ind, gbInductor_, "neAdviseIdc", Label(kBiasIdcRange), 2, RangeTip(kBiasIdcRange));
  neRipple_ = AddBox(ind, gbInductor_, "neAdviseRipple", Label(kAdviseRippleRange), 0.4,
                     RangeTip(kAdviseRippleRange) + QStringLiteral("\nPeak to peak; 0: a DC choke (no core loss)."));
  neIndF_ = AddBox(ind, gbInductor_, "neAdviseIndF", Label(kAdviseFrequencyRange), 100,
                   RangeTip(kAdviseFrequencyRange));
  neDuty_ = AddBox(ind, gbInductor_, "neAdviseDuty", Label(kSinDeltaRange), 0.5,
                   RangeTip(kSinDeltaRange) + QStringLiteral(" (below 1)\nThe share of the period the current rises."));
  neDrop_ = AddBox(ind, gbInductor_, "neAdviseDrop", Label(kBiasDropRange), 10,
                   RangeTip(kBiasDropRange) + QStringLiteral("\nAllowed drop of the reversible permeability at Idc."));
  panel->addWidget(gbInductor_);

  gbTransformer_ = new QGroupBox(QStringLiteral("Transformer requirement"), owner);
  gbTransformer_->setObjectName(QStringLiteral("gbAdviseTransformer"));
  auto* tr = new QFormLayout(gbTransformer_);
  neP_ = AddBox(tr, gbTransformer_, "neAdviseP", Label(kAdvisePowerRange), 50,
                RangeTip(kAdvisePowerRange) + QStringLiteral("\nThe power the transformer must transfer."));
  neTrF_ = AddBox(tr, gbTransformer_, "neAdviseTrF", Label(kAdviseFrequencyRange), 100,
                  RangeTip(kAdviseFrequencyRange));
  cbConverter_ = new QComboBox(gbTransformer_);
  cbConverter_->setObjectName(QStringLiteral("cbAdviseConverter"));
  for (const char* item : kConverterItems) cbConverter_->addItem(QString::fromLatin1(item));
  cbConverter_->setAccessibleName(QStringLiteral("Converter type"));
  auto* converterLabel = new QLabel(QStringLiteral("Converter"), gbTransformer_);
  converterLabel->setBuddy(cbConverter_);
  tr->addRow(converterLabel, cbConverter_);
  connect(cbConverter_, &QComboBox::currentIndexChanged, this, [this] { RequirementEdited(); });
  panel->addWidget(gbTransformer_);

  auto* common = new QGroupBox(QStringLiteral("Temperature and winding"), owner);
  common->setObjectName(QStringLiteral("gbAdviseCommon"));
  auto* com = new QFormLayout(common);
  neTa_ = AddBox(com, common, "neAdviseTa", Label(kAdviseAmbientRange), 40,
                 RangeTip(kAdviseAmbientRange) +
                     QStringLiteral("\nAmbient temperature; the core loss is read at Ta + ΔT (the loss tables hold "
                                    "25, 30, 40 … 150 °C)."));
  neDt_ = AddBox(com, common, "neAdviseDt", Label(kAdviseRiseRange), 40,
                 RangeTip(kAdviseRiseRange) + QStringLiteral("\nAllowed temperature rise (a transformer: half to "
                                                             "the copper, half to the ferrite, as \"Ptrans\")."));
  neFcu_ = AddBox(com, common, "neAdviseFcu", Label(kAdviseCopperRange), 0.4,
                  RangeTip(kAdviseCopperRange) + QStringLiteral("\nCopper share of the winding window."));
  panel->addWidget(common);

  auto* filters = new QGroupBox(QStringLiteral("Filters"), owner);
  filters->setObjectName(QStringLiteral("gbAdviseFilters"));
  auto* fil = new QVBoxLayout(filters);
  const auto list = [&](const char* name, const QString& caption, QListWidget*& widget) {
    auto* row = new QHBoxLayout();
    auto* label = new QLabel(caption, filters);
    row->addWidget(label, 1);
    auto* all = new QToolButton(filters);
    all->setText(QStringLiteral("All"));
    all->setObjectName(QStringLiteral("%1All").arg(QLatin1String(name)));
    auto* none = new QToolButton(filters);
    none->setText(QStringLiteral("None"));
    none->setObjectName(QStringLiteral("%1None").arg(QLatin1String(name)));
    row->addWidget(all);
    row->addWidget(none);
    fil->addLayout(row);
    widget = new QListWidget(filters);
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(caption);
    widget->setUniformItemSizes(true);
    widget->setMaximumWidth(200);
    label->setBuddy(widget);
    fil->addWidget(widget);
    QListWidget* target = widget;
    connect(all, &QToolButton::clicked, this, [this, target] {
      CheckAll(target, true);
      RequirementEdited();
    });
    connect(none, &QToolButton::clicked, this, [this, target] {
      CheckAll(target, false);
      RequirementEdited();
    });
    connect(widget, &QListWidget::itemChanged, this, [this] { RequirementEdited(); });
  };
  list("lwAdviseFamilies", QStringLiteral("Core families"), lwFamilies_);
  list("lwAdviseGrades", QStringLiteral("Grades"), lwGrades_);
  auto* limits = new QFormLayout();
  neMaxVe_ = AddBox(limits, filters, "neAdviseMaxVe", QStringLiteral("Largest Ve [mm³]"), 0,
                    QStringLiteral("Only cores with Ve at most this; empty: no limit."));
  neMaxVe_->clear();
  neMaxVe_->setPlaceholderText(QStringLiteral("no limit"));
  seTop_ = new QSpinBox(filters);
  seTop_->setObjectName(QStringLiteral("seAdviseTop"));
  seTop_->setRange(0, 100000);
  seTop_->setSpecialValueText(QStringLiteral("all"));
  seTop_->setValue(0);
  seTop_->setAccessibleName(QStringLiteral("Designs listed"));
  seTop_->setToolTip(QStringLiteral("Only the first N designs in rank order; all: every design."));
  auto* topLabel = new QLabel(QStringLiteral("Designs listed"), filters);
  topLabel->setBuddy(seTop_);
  limits->addRow(topLabel, seTop_);
  connect(seTop_, &QSpinBox::valueChanged, this, [this] { RequirementEdited(); });
  fil->addLayout(limits);
  panel->addWidget(filters);

  auto* buttons = new QHBoxLayout();
  btnRun_ = new QPushButton(QStringLiteral("Run"), owner);
  btnRun_->setObjectName(QStringLiteral("btnAdviseRun"));
  btnRun_->setToolTip(QStringLiteral("Search every core type with every grade for the requirement"));
  btnCancel_ = new QPushButton(QStringLiteral("Cancel"), owner);
  btnCancel_->setObjectName(QStringLiteral("btnAdviseCancel"));
  btnCancel_->setEnabled(false);
  buttons->addWidget(btnRun_);
  buttons->addWidget(btnCancel_);
  panel->addLayout(buttons);
  connect(btnRun_, &QPushButton::clicked, this, Guarded([this] { Run(); }));
  connect(btnCancel_, &QPushButton::clicked, this, Guarded([this] { CancelSweep(); }));
  pbSweep_ = new QProgressBar(owner);
  pbSweep_->setObjectName(QStringLiteral("pbAdviseSweep"));
  pbSweep_->setRange(0, 1);
  pbSweep_->setValue(0);
  pbSweep_->setAccessibleName(QStringLiteral("Candidates searched"));
  panel->addWidget(pbSweep_);
  panel->addStretch();
}

void TAdviserForm::BuildResults(QWidget* right) {
  auto* layout = new QVBoxLayout(right);
  layout->setContentsMargins(0, 0, 0, 0);
  lblSummary_ = new gb::widgets::TWrappedLabel(QString(), right);
  lblSummary_->setObjectName(QStringLiteral("lblAdviseSummary"));
  lblSummary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblWarnings_ = new gb::widgets::TWrappedLabel(QString(), right);
  lblWarnings_->setObjectName(QStringLiteral("lblAdviseWarnings"));
  lblWarnings_->setTextFormat(Qt::RichText);
  lblWarnings_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                        Qt::LinksAccessibleByKeyboard);
  lblWarnings_->setVisible(false);
  // The notes in short (their first clause), the whole on demand: the table
  // and the chart keep the room on a small window.
  connect(lblWarnings_, &QLabel::linkActivated, this, [this] {
    warningsExpanded_ = !warningsExpanded_;
    ShowWarnings();
  });
  layout->addWidget(lblSummary_);
  layout->addWidget(lblWarnings_);

  // The row wraps when the window is narrow or the font large.
  auto* toolRow = new QWidget(right);
  toolRow->setObjectName(QStringLiteral("pnlAdviseTools"));
  auto* tools = new gb::widgets::TFlowLayout(toolRow, 8, 4);
  tools->setContentsMargins(0, 0, 0, 0);
  cbBestPerFamily_ = new QCheckBox(QStringLiteral("Best per family"), right);
  cbBestPerFamily_->setObjectName(QStringLiteral("cbAdviseBestPerFamily"));
  cbBestPerFamily_->setToolTip(QStringLiteral("Only the first design of each core family in rank order"));
  connect(cbBestPerFamily_, &QCheckBox::toggled, this, [this](bool on) { SetBestPerFamily(on); });
  btnOpen_ = new QPushButton(QStringLiteral("Open design"), right);
  btnOpen_->setObjectName(QStringLiteral("btnAdviseOpen"));
  btnOpen_->setToolTip(QStringLiteral("Show the selected design on \"DC-BIAS\" or \"Ptrans\" of the core window"));
  btnOpen_->setEnabled(false);
  connect(btnOpen_, &QPushButton::clicked, this, Guarded([this] { OpenDesign(); }));
  tbExport_ = new QToolButton(right);
  tbExport_->setObjectName(QStringLiteral("tbAdviseExport"));
  tbExport_->setText(QStringLiteral("Export table"));
  tbExport_->setPopupMode(QToolButton::InstantPopup);
  tbExport_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* exportMenu = new QMenu(tbExport_);
  exportMenu->setObjectName(QStringLiteral("mnuAdviseExport"));
  const std::pair<int, const char*> kinds[] = {
      {gb::charts::kExportXls, "Excel workbook (.xls)"}, {gb::charts::kExportXlsx, "Excel workbook (.xlsx)"},
      {gb::charts::kExportOds, "OpenDocument spreadsheet (.ods)"}, {gb::charts::kExportTxt, "Text file (.txt)"},
      {gb::charts::kExportHtml, "HTML file (.htm)"}, {gb::charts::kExportXml, "XML file (.xml)"}};
  for (const auto& [kind, caption] : kinds) {
    QAction* action = exportMenu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QStringLiteral("acAdviseExport%1").arg(gb::charts::ExportExtension(kind)));
    connect(action, &QAction::triggered, this, Guarded([this, kind = kind] { ExportTable(kind); }));
  }
  tbExport_->setMenu(exportMenu);
  btnCopy_ = new QPushButton(QStringLiteral("Copy table"), right);
  btnCopy_->setObjectName(QStringLiteral("btnAdviseCopy"));
  btnCopy_->setToolTip(QStringLiteral("The table as it shows, onto the clipboard"));
  connect(btnCopy_, &QPushButton::clicked, this, Guarded([this] { CopyTable(); }));
  tools->addWidget(cbBestPerFamily_);
  tools->addWidget(btnOpen_);
  tools->addWidget(tbExport_);
  tools->addWidget(btnCopy_);
  layout->addWidget(toolRow);

  auto* split = new QSplitter(Qt::Vertical, right);
  split->setObjectName(QStringLiteral("splAdviser"));
  split->setChildrenCollapsible(false);
  table_ = new QTableView(split);
  table_->setObjectName(QStringLiteral("tvAdviseDesigns"));
  table_->setAccessibleName(QStringLiteral("Designs"));
  table_->setModel(proxy_);
  table_->setSortingEnabled(true);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setAlternatingRowColors(true);
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table_->horizontalHeader()->setHighlightSections(false);
  table_->setMinimumHeight(100);
  table_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* openAction = new QAction(QStringLiteral("Open design"), table_);
  connect(openAction, &QAction::triggered, this, Guarded([this] { OpenDesign(); }));
  auto* copyAction = new QAction(QStringLiteral("Copy table"), table_);
  connect(copyAction, &QAction::triggered, this, Guarded([this] { CopyTable(); }));
  table_->addAction(openAction);
  table_->addAction(copyAction);
  // Default order: smallest Ve, then the lowest loss (ties keep the rank order).
  table_->sortByColumn(kIndVe, Qt::AscendingOrder);
  connect(table_, &QTableView::doubleClicked, this, Guarded([this] { OpenDesign(); }));
  table_->installEventFilter(this);  // a new font: new column widths and row heights
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { CurrentRowChanged(); });

  chart_ = new gb::charts::TChartView(split);
  chart_->setObjectName(QStringLiteral("AdviserChart"));
  chart_->setMinimumHeight(150);
  split->addWidget(table_);
  split->addWidget(chart_);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  split->setSizes({1, 1});  // half and half
  layout->addWidget(split, 1);
}

void TAdviserForm::ReadCatalogue() {
  const gb::widgets::BusyCursor busy;
  catalogue_ = std::make_shared<const gb::calc::TAdviserCatalogue>(gb::calc::ReadAdviserCatalogue(dm_));
  model_->SetCatalogue(catalogue_);
}

void TAdviserForm::FillFilterLists() {
  // The families and grades of the catalogue; a choice made before stays.
  const auto fill = [](QListWidget* list, const QStringList& names) {
    QStringList unchecked;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->checkState() != Qt::Checked) unchecked << list->item(i)->text();
    const QSignalBlocker quiet(list);
    list->clear();
    for (const QString& name : names) {
      auto* item = new QListWidgetItem(name, list);
      item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      item->setCheckState(unchecked.contains(name) ? Qt::Unchecked : Qt::Checked);
    }
    const int rows = std::min<int>(int(names.size()), 6);
    list->setFixedHeight(list->sizeHintForRow(0) * std::max(rows, 3) + 2 * list->frameWidth() + 2);
  };
  QStringList families, grades;
  for (const auto& core : catalogue_->cores)
    if (!families.contains(core.family)) families << core.family;
  for (const auto& grade : catalogue_->grades) grades << grade.name;
  fill(lwFamilies_, families);
  fill(lwGrades_, grades);
}

TAdviserMode TAdviserForm::Mode() const {
  return rbTransformer_->isChecked() ? TAdviserMode::kTransformer : TAdviserMode::kInductor;
}

void TAdviserForm::SetMode(TAdviserMode mode) {
  (mode == TAdviserMode::kTransformer ? rbTransformer_ : rbInductor_)->setChecked(true);
}

void TAdviserForm::ModeToggled() {
  const bool inductor = Mode() == TAdviserMode::kInductor;
  gbInductor_->setVisible(inductor);
  gbTransformer_->setVisible(!inductor);
  runner_->Cancel();
  model_->Clear(Mode());
  table_->sortByColumn(inductor ? int(kIndVe) : int(kTrVe), Qt::AscendingOrder);
  chart_->SetTitle(inductor ? QStringLiteral("Ve against total loss") : QStringLiteral("Ve against Ptrans margin"));
  chart_->SetBottomAxis(QStringLiteral("Ve [mm³]"), true);
  chart_->SetLeftAxis(inductor ? QStringLiteral("Ptotal [W]") : QStringLiteral("Ptrans / P"), true);
  DrawChart();
  RequirementEdited();
}

void TAdviserForm::RequirementEdited() {
  if (debounce_) debounce_->start(kDebounceMs);
}

TAdviserForm::TReading TAdviserForm::ReadRequirement() const {
  TReading r;
  gb::calc::TAdviserInputs& in = r.inputs;
  in.mode = Mode();
  const auto value = [&r](TNumEdit* box, double& target) {
    if (!r.refusal.isEmpty()) return;
    const std::optional<double> v = box->TryValue();
    if (!v) {
      r.refusal = QStringLiteral("Invalid numeric value \"%1\" in \"%2\"!").arg(box->text().trimmed(), box->accessibleName());
      r.field = box;
      return;
    }
    target = *v;
  };
  if (in.mode == TAdviserMode::kInductor) {
    auto& q = in.inductor;
    value(neL_, q.L);
    value(neIdc_, q.Idc);
    value(neRipple_, q.ripple);
    value(neIndF_, q.f);
    value(neDuty_, q.duty);
    value(neDrop_, q.drop);
    value(neTa_, q.Ta);
    value(neDt_, q.dT);
    value(neFcu_, q.fCu);
  } else {
    auto& q = in.transformer;
    value(neP_, q.P);
    value(neTrF_, q.f);
    q.converter = cbConverter_->currentIndex();
    value(neTa_, q.Ta);
    value(neDt_, q.dT);
    value(neFcu_, q.fCu);
  }
  if (!r.refusal.isEmpty()) return r;

  bool none = false;
  in.filters.families = Checked(lwFamilies_, none);
  if (none) {
    r.refusal = QStringLiteral("Core families: pick at least one family!");
    r.field = lwFamilies_;
    return r;
  }
  in.filters.grades = Checked(lwGrades_, none);
  if (none) {
    r.refusal = QStringLiteral("Grades: pick at least one grade!");
    r.field = lwGrades_;
    return r;
  }
  if (!neMaxVe_->text().trimmed().isEmpty()) {
    double maxVe = 0;
    value(neMaxVe_, maxVe);
    if (!r.refusal.isEmpty()) return r;
    in.filters.maxVe = maxVe;
  }
  if (seTop_->value() > 0) in.filters.top = seTop_->value();

  if (const auto refused = gb::calc::CheckAdviserInputs(*catalogue_, in)) {
    r.refusal = refused->text;
    const bool inductor = in.mode == TAdviserMode::kInductor;
    const std::pair<const char*, QWidget*> boxes[] = {
        {"l", neL_},         {"idc", neIdc_}, {"ripple", neRipple_},
        {"f", inductor ? static_cast<QWidget*>(neIndF_) : neTrF_},
        {"duty", neDuty_},   {"drop", neDrop_}, {"p", neP_},
        {"converter", cbConverter_}, {"ta", neTa_}, {"dt", neDt_},
        {"fcu", neFcu_},     {"families", lwFamilies_}, {"grades", lwGrades_},
        {"max-ve", neMaxVe_}, {"top", seTop_}};
    for (const auto& [option, box] : boxes)
      if (refused->input == QLatin1String(option)) r.field = box;
    // The message names the box it refuses ("Invalid duty cycle!" alone does not).
    const QString label = r.field ? r.field->accessibleName() : QString();
    if (!label.isEmpty() && !r.refusal.contains(label, Qt::CaseInsensitive)) r.refusal = label + QStringLiteral(": ") + r.refusal;
  }
  return r;
}

void TAdviserForm::ShowRefusal(const TReading& reading, bool explicitRun) {
  // Nothing shown may belong to another requirement.
  runner_->Cancel();
  model_->Clear(reading.inputs.mode);
  DrawChart();
  progressTimer_->stop();
  chartTimer_->stop();
  pbSweep_->setRange(0, 1);
  pbSweep_->setValue(0);
  btnCancel_->setEnabled(false);
  SetSummary(QStringLiteral("The requirement is refused: ") + reading.refusal, true);
  warnings_.clear();
  ShowWarnings();
  if (explicitRun) {
    gb::widgets::ShowWarning(reading.refusal, this);
    if (reading.field) {
      reading.field->setFocus();
      if (auto* edit = qobject_cast<QLineEdit*>(reading.field)) edit->selectAll();
    }
  }
  emit SweepFinished();
}

void TAdviserForm::Run() { StartSweep(true); }

void TAdviserForm::StartSweep(bool explicitRun) {
  debounce_->stop();
  if (explicitRun) {
    // New user cores and grades since the window opened take part.
    ReadCatalogue();
    FillFilterLists();
  }
  const TReading reading = ReadRequirement();
  if (!reading.refusal.isEmpty()) {
    ShowRefusal(reading, explicitRun);
    return;
  }
  shownInputs_ = reading.inputs;
  model_->Clear(reading.inputs.mode);
  table_->resizeColumnsToContents();
  DrawChart();
  warnings_.clear();
  ShowWarnings();
  SetSummary(QStringLiteral("Searching …"));
  pbSweep_->setRange(0, 1);
  pbSweep_->setValue(0);
  btnCancel_->setEnabled(true);
  runner_->Start(catalogue_, reading.inputs);
  progressTimer_->start();
  chartTimer_->start();
}

void TAdviserForm::CancelSweep() {
  runner_->Cancel();
  btnCancel_->setEnabled(false);
}

bool TAdviserForm::Running() const { return runner_->Running(); }
bool TAdviserForm::SweepPending() const { return debounce_->isActive(); }

void TAdviserForm::ShowProgress() {
  if (!runner_->Running()) return;
  const int total = runner_->Total(), done = runner_->Done();
  pbSweep_->setRange(0, std::max(1, total));
  pbSweep_->setValue(std::min(done, std::max(1, total)));
  const QLocale locale;
  SetSummary(QStringLiteral("Searching: %1 of %2 candidates, %3 designs so far …")
                 .arg(locale.toString(done), locale.toString(total), locale.toString(model_->rowCount())));
}

void TAdviserForm::ShowResult(const gb::calc::TAdviserResults& results) {
  progressTimer_->stop();
  chartTimer_->stop();
  btnCancel_->setEnabled(false);
  pbSweep_->setRange(0, std::max(1, results.candidates));
  pbSweep_->setValue(results.cancelled ? runner_->Done() : std::max(1, results.candidates));
  // The current design stays current in the ranked table.
  const int current = CurrentModelRow();
  const int core = model_->Core(current), grade = model_->Grade(current);
  model_->SetResult(results);
  proxy_->BestChanged();
  table_->resizeColumnsToContents();
  if (current >= 0) SelectModelRow(model_->RowOf(core, grade));
  SetSummary(AdviserSummary(shownInputs_, results, runner_->Done()));
  warnings_ = results.warnings;
  ShowWarnings();
  DrawChart();
  emit SweepFinished();
}

void TAdviserForm::SweepFailed(const QString& message) {
  progressTimer_->stop();
  chartTimer_->stop();
  btnCancel_->setEnabled(false);
  SetSummary(QStringLiteral("The search failed: ") + message, true);
  emit SweepFinished();
  gb::widgets::ReportFailure(message);
}

void TAdviserForm::SetSummary(const QString& text, bool refusal) {
  lblSummary_->setText(text);
  QPalette palette = lblSummary_->parentWidget()->palette();
  if (refusal)
    palette.setColor(QPalette::WindowText,
                     gb::widgets::ReadableOn(palette.color(QPalette::Window), QColor(0xC0, 0x00, 0x00)));
  lblSummary_->setPalette(palette);
}

QString TAdviserForm::SummaryText() const { return lblSummary_->text(); }
QString TAdviserForm::WarningsText() const { return warnings_.join(QLatin1Char('\n')); }

void TAdviserForm::ShowWarnings() {
  QStringList lines;
  bool shortened = false;
  for (const QString& warning : warnings_) {
    QString line = warning;
    const qsizetype clause = line.indexOf(QStringLiteral(": "));
    if (!warningsExpanded_ && clause > 0) {
      line = line.left(clause) + QLatin1Char('.');
      shortened = true;
    }
    lines << line.toHtmlEscaped();
  }
  QString html = lines.join(QStringLiteral("<br>"));
  if (shortened || warningsExpanded_)
    html += warningsExpanded_ ? QStringLiteral(" <a href=\"less\">less</a>") : QStringLiteral(" <a href=\"more\">why</a>");
  lblWarnings_->setText(html);
  lblWarnings_->setToolTip(warnings_.join(QLatin1Char('\n')));
  lblWarnings_->setVisible(!warnings_.isEmpty());
}

void TAdviserForm::SetBestPerFamily(bool on) {
  if (cbBestPerFamily_->isChecked() != on) {
    cbBestPerFamily_->setChecked(on);  // comes back here through toggled
    return;
  }
  proxy_->SetBestPerFamily(on);
  DrawChart();
  MarkCurrentPoint();
}

int TAdviserForm::ViewRowOf(int modelRow) const {
  if (modelRow < 0 || modelRow >= model_->rowCount()) return -1;
  return proxy_->mapFromSource(model_->index(modelRow, 0)).row();
}

int TAdviserForm::CurrentModelRow() const {
  const QModelIndex current = table_->selectionModel()->currentIndex();
  if (!current.isValid()) return -1;
  return proxy_->mapToSource(current).row();
}

void TAdviserForm::SelectModelRow(int modelRow) {
  const int row = ViewRowOf(modelRow);
  if (row < 0) return;
  table_->selectRow(row);
  table_->scrollTo(proxy_->index(row, 0));
}

void TAdviserForm::CurrentRowChanged() {
  btnOpen_->setEnabled(CurrentModelRow() >= 0);
  MarkCurrentPoint();
}

bool TAdviserForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_ && event->type() == QEvent::FontChange)
    QTimer::singleShot(0, this, [this] {
      table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
      table_->resizeColumnsToContents();
    });
  return QWidget::eventFilter(watched, event);
}

// ---- chart ----------------------------------------------------------------

void TAdviserForm::EnsureSeries() {
  // "Clear chart" deletes the curves; they come back with the next drawing.
  if (!designsSeries_) {
    auto* s = new QScatterSeries();
    s->setName(QStringLiteral("Designs"));
    s->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    s->setMarkerSize(7);
    s->setColor(gb::charts::CurveColour(0));
    s->setBorderColor(gb::charts::CurveColour(0).darker(130));
    chart_->chart()->addSeries(s);
    s->attachAxis(chart_->BottomAxis());
    s->attachAxis(chart_->LeftAxis());
    connect(s, &QXYSeries::clicked, this, [this](const QPointF& p) { ChartClicked(p); });
    connect(s, &QXYSeries::hovered, this, [this, s](const QPointF& p, bool state) {
      if (!state) return QToolTip::hideText();
      const auto& points = s->points();
      for (qsizetype i = 0; i < points.size(); ++i)
        if (points[i] == p && std::size_t(i) < pointRows_.size()) {
          const int row = pointRows_[std::size_t(i)];
          QToolTip::showText(QCursor::pos(),
                             model_->index(row, kIndCore).data().toString() + QLatin1Char(' ') +
                                 model_->index(row, kIndGrade).data().toString(),
                             chart_);
        }
    });
    designsSeries_ = s;
  }
  if (!frontSeries_) {
    auto* s = new QLineSeries();
    s->setName(QStringLiteral("Pareto front"));
    QPen pen(QColor(0xD0, 0x2B, 0x2B));
    pen.setWidth(2);
    s->setPen(pen);
    s->setPointsVisible(true);
    s->setMarkerSize(6);
    chart_->chart()->addSeries(s);
    s->attachAxis(chart_->BottomAxis());
    s->attachAxis(chart_->LeftAxis());
    connect(s, &QXYSeries::clicked, this, [this](const QPointF& p) { ChartClicked(p); });
    frontSeries_ = s;
  }
  if (!markSeries_) {
    auto* s = new QScatterSeries();
    s->setName(QStringLiteral("Selected"));
    s->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    s->setMarkerSize(13);
    s->setColor(Qt::transparent);
    s->setBorderColor(QColor(0x2E, 0x9A, 0x3C));
    QPen pen(QColor(0x2E, 0x9A, 0x3C));
    pen.setWidth(3);
    s->setPen(pen);
    chart_->chart()->addSeries(s);
    s->attachAxis(chart_->BottomAxis());
    s->attachAxis(chart_->LeftAxis());
    markSeries_ = s;
  }
}

void TAdviserForm::DrawChart() {
  chartDirty_ = false;
  EnsureSeries();
  // The designs the table shows (its filter applies), a known loss each.
  std::vector<gb::magnetics::TRealPoint> all, front;
  pointRows_.clear();
  std::vector<int> frontRows;
  for (int r = 0; r < proxy_->rowCount(); ++r) {
    const int row = proxy_->mapToSource(proxy_->index(r, 0)).row();
    const std::optional<double> y = model_->ChartValue(row);
    if (!y) continue;
    all.push_back({model_->Ve(row), *y});
    pointRows_.push_back(row);
    if (model_->Pareto(row)) frontRows.push_back(row);
  }
  // The front as a line: by Ve, then by the second figure as it ranks.
  std::sort(frontRows.begin(), frontRows.end(), [this](int a, int b) { return model_->RanksBefore(a, b); });
  for (int row : frontRows) front.push_back({model_->Ve(row), *model_->ChartValue(row)});
  designsSeries_->clear();
  frontSeries_->clear();
  chart_->AddPoints(designsSeries_, all);
  chart_->AddPoints(frontSeries_, front);
  MarkCurrentPoint();
}

std::optional<QPointF> TAdviserForm::MarkedPoint() const {
  if (!markSeries_ || markSeries_->count() == 0) return std::nullopt;
  return markSeries_->at(0);
}

int TAdviserForm::ChartPointCount() const { return designsSeries_ ? int(designsSeries_->count()) : 0; }
int TAdviserForm::FrontPointCount() const { return frontSeries_ ? int(frontSeries_->count()) : 0; }

void TAdviserForm::MarkCurrentPoint() {
  EnsureSeries();
  const int row = CurrentModelRow();
  const std::optional<double> y = row >= 0 ? model_->ChartValue(row) : std::nullopt;
  markSeries_->clear();
  if (y) markSeries_->append(model_->Ve(row), *y);
}

void TAdviserForm::ChartClicked(const QPointF& value) {
  if (!designsSeries_ || pointRows_.empty()) return;
  // The nearest design point on screen.
  const QPointF at = chart_->chart()->mapToPosition(value, designsSeries_);
  double best = std::numeric_limits<double>::infinity();
  int chosen = -1;
  const auto& points = designsSeries_->points();
  for (qsizetype i = 0; i < points.size() && std::size_t(i) < pointRows_.size(); ++i) {
    const QPointF p = chart_->chart()->mapToPosition(points[i], designsSeries_);
    const double d = std::hypot(p.x() - at.x(), p.y() - at.y());
    if (d < best) {
      best = d;
      chosen = pointRows_[std::size_t(i)];
    }
  }
  if (chosen >= 0) SelectModelRow(chosen);
}

// ---- open, export ---------------------------------------------------------

std::optional<TAdviserDesignRequest> TAdviserForm::DesignRequest() const {
  const int row = CurrentModelRow();
  if (row < 0) return std::nullopt;
  using namespace gb::calc;
  TAdviserDesignRequest r;
  const auto key = [this](const QString& sql, const QString& name) {
    const gb::data::TDataSet set = dm_.Query(sql, {{QStringLiteral("name"), name}});
    return set.IsEmpty() ? -1 : set.Value(0, 0).toInt();
  };
  QString kerntyp, grade;
  if (const auto* d = model_->Inductor(row)) {
    const TInductorRequirement& q = shownInputs_.inductor;
    kerntyp = d->kerntyp;
    grade = d->gradeName;
    r.page = kDcBiasPage;
    // "DC-BIAS" at 100 °C, as the adviser designs the choke.
    r.inputs = {{QString::fromLatin1(kBiasLRange.box), q.L},
                {QString::fromLatin1(kBiasIdcRange.box), q.Idc},
                {QString::fromLatin1(kBiasDropRange.box), q.drop},
                {QStringLiteral("rgTemperature"), 1}};
  } else if (const auto* d = model_->Transformer(row)) {
    const TTransformerRequirement& q = shownInputs_.transformer;
    kerntyp = d->kerntyp;
    grade = d->gradeName;
    r.page = kPtransPage;
    // "Ptrans" with the core type's Rth, Rac/Rdc 1 and ΔT half to the copper, half to the ferrite.
    r.inputs = {{QString::fromLatin1(kPtransRthRange.box), d->rth},
                {QString::fromLatin1(kPtransFrequencyRange.box), q.f},
                {QStringLiteral("rgPConverterType"), q.converter},
                {QString::fromLatin1(kPtransCopperRange.box), q.fCu},
                {QString::fromLatin1(kPtransRacRdcRange.box), 1},
                {QString::fromLatin1(kPtransCopperRiseRange.box), q.dT / 2},
                {QString::fromLatin1(kPtransFerriteRiseRange.box), q.dT / 2}};
  } else {
    return std::nullopt;
  }
  r.kerntyp = kerntyp;
  r.grade = grade;
  // The displayed variant of the type, as the sweep read it.
  r.coreKey = key(QStringLiteral("SELECT N FROM Kernform WHERE Kerntyp = :name AND Anzeige = 1 ORDER BY N"), kerntyp);
  r.materialKey = key(QStringLiteral("SELECT N FROM Material WHERE Name = :name ORDER BY N"), grade);
  return r;
}

void TAdviserForm::OpenDesign() {
  const std::optional<TAdviserDesignRequest> request = DesignRequest();
  if (!request) return;
  if (request->coreKey < 0 || request->materialKey < 0) {
    gb::widgets::ShowWarning(QStringLiteral("The catalogue no longer holds %1 in %2: run the search again.")
                                 .arg(request->kerntyp, request->grade),
                             this);
    return;
  }
  emit OpenDesignRequested(*request);
}

gb::charts::TSheet TAdviserForm::TableSheet() const { return AdviserSheet(*proxy_, *model_); }

void TAdviserForm::ExportTable(int kind) {
  if (proxy_->rowCount() == 0) {
    gb::widgets::ShowWarning(QStringLiteral("The table has no designs; nothing was exported."), this);
    return;
  }
  ExportAdviserSheet(this, TableSheet(), kind);
}

void TAdviserForm::CopyTable() { CopyAdviserSheet(TableSheet()); }

}  // namespace gb::advwin
