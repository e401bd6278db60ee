#include "TCoreForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "AlValuePage.h"
#include "DataOverviewPage.h"
#include "DcBiasPage.h"
#include "HarmDistPage.h"
#include "ImpedancePage.h"
#include "NonsinusPage.h"
#include "PtransPage.h"
#include "UeTPage.h"
#include "WireCalcPage.h"
#include "widgets/BusyCursor.h"
#include "widgets/Reporter.h"
#include "widgets/ControlHelpers.h"
#include "widgets/TFlowLayout.h"
#include "widgets/TListComboBox.h"
#include "widgets/TNumEdit.h"
#include "widgets/TWholeNumberBox.h"
#include "widgets/Guarded.h"
#include "widgets/TLazyTabPages.h"
#include "widgets/TWrappedLabel.h"
#include "calc/PageFilters.h"
#include "calc/Ptrans.h"
#include "data/TDm.h"
#include "matedit/TUserMaterialMenu.h"

namespace gb::corewin {

using gb::data::TStandingList;

namespace {
const QString kCalculate = QStringLiteral("Calculate");
const QString kCoresData = QStringLiteral("Core's data");

int FieldColumn(const TStandingList& list, const QString& field) {
  const QStringList& names = list.FieldNames();
  for (int i = 0; i < names.size(); ++i)
    if (names[i].compare(field, Qt::CaseInsensitive) == 0) return i;
  return 0;
}
}  // namespace

TCoreForm::TCoreForm(gb::data::TDm& dm, QWidget* parent) : QWidget(parent), TTamiqForm(this), dm_(dm) {
  setObjectName(QStringLiteral("CoreForm"));
  setWindowTitle(QStringLiteral("Core and material selection"));
  // Small enough for the main window at its minimum size: the pages scroll
  // and the selection band wraps, so every control stays reachable.
  setMinimumSize(600, 400);

  AddAction(QStringLiteral("acCalculateAl"), kCalculate, QStringLiteral("Calculate"), AlValue);
  AddAction(QStringLiteral("acUevsT"), kCalculate, QStringLiteral("Calculate"), UeT);
  AddAction(QStringLiteral("acPtrans"), kCalculate, QStringLiteral("Calculate"), PTrans);
  AddAction(QStringLiteral("acDCBias"), kCalculate, QStringLiteral("Calculate"), Bias);
  AddAction(QStringLiteral("acPlotDCBias"), kCalculate, QStringLiteral("Plot"), Bias);
  AddAction(QStringLiteral("acHarmDist"), kCalculate, QStringLiteral("Calculate"), HarmDist);
  AddAction(QStringLiteral("acWireCalc"), kCalculate, QStringLiteral("Calculate"), WireCalc);
  AddAction(QStringLiteral("acSinusoidal"), kCalculate, QStringLiteral("Calculate"), Nonsinus);
  AddAction(QStringLiteral("acImpedance"), kCalculate, QStringLiteral("Calculate"), Impedance);
  AddAction(QStringLiteral("acCopyCoreData"), kCoresData, QStringLiteral("Create user data from selected core"),
            DataOverview);
  AddAction(QStringLiteral("acRefreshUserData"), kCoresData, QStringLiteral("Refresh data"), DataOverview);
  AddAction(QStringLiteral("acExportUserCoreData"), kCoresData, QStringLiteral("Export data into Excel"),
            DataOverview);

  auto* layout = new QVBoxLayout(this);
  auto* band = new QGroupBox(QStringLiteral("Core and material selection"), this);
  band->setObjectName(QStringLiteral("gbCoreSel"));
  BuildSelectionBand(band);
  layout->addWidget(band);

  pgMain_ = new QTabWidget(this);
  pgMain_->setObjectName(QStringLiteral("pgMain"));
  AddPages();
  layout->addWidget(pgMain_, 1);

  // A user's page change runs the handler once the tab has switched; a caller
  // that sets the page and runs the handler itself runs it only once.  Posted
  // ahead of the other events, it comes before the page's first painting:
  // the page is painted once, with its selectors and results, laid out.
  connect(pgMain_, &QTabWidget::currentChanged, this, [this] {
    pageChangePending_ = true;
    QCoreApplication::postEvent(this, new QEvent(PageChangeEvent()), Qt::HighEventPriority);
  });

  // The standing lists call back while this window exists.
  connect(dm_.adsCoreList(), &TStandingList::CurrentRowChanged, this, &TCoreForm::dsCoreListDataChange);
  connect(dm_.adsMaterialList(), &TStandingList::CurrentRowChanged, this, &TCoreForm::dsMaterialListDataChange);
  connect(dm_.adsCoreHeadList(), &TStandingList::CurrentRowChanged, this, &TCoreForm::SyncCombos);
  connect(dm_.adsCoreHeadList(), &TStandingList::CurrentRowChanged, this, &TCoreForm::dsCoreHeadListDataChange);
  connect(dm_.adsMaterialList(), &TStandingList::CurrentRowChanged, this, &TCoreForm::SyncCombos);

  // Creation: page 0, the hidden material page, the variants, the user cores.
  {
    const QSignalBlocker blocker(pgMain_);
    pgMain_->setCurrentIndex(DataOverview);
  }
  pgMainChange();
  SetProfileAndHoleChecks();
  FilterCoreVariants();
  // The grid of user cores is read when its page is made.
  TDataOverviewPage::RefreshCoreLists(dm_, /*onlyIfChanged=*/true);
  dsCoreListDataChange();
  dsMaterialListDataChange();
  dsCoreHeadListDataChange();
  gb::widgets::SetGroupBoxHeaderCaptions(this);
  FinishCreate();
  building_ = false;
}

TCoreForm::~TCoreForm() = default;

QEvent::Type TCoreForm::PageChangeEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

bool TCoreForm::event(QEvent* event) {
  if (event->type() != PageChangeEvent()) return QWidget::event(event);
  gb::widgets::Guarded([this] {
    if (!pageChangePending_) return;
    pgMainChange();
    gb::widgets::SettleLayouts();
  })();
  return true;
}

void TCoreForm::AddPages() {
  pages_ = new gb::widgets::TLazyTabPages(pgMain_);
  pages_->Add(QStringLiteral("Input data used for calculations"),
              [this](QWidget* h) { return overview_ = new TDataOverviewPage(*this, h); });
  pages_->Add(QStringLiteral("Al value"), [this](QWidget* h) { return alValue_ = new TAlValuePage(*this, h); });
  pages_->Add(QStringLiteral("µe vs. T"), [this](QWidget* h) { return ueT_ = new TUeTPage(*this, h); });
  pages_->Add(QStringLiteral("Ptrans"), [this](QWidget* h) { return ptrans_ = new TPtransPage(*this, h); });
  pages_->Add(QStringLiteral("DC-BIAS"), [this](QWidget* h) { return dcBias_ = new TDcBiasPage(*this, h); });
  pages_->Add(QStringLiteral("Harm. distortion"), [this](QWidget* h) { return harmDist_ = new THarmDistPage(*this, h); });
  pages_->Add(QStringLiteral("Wire calculation"), [this](QWidget* h) { return wire_ = new TWireCalcPage(*this, h); });
  pages_->Add(QStringLiteral("Non-sinusoidal core loss density"),
              [this](QWidget* h) { return nonsinus_ = new TNonsinusPage(*this, h); });
  pages_->Add(QStringLiteral("Impedance Z"), [this](QWidget* h) { return impedance_ = new TImpedancePage(*this, h); });
  pages_->SetOnMade([this](int page, QWidget* widget) { PageMade(page, widget); });
}

void TCoreForm::PageMade(int page, QWidget* widget) {
  // The window's own fonts: sizes as the rest of the window has them now
  // (the user's font may have been set on it), headings bold.
  gb::widgets::SetGroupBoxHeaderCaptions(widget, findChild<QGroupBox*>(QStringLiteral("gbCoreSel")));
  switch (page) {
    case DataOverview:
      overview_->RefreshUserData(/*onlyIfChanged=*/true);
      InvisibleMaterialControls();
      break;
    case PTrans:
      PresetPtrans();
      break;
    default:
      break;
  }
}

bool TCoreForm::IsPageMade(int page) const { return pages_->IsMade(page); }

bool TCoreForm::MakeNextPage() { return pages_->MakeNext(); }

void TCoreForm::ReadUserCoresAgain() {
  // Nothing to read when nobody has written user cores since they were read.
  dm_.AttachMadeUserDatabase();
  if (!dm_.ListsMayLackUserChanges()) return;
  if (overview_)
    overview_->RefreshUserData(/*onlyIfChanged=*/true);
  else
    TDataOverviewPage::RefreshCoreLists(dm_, /*onlyIfChanged=*/true);
}

TDataOverviewPage* TCoreForm::DataOverviewPage() const {
  pages_->Page(DataOverview);
  return overview_;
}
TAlValuePage* TCoreForm::AlValuePage() const {
  pages_->Page(AlValue);
  return alValue_;
}
TUeTPage* TCoreForm::UeTPage() const {
  pages_->Page(UeT);
  return ueT_;
}
TPtransPage* TCoreForm::PtransPage() const {
  pages_->Page(PTrans);
  return ptrans_;
}
TWireCalcPage* TCoreForm::WireCalcPage() const {
  pages_->Page(WireCalc);
  return wire_;
}
TDcBiasPage* TCoreForm::DcBiasPage() const {
  pages_->Page(Bias);
  return dcBias_;
}
TImpedancePage* TCoreForm::ImpedancePage() const {
  pages_->Page(Impedance);
  return impedance_;
}
THarmDistPage* TCoreForm::HarmDistPage() const {
  pages_->Page(HarmDist);
  return harmDist_;
}
TNonsinusPage* TCoreForm::NonsinusPage() const {
  pages_->Page(Nonsinus);
  return nonsinus_;
}

QAction* TCoreForm::AddAction(const QString& name, const QString& category, const QString& caption, int page) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  action->setProperty("category", category);
  actions_ << action;
  // The command is the page's: given before the page is made, it makes the
  // page (which takes the command up) and is given again.
  connect(action, &QAction::triggered, this, [this, action, page] {
    if (pages_->IsMade(page)) return;
    pages_->Page(page);
    action->trigger();
  });
  return action;
}

