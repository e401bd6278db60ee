#include "TMaterialPropertiesForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "ComplexPage.h"
#include "HysteresisPage.h"
#include "MatSpecPage.h"
#include "MuaPage.h"
#include "MuiTPage.h"
#include "PvPage.h"
#include "calc/ComplexPermeability.h"
#include "data/TDm.h"
#include "matedit/TUserMaterialMenu.h"
#include "widgets/BusyCursor.h"
#include "widgets/ControlHelpers.h"
#include "widgets/DataSetLists.h"
#include "widgets/Reporter.h"
#include "widgets/Guarded.h"
#include "widgets/TLazyTabPages.h"
#include "widgets/TWrappedLabel.h"
#include "charts/TChartView.h"

namespace gb::matwin {

TMaterialPropertiesForm::TMaterialPropertiesForm(gb::data::TDm& dm, QWidget* parent)
    : QWidget(parent), TTamiqForm(this), dm_(dm) {
  setObjectName(QStringLiteral("MaterialPropertiesForm"));
  setWindowTitle(QStringLiteral("Material properties"));
  setMinimumSize(560, 400);  // fits the main window at its own minimum size

  auto* layout = new QVBoxLayout(this);
  auto* band = new QGroupBox(QStringLiteral("Material selection"), this);
  band->setObjectName(QStringLiteral("gbMaterial"));
  BuildSelectionBand(band);
  layout->addWidget(band);

  pgMain_ = new QTabWidget(this);
  pgMain_->setObjectName(QStringLiteral("pgMain"));
  pages_ = new gb::widgets::TLazyTabPages(pgMain_);
  pages_->Add(QStringLiteral("Material specifications"), [this](QWidget* h) { return spec_ = new TMatSpecPage(*this, h); });
  pages_->Add(QStringLiteral("Hysteresis"), [this](QWidget* h) { return hysteresis_ = new THysteresisPage(*this, h); });
  pages_->Add(QStringLiteral("µi vs. T"), [this](QWidget* h) { return muiT_ = new TMuiTPage(*this, h); });
  pages_->Add(QStringLiteral("Pv vs. f,B,T"), [this](QWidget* h) {
    pv_ = new TPvPage(*this, h);
    pv_->InitialiseChoices();
    return pv_;
  });
  pages_->Add(QStringLiteral("µa vs. B"), [this](QWidget* h) { return mua_ = new TMuaPage(*this, h); });
  pages_->Add(QStringLiteral("µ' - µ'' vs. f"), [this](QWidget* h) { return complex_ = new TComplexPage(*this, h); });
  // A page made after the window: its fonts as the window's are now.
  pages_->SetOnMade([this](int, QWidget* page) {
    gb::widgets::SetGroupBoxHeaderCaptions(page, findChild<QGroupBox*>(QStringLiteral("gbMaterial")));
  });
  layout->addWidget(pgMain_, 1);

  // A user's page change: the page's show handler, then the page-change handler.
  connect(pgMain_, &QTabWidget::currentChanged, this, [this](int page) {
    gb::widgets::Guarded([this, page] { ShowThenChange([this, page] { RunPageShow(page); }); })();
    gb::widgets::SettleLayouts();  // the page shown is painted once, laid out
  });

  // Creation.
  {
    const QSignalBlocker blocker(pgMain_);
    pgMain_->setCurrentIndex(MatSpec);
  }
  PopulateMaterialList();
  lastMaterial_.clear();
  UpdateSelectorVisibility();
  gb::widgets::SetGroupBoxHeaderCaptions(this);
  FinishCreate();
  building_ = false;
}

TMaterialPropertiesForm::~TMaterialPropertiesForm() = default;

TMatSpecPage* TMaterialPropertiesForm::MatSpecPage() const {
  pages_->Page(MatSpec);
  return spec_;
}
THysteresisPage* TMaterialPropertiesForm::HysteresisPage() const {
  pages_->Page(Hysteresis);
  return hysteresis_;
}
TMuiTPage* TMaterialPropertiesForm::MuiTPage() const {
  pages_->Page(UiT);
  return muiT_;
}
TPvPage* TMaterialPropertiesForm::PvPage() const {
  pages_->Page(PvFBT);
  return pv_;
}
TMuaPage* TMaterialPropertiesForm::MuaPage() const {
  pages_->Page(UaB);
  return mua_;
}
TComplexPage* TMaterialPropertiesForm::ComplexPage() const {
  pages_->Page(CmplPerm);
  return complex_;
}
bool TMaterialPropertiesForm::IsPageMade(int page) const { return pages_->IsMade(page); }

bool TMaterialPropertiesForm::MakeNextPage() { return pages_->MakeNext(); }

void TMaterialPropertiesForm::BuildSelectionBand(QGroupBox* band) {
  auto* row = new QHBoxLayout(band);
  auto* label = new QLabel(QStringLiteral("Material"), band);
  cbMaterial_ = new QComboBox(band);
  cbMaterial_->setObjectName(QStringLiteral("cbMaterial"));
  cbMaterial_->setMinimumWidth(120);
  cbMaterial_->setMaxVisibleItems(25);
  // Sized for a name of 12 characters, not by measuring every name at each
  // layout; the open list is as wide as its names.
  cbMaterial_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbMaterial_->setMinimumContentsLength(12);
  label->setBuddy(cbMaterial_);
  ownMaterials_ = new gb::matedit::TUserMaterialMenu(
      dm_, this, [this] { return MaterialName(); }, [this](const QString& name) { RefreshMaterials(name); });

  rgTemperature_ = new QGroupBox(QStringLiteral("Temperature"), band);
  rgTemperature_->setObjectName(QStringLiteral("rgTemperature"));
  auto* temps = new QGridLayout(rgTemperature_);
  temperatures_ = new QButtonGroup(this);
  const QString tCaptions[] = {QStringLiteral("T=25°C"), QStringLiteral("T=100°C")};
  for (int i = 0; i < 2; ++i) {
    auto* rb = new QRadioButton(tCaptions[i], rgTemperature_);
    rb->setObjectName(i == 0 ? QStringLiteral("rbT25") : QStringLiteral("rbT100"));
    temperatures_->addButton(rb, i);
    temps->addWidget(rb, 0, i);
  }
  temperatures_->button(0)->setChecked(true);

  rgParam_ = new QGroupBox(QStringLiteral("Parameter"), band);
  rgParam_->setObjectName(QStringLiteral("rgParam"));
  auto* paramGrid = new QGridLayout(rgParam_);
  params_ = new QButtonGroup(this);
  for (int i = 0; i < gb::calc::kComplexParamCount; ++i) {
    auto* rb = new QRadioButton(gb::calc::ComplexParamCaption(i), rgParam_);
    rb->setObjectName(QStringLiteral("rbParam%1").arg(i));
    params_->addButton(rb, i);
    paramGrid->addWidget(rb, i / 3, i % 3);
  }
  params_->button(0)->setChecked(true);

  lblKx7_ = new gb::widgets::TWrappedLabel(
      QStringLiteral("Material KX7 is not suitable for applications with strong magnetic fields above 80 A/m. \n"
                     "With respect to power loss characteristics, customer should assure that there is no "
                     "overheating in an application.\n"
                     "For magnetised power losses please refer to datasheet for particular core shape."),
      band);
  lblKx7_->setObjectName(QStringLiteral("lblKx7"));
  lblKx7_->setStyleSheet(QStringLiteral("color: #a00000;"));
  lblKx7_->setVisible(false);

  row->addWidget(label);
  row->addWidget(cbMaterial_);
  lblOwnMaterial_ = new QLabel(QStringLiteral("(user)"), band);
  lblOwnMaterial_->setObjectName(QStringLiteral("lblOwnMaterial"));
  lblOwnMaterial_->setToolTip(QStringLiteral("One of your own materials"));
  lblOwnMaterial_->setVisible(false);
  row->addWidget(lblOwnMaterial_);
  row->addWidget(ownMaterials_->MakeButton(band));
  row->addSpacing(12);
  row->addWidget(rgTemperature_);
  row->addWidget(rgParam_);
  row->addWidget(lblKx7_, 1);
  row->addStretch();

  using gb::widgets::Guarded;
  connect(cbMaterial_, &QComboBox::activated, this, [this](int index) { Guarded([this, index] { PickMaterial(index); })(); });
  // Every way of checking an item (mouse, keys, accessibility) runs the handler once.
  connect(temperatures_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) Guarded([this] { cbMaterialChange(); })();
  });
  connect(params_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on && complex_) Guarded([this] { complex_->rgParamClick(); })();
  });
}