QAction* TCoreForm::Action(const QString& name) const {
  for (QAction* a : actions_)
    if (a->objectName() == name) return a;
  return nullptr;
}

void TCoreForm::BuildSelectionBand(QGroupBox* band) {
  // The band wraps onto a second row when the window is narrow or the font large.
  auto* row = new gb::widgets::TFlowLayout(band, 16, 4);
  // Controls that belong together stay together when the band wraps.
  const auto cluster = [band](std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget(band);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
      w->setParent(box);
      layout->addWidget(w);
    }
    return box;
  };
  lblCore_ = new QLabel(QStringLiteral("Core"), band);
  lblCore_->setObjectName(QStringLiteral("lblCore"));
  auto* core = new gb::widgets::TListComboBox(band);
  dblkcbbCore_ = core;
  dblkcbbCore_->setObjectName(QStringLiteral("dblkcbbCore"));
  dblkcbbCore_->setMinimumWidth(160);
  dblkcbbCore_->setMaxVisibleItems(25);
  // Sized for the longest catalogue name ("R 167.21/86.89/27.31"), not by
  // measuring hundreds of names at every layout and font change; the open
  // list is as wide as its names.
  dblkcbbCore_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  dblkcbbCore_->setMinimumContentsLength(20);
  // Every name is one line of the same font: the drop-down's list lays its
  // hundreds of rows out without measuring each (it is laid out again on
  // every font change, and a window gets several while it is built).
  if (auto* rows = qobject_cast<QListView*>(dblkcbbCore_->view())) rows->setUniformItemSizes(true);
  core->BindList(dm_.adsCoreHeadList(),
                 [this] { return FieldColumn(*dm_.adsCoreHeadList(), QStringLiteral("Kerntyp")); });
  // The list is long: typed text narrows it ("ETD 3" offers the ETD 3x types).
  core->SetTypeToSearch(true);
  dblkcbbCore_->lineEdit()->setObjectName(QStringLiteral("edtCoreSearch"));
  dblkcbbCore_->lineEdit()->setPlaceholderText(QStringLiteral("type to search"));
  dblkcbbCore_->lineEdit()->setAccessibleName(QStringLiteral("Core"));
  lblCore_->setBuddy(dblkcbbCore_);
  cbLowProfile_ = new QCheckBox(QStringLiteral("Low profile"), band);
  cbLowProfile_->setObjectName(QStringLiteral("cbLowProfile"));
  cbWithHole_ = new QCheckBox(QStringLiteral("With hole"), band);
  cbWithHole_->setObjectName(QStringLiteral("cbWithHole"));
  lblMaterial_ = new QLabel(QStringLiteral("Material"), band);
  lblMaterial_->setObjectName(QStringLiteral("lblMaterial"));
  auto* material = new gb::widgets::TListComboBox(band);
  dblkcbbMaterial_ = material;
  dblkcbbMaterial_->setObjectName(QStringLiteral("dblkcbbMaterial"));
  dblkcbbMaterial_->setMinimumWidth(110);
  dblkcbbMaterial_->setMaxVisibleItems(25);
  // Room for a user's own names, longer than the catalogue's.
  dblkcbbMaterial_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  dblkcbbMaterial_->setMinimumContentsLength(12);
  material->BindList(dm_.adsMaterialList(),
                     [this] { return FieldColumn(*dm_.adsMaterialList(), QStringLiteral("Caption")); });
  lblMaterial_->setBuddy(dblkcbbMaterial_);
  ownMaterials_ = new gb::matedit::TUserMaterialMenu(
      dm_, this, [this] {
        const gb::data::TStandingList& list = *dm_.adsMaterialList();
        return list.CurrentIndex() >= 0 ? list.AsText(QStringLiteral("Name")) : QString();
      },
      [this](const QString& name) { ShowOwnMaterial(name); });
  QWidget* ownMaterialsButton = ownMaterials_->MakeButton(band);

  rgTemperature_ = new QGroupBox(QStringLiteral("Temperature"), band);
  rgTemperature_->setObjectName(QStringLiteral("rgTemperature"));
  auto* temps = new QHBoxLayout(rgTemperature_);
  rbT25_ = new QRadioButton(QStringLiteral("T=25°C"), rgTemperature_);
  rbT100_ = new QRadioButton(QStringLiteral("T=100°C"), rgTemperature_);
  rbT25_->setChecked(true);
  temps->addWidget(rbT25_);
  temps->addWidget(rbT100_);

  lblTurns_ = new QLabel(QStringLiteral("N [-]"), band);
  lblTurns_->setObjectName(QStringLiteral("lblTurns"));
  // Shows what is typed; "2.5" is refused naming the box and its range, not
  // read as 25.
  auto* turns = new gb::widgets::TWholeNumberBox(band);
  turns->SetCaption(QStringLiteral("N [-]"));
  edtTurns_ = turns;
  edtTurns_->setObjectName(QStringLiteral("edtTurns"));
  lblTurns_->setBuddy(edtTurns_);
  edtTurns_->setAccessibleName(QStringLiteral("N [-]"));
  edtTurns_->setRange(1, 100000);
  edtTurns_->setValue(1);
  edtTurns_->setAlignment(Qt::AlignCenter);
  lblZDesc_ = new gb::widgets::TWrappedLabel(
      QStringLiteral("For number of turns higher than 1, the impedance curve may\n"
                     "shift to lower frequencies due to the capacitive effect of the turns."),
      band);
  lblZDesc_->setObjectName(QStringLiteral("lblZDesc"));

  lblZDesc_->setMaximumWidth(420);
  row->addWidget(cluster({lblCore_, dblkcbbCore_, cbLowProfile_, cbWithHole_}));
  row->addWidget(cluster({lblMaterial_, dblkcbbMaterial_, ownMaterialsButton}));
  row->addWidget(rgTemperature_);
  row->addWidget(cluster({lblTurns_, edtTurns_}));
  row->addWidget(lblZDesc_);

  using gb::widgets::Guarded;
  connect(dblkcbbCore_, &QComboBox::activated, this,
          [this](int index) { Guarded([this, index] { dblkcbbCoreClick(index); })(); });
  connect(dblkcbbMaterial_, &QComboBox::activated, this,
          [this](int index) { Guarded([this, index] { dblkcbbMaterialClick(index); })(); });
  // The user's changes (mouse, keyboard, a screen reader's toggle action);
  // SetProfileAndHoleChecks sets them quietly.
  connect(cbLowProfile_, &QCheckBox::toggled, this, Guarded([this] { cbLowProfileClick(); }));
  connect(cbWithHole_, &QCheckBox::toggled, this, Guarded([this] { cbWithHoleClick(); }));
  // A new temperature choice, by mouse, keys or assistive tools.
  for (QRadioButton* rb : {rbT25_, rbT100_})
    connect(rb, &QRadioButton::toggled, this, [this](bool checked) {
      if (!checked) return;
      if (dcBias_) dcBias_->DropStaleResults();
      if (pgMain_->currentIndex() == Bias) Guarded([this] { DcBiasPage()->CalculateDCBias(true); })();
    });
  connect(edtTurns_, &QSpinBox::valueChanged, this, [this](int value) {
    if (impedance_) impedance_->DropStaleResults();
    if (value > 0 && pgMain_->currentIndex() == Impedance)
      Guarded([this] { ImpedancePage()->CalculateImpedance(true); })();
  });
}

void TCoreForm::SetListFilter(TStandingList& list, const QString& filter) {
  if (list.IsOpen() && !filter.isEmpty()) list.ApplyFilter(filter);
}

void TCoreForm::pgMainChange() {
  pageChangePending_ = false;
  gb::widgets::BusyCursor busy;
  TStandingList& head = *dm_.adsCoreHeadList();
  TStandingList& materials = *dm_.adsMaterialList();
  const int coreKey = head.IsOpen() ? static_cast<int>(head.AsNumber(QStringLiteral("N"))) : -1;
  const int materialKey = materials.IsOpen() ? static_cast<int>(materials.AsNumber(QStringLiteral("N"))) : -1;

  dblkcbbCore_->setVisible(true);
  edtTurns_->setVisible(false);
  lblTurns_->setVisible(false);
  lblZDesc_->setVisible(false);

  const int page = pgMain_->currentIndex();
  // The page entered is made now, unless the window is being built (it is
  // made when shown: a window opened at another page never makes this one).
  if (!building_ && page >= 0) pages_->Page(page);
  const bool coreGroup = page != Nonsinus;
  const bool materialGroup = page != WireCalc;
  for (QWidget* w : {static_cast<QWidget*>(dblkcbbCore_), static_cast<QWidget*>(lblCore_),
                     static_cast<QWidget*>(cbLowProfile_), static_cast<QWidget*>(cbWithHole_)})
    w->setVisible(coreGroup);
  dblkcbbMaterial_->setVisible(materialGroup);
  lblMaterial_->setVisible(materialGroup);
  rgTemperature_->setVisible(page == Bias);

  const bool filtersAfterEntry = page == UeT || page == WireCalc;
  if (!filtersAfterEntry) {
    SetListFilter(head, gb::calc::CoreTypeFilter(page));
    SetListFilter(materials, gb::calc::MaterialFilter(page));
  }
  switch (page) {
    case UeT:
      UeTPage()->SelectionChanged();
      break;
    case WireCalc:
      WireCalcPage()->CalculateWire(false);
      break;
    case Nonsinus:
      NonsinusPage()->cbSinConverterChange();
      break;
    case Impedance:
      edtTurns_->setVisible(true);
      lblTurns_->setVisible(true);
      lblZDesc_->setVisible(true);
      FilterCoreVariants();
      break;
    default:
      break;
  }
  if (filtersAfterEntry) {
    SetListFilter(head, gb::calc::CoreTypeFilter(page));
    SetListFilter(materials, gb::calc::MaterialFilter(page));
  }
  RestoreSelection(coreKey, materialKey);
}