QString TMaterialPropertiesForm::MaterialName() const {
  return cbMaterial_->currentIndex() >= 0 ? cbMaterial_->currentText() : QString();
}

int TMaterialPropertiesForm::MaterialKey() const { return gb::widgets::IDFromCombo(cbMaterial_); }

bool TMaterialPropertiesForm::T100() const { return temperatures_->checkedId() == 1; }

void TMaterialPropertiesForm::SetTemperatureItem(int item) {
  temperatures_->button(item == 1 ? 1 : 0)->setChecked(true);
}

int TMaterialPropertiesForm::ParamIndex() const { return params_->checkedId(); }

void TMaterialPropertiesForm::SetParamIndex(int index) {
  if (QAbstractButton* b = params_->button(index)) b->setChecked(true);
}

void TMaterialPropertiesForm::PickMaterial(int index) {
  cbMaterial_->setCurrentIndex(index);
  cbMaterialChange();
}

void TMaterialPropertiesForm::ShowPage(int page) {
  if (page < 0 || page >= pgMain_->count() || page == pgMain_->currentIndex()) return;
  {
    const QSignalBlocker blocker(pgMain_);
    pgMain_->setCurrentIndex(page);
  }
  RunPageShow(page);
}

void TMaterialPropertiesForm::EnterPage(int page) {
  ShowThenChange([this, page] { ShowPage(page); });
}