void TCoreForm::RestoreSelection(int coreKey, int materialKey) {
  TStandingList& head = *dm_.adsCoreHeadList();
  TStandingList& materials = *dm_.adsMaterialList();
  // What the user picked last, where a page before this one could not show it.
  const int wantedCore = chosenCoreKey_ >= 0 ? chosenCoreKey_ : coreKey;
  const int wantedMaterial = chosenMaterialKey_ >= 0 ? chosenMaterialKey_ : materialKey;
  QStringList replaced;
  const QString page = pgMain_->tabText(pgMain_->currentIndex());
  if (head.IsOpen()) {
    if (!head.Locate(QStringLiteral("N"), wantedCore)) {
      dm_.adsCoreList()->First();
      SetProfileAndHoleChecks();
      if (chosenCoreKey_ >= 0 && head.CurrentIndex() >= 0)
        replaced << QStringLiteral("\"%1\" does not offer the core %2: it shows %3.")
                        .arg(page, chosenCoreName_, head.AsText(QStringLiteral("Kerntyp")));
    }
    // The selected variant follows the shown type and this page's variant filter.
    FilterCoreVariants();
  }
  if (materials.IsOpen()) {
    if (!materials.Locate(QStringLiteral("N"), wantedMaterial)) {
      materials.First();
      if (chosenMaterialKey_ >= 0 && materials.CurrentIndex() >= 0)
        replaced << QStringLiteral("%1 has no data for \"%2\": the page shows %3.")
                        .arg(chosenMaterialName_, page, materials.AsText(QStringLiteral("Name")));
    }
    InvisibleMaterialControls();
  }
  SyncCombos();
  // Never a silent change of the user's choice.
  if (!replaced.isEmpty())
    gb::widgets::ShowWarning(replaced.join(QLatin1Char('\n')) +
                                 QStringLiteral("\nYour choice comes back on the pages that can use it."),
                             this);
}

void TCoreForm::SyncCombos() {
  if (syncing_) return;
  syncing_ = true;
  {
    const QSignalBlocker a(dblkcbbCore_);
    dblkcbbCore_->setCurrentIndex(dm_.adsCoreHeadList()->CurrentIndex());
  }
  {
    const QSignalBlocker b(dblkcbbMaterial_);
    dblkcbbMaterial_->setCurrentIndex(dm_.adsMaterialList()->CurrentIndex());
  }
  syncing_ = false;
}

void TCoreForm::SetProfileAndHoleChecks() {
  const QSignalBlocker quietProfile(cbLowProfile_), quietHole(cbWithHole_);
  cbLowProfile_->setEnabled(false);
  cbLowProfile_->setChecked(false);
  cbWithHole_->setEnabled(false);
  cbWithHole_->setChecked(false);
  const TStandingList& head = *dm_.adsCoreHeadList();
  if (!head.IsOpen() || head.CurrentIndex() < 0) return;
  const gb::data::TDataSet rows = dm_.adsGetCoreData(head.AsText(QStringLiteral("Kerntyp")));
  for (int r = 0; r < rows.RowCount(); ++r) {
    const bool shown = rows.Value(r, QStringLiteral("Anzeige")).toBool();
    if (rows.Value(r, QStringLiteral("Lp")).toBool()) {
      cbLowProfile_->setEnabled(true);
      if (shown) cbLowProfile_->setChecked(true);
    }
    if (rows.Value(r, QStringLiteral("Loch")).toBool()) {
      cbWithHole_->setEnabled(true);
      if (shown) cbWithHole_->setChecked(true);
    }
  }
}