void TMaterialPropertiesForm::ShowThenChange(const std::function<void()>& show) {
  // A failing show handler must not keep the list from following the page:
  // the page-change handler runs anyway, and the first failure is reported.
  std::exception_ptr failure;
  try {
    show();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    pgMainChange();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

void TMaterialPropertiesForm::RunPageShow(int page) {
  switch (page) {
    case Hysteresis:
      HysteresisPage()->tsHysteresisShow();
      break;
    case UiT:
      MuiTPage()->tsuiTShow();
      break;
    case PvFBT:
      PvPage()->tsPvvsFBTShow();
      break;
    default:
      // The complex-permeability page has no show step: the page-change
      // handler that always follows clears its chart and draws the curve
      // (a curve drawn here as well was drawn only to be thrown away).
      break;
  }
}

void TMaterialPropertiesForm::PopulateMaterialList() {
  gb::data::TDataSet list;
  switch (pgMain_->currentIndex()) {
    case MatSpec:
    case Hysteresis:
    case UiT:
      list = dm_.adsMaterial();
      break;
    case PvFBT:
      list = dm_.adsPvMat();
      break;
    case UaB:
      gb::charts::DeleteSeriesFromChart(MuaPage()->Chart());
      list = dm_.adsUaMat();
      break;
    case CmplPerm:
      list = dm_.adsMaterial();
      ComplexPage()->ResetChart();
      break;
    default:
      return;
  }
  gb::widgets::PopulateCombo(cbMaterial_, list, QStringLiteral("Name"), QStringLiteral("N"));
  // The user's own materials (listed last) in italics, as "(user)" beside.
  for (int i = 0; i < cbMaterial_->count(); ++i)
    if (dm_.FindUserMaterial(cbMaterial_->itemText(i))) {
      QFont italic = cbMaterial_->font();
      italic.setItalic(true);
      cbMaterial_->setItemData(i, italic, Qt::FontRole);
      cbMaterial_->setItemData(i, QStringLiteral("One of your own materials"), Qt::ToolTipRole);
    }
  // The material shown on the page before; after a page that could not
  // show it, the one the user last chose.
  const int page = pgMain_->currentIndex();
  const QString wanted = !lastMaterial_.isEmpty() ? lastMaterial_ : chosenMaterial_;
  if (!wanted.isEmpty()) {
    const QSignalBlocker blocker(cbMaterial_);
    if (!gb::widgets::PositionComboToStr(cbMaterial_, wanted))
      // The list holds the grades with data for this page: the box stays
      // empty until the user picks one, and says why.
      gb::widgets::ShowWarning(MissingMaterialText(wanted, page), this);
  }
  cbMaterialChange();
}

void TMaterialPropertiesForm::RefreshMaterials(const QString& name) {
  lastMaterial_ = name;
  if (name.isEmpty()) chosenMaterial_.clear();
  PopulateMaterialList();
  // A deleted material is no longer there to show: the page shows the first
  // of the list rather than the figures of a material that is gone.
  if (name.isEmpty() && cbMaterial_->currentIndex() < 0 && cbMaterial_->count() > 0) PickMaterial(0);
}

QString TMaterialPropertiesForm::MissingMaterialText(const QString& material, int page) {
  const char* kind = page == PvFBT ? "power-loss" : page == UaB ? "amplitude-permeability" : "such";
  return QStringLiteral("No material data available!\n%1 has no %2 data: pick a grade from the list.")
      .arg(material, QLatin1String(kind));
}

void TMaterialPropertiesForm::UpdateSelectorVisibility() {
  const int page = pgMain_->currentIndex();
  if (page < 0 || page > CmplPerm) return;
  rgTemperature_->setVisible(page == Hysteresis || page == UaB);
  rgParam_->setVisible(page == CmplPerm);
}

void TMaterialPropertiesForm::cbMaterialChange() {
  lblOwnMaterial_->setVisible(cbMaterial_->currentIndex() >= 0 && dm_.FindUserMaterial(cbMaterial_->currentText()));
  if (cbMaterial_->currentIndex() < 0) return;
  chosenMaterial_ = cbMaterial_->currentText();
  // While the window is built its page is not made yet: entering it shows
  // the material.
  if (building_ && !pages_->IsMade(pgMain_->currentIndex())) return;
  gb::widgets::BusyCursor busy;
  switch (pgMain_->currentIndex()) {
    case MatSpec:
      MatSpecPage()->ShowMaterialSpecification();
      break;
    case Hysteresis:
      HysteresisPage()->AddHysteresisCurve();
      break;
    case UiT:
      MuiTPage()->AddMuiTCurve();
      break;
    case PvFBT:
      PvPage()->FillFirstParameterList();
      break;
    case UaB:
      MuaPage()->RefreshMuaPage();
      break;
    case CmplPerm:
      ComplexPage()->ComplexPermeabilityCurve(true);
      break;
    default:
      break;
  }
}

void TMaterialPropertiesForm::pgMainChange() {
  gb::widgets::BusyCursor busy;
  // The page entered is made now, unless the window is being built (it is
  // made when shown: a window opened at another page never makes this one).
  if (!building_ && pgMain_->currentIndex() >= 0) pages_->Page(pgMain_->currentIndex());
  lblKx7_->setVisible(false);
  lastMaterial_ = MaterialName();
  UpdateSelectorVisibility();  // first: a curve that fails to load must not leave the wrong selectors
  PopulateMaterialList();
}

gb::charts::TChartView* TMaterialPropertiesForm::ActiveChart() const {
  switch (pgMain_->currentIndex()) {
    case Hysteresis:
      return HysteresisPage()->Chart();
    case UiT:
      return MuiTPage()->Chart();
    case PvFBT:
      return PvPage()->pgcPv()->currentIndex() == 0 ? PvPage()->Chart() : nullptr;
    case UaB:
      return MuaPage()->Chart();
    case CmplPerm:
      return ComplexPage()->Chart();
    default:
      return nullptr;
  }
}

}  // namespace gb::matwin