void TCoreForm::FilterCoreVariants() {
  TStandingList& variants = *dm_.adsCoreList();
  const TStandingList& head = *dm_.adsCoreHeadList();
  if (!variants.IsOpen() || !head.IsOpen()) return;
  const QString filter = gb::calc::CoreVariantFilter(head.AsText(QStringLiteral("Kerntyp")),
                                                     cbLowProfile_->isChecked(), cbWithHole_->isChecked(),
                                                     pgMain_->currentIndex());
  variants.ApplyFilter(filter);
}

void TCoreForm::RunPageDispatch() {
  switch (pgMain_->currentIndex()) {
    case UeT:
      UeTPage()->SelectionChanged();
      break;
    case PTrans:
      PtransPage()->CalculatePtrans();
      break;
    case Bias:
      DcBiasPage()->CalculateDCBias(true);
      break;
    case Impedance:
      ImpedancePage()->CalculateImpedance(true);
      break;
    case HarmDist:
      HarmDistPage()->CalculateHarmonicDistortion();
      break;
    default:
      break;  // the other pages wait for their command
  }
}

void TCoreForm::dblkcbbCoreClick(int index) {
  dm_.adsCoreHeadList()->SetCurrentIndex(index);
  if (dm_.adsCoreHeadList()->CurrentIndex() >= 0) {
    chosenCoreKey_ = static_cast<int>(dm_.adsCoreHeadList()->AsNumber(QStringLiteral("N")));
    chosenCoreName_ = dm_.adsCoreHeadList()->AsText(QStringLiteral("Kerntyp"));
  }
  SetProfileAndHoleChecks();
  FilterCoreVariants();
  RunPageDispatch();
}

void TCoreForm::dblkcbbMaterialClick(int index) {
  dm_.adsMaterialList()->SetCurrentIndex(index);
  if (dm_.adsMaterialList()->CurrentIndex() >= 0) {
    chosenMaterialKey_ = static_cast<int>(dm_.adsMaterialList()->AsNumber(QStringLiteral("N")));
    chosenMaterialName_ = dm_.adsMaterialList()->AsText(QStringLiteral("Name"));
  }
  RunPageDispatch();
}

void TCoreForm::ShowOwnMaterial(const QString& name) {
  // The lists were read again when the material was written; a deleted
  // material leaves the one the list moved to.
  gb::data::TStandingList& list = *dm_.adsMaterialList();
  if (!name.isEmpty() && list.Locate(QStringLiteral("Name"), name)) {
    dblkcbbMaterialClick(list.CurrentIndex());
  } else {
    dsMaterialListDataChange();
    RunPageDispatch();
  }
  SyncCombos();
}

void TCoreForm::ShowDesign(int page, int coreKey, int materialKey, const QList<QPair<QString, double>>& inputs) {
  gb::widgets::BusyCursor busy;
  // The names a page that lacks them would give in its warning.
  const auto name = [this](const char* sql, int key) {
    const gb::data::TDataSet set = dm_.Query(QString::fromLatin1(sql), {{QStringLiteral("N"), key}});
    return set.IsEmpty() ? QString() : set.Text(0, 0);
  };
  chosenCoreKey_ = coreKey;
  chosenCoreName_ = name("SELECT Kerntyp FROM Kernform WHERE N = :N", coreKey);
  chosenMaterialKey_ = materialKey;
  chosenMaterialName_ = name("SELECT Name FROM Material WHERE N = :N", materialKey);
  {
    const QSignalBlocker blocker(pgMain_);
    pgMain_->setCurrentIndex(page);
  }
  pgMainChange();  // the page's lists, positioned on the chosen core type and material
  SetProfileAndHoleChecks();
  FilterCoreVariants();
  for (const auto& [box, value] : inputs) {
    QWidget* widget = findChild<QWidget*>(box);
    if (auto* edit = qobject_cast<gb::widgets::TNumEdit*>(widget)) {
      edit->SetValue(value);
    } else if (qobject_cast<QGroupBox*>(widget)) {
      const QList<QRadioButton*> buttons = widget->findChildren<QRadioButton*>();
      const auto index = static_cast<qsizetype>(value);
      if (index < 0 || index >= buttons.size()) throw std::logic_error("no such choice in " + box.toStdString());
      // Checked quietly: the calculation below runs once, with every input in place.
      const QSignalBlocker quiet(buttons[index]);
      buttons[index]->setChecked(true);
    } else {
      throw std::logic_error("no input box " + box.toStdString());
    }
  }
  RunPageDispatch();
}

// Another variant is another core: the page recomputes as on a core pick.
void TCoreForm::cbLowProfileClick() {
  const QString before = CoreKey();
  FilterCoreVariants();
  if (CoreKey() != before) RunPageDispatch();
}

void TCoreForm::cbWithHoleClick() {
  const QString before = CoreKey();
  FilterCoreVariants();
  if (CoreKey() != before) RunPageDispatch();
}

void TCoreForm::DropStaleResults() {
  // Once the selection has settled: re-filtering a list passes through
  // other rows on its way back to the selected one.
  if (dropStalePending_) return;
  dropStalePending_ = true;
  QTimer::singleShot(0, this, [this] {
    dropStalePending_ = false;
    DropStaleResultsNow();
  });
}

void TCoreForm::DropStaleResultsNow() {
  if (alValue_) alValue_->SelectionChanged();
  if (ueT_) ueT_->DropStaleResults();
  if (ptrans_) ptrans_->DropStaleResults();
  if (dcBias_) dcBias_->DropStaleResults();
  if (harmDist_) harmDist_->DropStaleResults();
  if (wire_) wire_->DropStaleResults();
  if (nonsinus_) nonsinus_->DropStaleResults();
  if (impedance_) impedance_->DropStaleResults();
}

QString TCoreForm::CoreKey() const {
  const TStandingList& variants = *dm_.adsCoreList();
  if (!variants.IsOpen() || variants.CurrentIndex() < 0) return QString();
  return variants.AsText(QStringLiteral("N"));
}

QString TCoreForm::MaterialKey() const {
  const TStandingList& materials = *dm_.adsMaterialList();
  if (!materials.IsOpen() || materials.CurrentIndex() < 0) return QString();
  return materials.AsText(QStringLiteral("N"));
}

void TCoreForm::DisableCalculatingActions(bool Disable) {
  for (QAction* a : actions_)
    if (a->property("category").toString() == kCalculate) a->setEnabled(!Disable);
}

void TCoreForm::InvisibleMaterialControls() {
  if (overview_) overview_->InvisibleMaterialControls(SelectedMaterial());
}

void TCoreForm::dsCoreListDataChange() {
  const TStandingList& variants = *dm_.adsCoreList();
  const bool incomplete = !variants.IsOpen() || variants.CurrentIndex() < 0 ||
                          variants.AsText(QStringLiteral("Ae")).isEmpty() ||
                          variants.AsText(QStringLiteral("le")).isEmpty();
  DisableCalculatingActions(incomplete);
  DropStaleResults();
}

void TCoreForm::dsMaterialListDataChange() {
  InvisibleMaterialControls();
  DropStaleResults();
  if (ptrans_) PresetPtrans();  // a page made later takes the presets then
}

void TCoreForm::PresetPtrans() {
  const gb::calc::TRow material = SelectedMaterial();
  ptrans_->PresetTemperatureRise(material.Number(QStringLiteral("dT")), gb::calc::PresetTemperatureRise(material));
  ptrans_->PresetRth(gb::calc::PresetRth(SelectedCoreType()));
}

void TCoreForm::dsCoreHeadListDataChange() {
  if (ptrans_) ptrans_->PresetRth(gb::calc::PresetRth(SelectedCoreType()));
}

gb::calc::TRow TCoreForm::SelectedCoreType() const { return gb::calc::TRow::FromList(*dm_.adsCoreHeadList()); }
gb::calc::TRow TCoreForm::SelectedCore() const { return gb::calc::TRow::FromList(*dm_.adsCoreList()); }
gb::calc::TRow TCoreForm::SelectedMaterial() const { return gb::calc::TRow::FromList(*dm_.adsMaterialList()); }

gb::charts::TChartView* TCoreForm::ActiveChart() const {
  switch (pgMain_->currentIndex()) {
    case UeT:
      return UeTPage()->Chart();
    case Bias:
      return DcBiasPage()->Chart();
    case WireCalc:
      return WireCalcPage()->Chart();
    case Impedance:
      return ImpedancePage()->Chart();
    case Nonsinus:
      return NonsinusPage()->ActiveChart();
    default:
      return nullptr;
  }
}

int TCoreForm::TemperatureIndex() const { return rbT100_->isChecked() ? 1 : 0; }
int TCoreForm::Turns() const { return edtTurns_->value(); }
QString TCoreForm::TurnsText() const { return edtTurns_->text(); }
bool TCoreForm::TurnsShown() const { return !edtTurns_->isHidden(); }

}  // namespace gb::corewin
