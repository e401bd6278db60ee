// The core calculations window: the selection band (core type, variants,
// material, temperature, turns) over nine calculation pages.  The selection
// itself lives in the catalogue store's standing lists; the window keeps no
// copy of it.  A page is made when it is first shown or asked for.
#pragma once

#include <QEvent>
#include <QList>
#include <QPair>
#include <QWidget>
#include <memory>

#include "calc/TRow.h"
#include "widgets/TTamiqForm.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace gb::data {
class TDm;
class TStandingList;
}  // namespace gb::data
namespace gb::matedit {
class TUserMaterialMenu;
}
namespace gb::charts {
class TChartView;
}

namespace gb::widgets {
class TLazyTabPages;
}

namespace gb::corewin {

class TDataOverviewPage;
class TAlValuePage;
class TUeTPage;
class TPtransPage;
class TWireCalcPage;
class TDcBiasPage;
class TImpedancePage;
class THarmDistPage;
class TNonsinusPage;

class TCoreForm : public QWidget, public gb::widgets::TTamiqForm {
  Q_OBJECT

 public:
  enum Page {
    DataOverview = 0,
    AlValue = 1,
    UeT = 2,
    PTrans = 3,
    Bias = 4,
    HarmDist = 5,
    WireCalc = 6,
    Nonsinus = 7,
    Impedance = 8,
  };

  explicit TCoreForm(gb::data::TDm& dm, QWidget* parent = nullptr);
  ~TCoreForm() override;

  gb::data::TDm& Dm() const { return dm_; }
  QTabWidget* pgMain() const { return pgMain_; }

  // Re-filters the lists for the active page, restores the selection and runs
  // the page's entry step (busy cursor while it runs).
  void pgMainChange();
  // Shows a design worked out elsewhere (the design adviser) on `page`: the
  // core type and material by their keys N, kept as the user's choice (the
  // page says so when its list lacks them), the core type's displayed
  // variant, then the page's boxes by object name (a group of radio
  // buttons: the index of the button to check), then the page's
  // calculation, once.  A box the page does not have throws std::logic_error.
  void ShowDesign(int page, int coreKey, int materialKey, const QList<QPair<QString, double>>& inputs);
  // The chart the chart commands act on, or nullptr on pages without one.
  gb::charts::TChartView* ActiveChart() const;

  // Enables or disables every command of category "Calculate".
  void DisableCalculatingActions(bool Disable);
  // Hides the material fields of the (hidden) material page whose value reads "0".
  void InvisibleMaterialControls();

  // The selection, as the calculations read it.
  gb::calc::TRow SelectedCoreType() const;  // current row of the core-type list
  gb::calc::TRow SelectedCore() const;      // current core variant
  gb::calc::TRow SelectedMaterial() const;  // current material

  // The keys of the selected core variant and material: what a page's results
  // belong to (empty while none is selected).
  QString CoreKey() const;
  QString MaterialKey() const;

  // Commands (actlstMain); category "Calculate" or "Core's data".
  QAction* Action(const QString& name) const;
  QList<QAction*> Actions() const { return actions_; }

  // Selection handlers, also used by tests.
  void dblkcbbCoreClick(int index);
  void dblkcbbMaterialClick(int index);
  // The commands on the user's own materials ("Own materials" beside the
  // drop-down), and the choice of `name` after one was saved or deleted.
  gb::matedit::TUserMaterialMenu* OwnMaterials() const { return ownMaterials_; }
  void ShowOwnMaterial(const QString& name);
  void cbLowProfileClick();
  void cbWithHoleClick();

  // The pages, made now if they were not yet.
  TDataOverviewPage* DataOverviewPage() const;
  TAlValuePage* AlValuePage() const;
  TUeTPage* UeTPage() const;
  TPtransPage* PtransPage() const;
  TWireCalcPage* WireCalcPage() const;
  TDcBiasPage* DcBiasPage() const;
  TImpedancePage* ImpedancePage() const;
  THarmDistPage* HarmDistPage() const;
  TNonsinusPage* NonsinusPage() const;
  bool IsPageMade(int page) const;
  // Makes the first page not made yet (ahead of its showing); false when
  // every page is made.
  bool MakeNextPage();
  // For a window made ahead and shown later: reads the user cores again
  // (another program may have changed them meanwhile).
  void ReadUserCoresAgain();

  // The temperature choice (0 = 25 °C, 1 = 100 °C) and the number of turns.
  int TemperatureIndex() const;
  int Turns() const;
  QString TurnsText() const;
  bool TurnsShown() const;

 protected:
  // The page-change handler of a user's page change, posted ahead of the
  // window's painting.
  bool event(QEvent* event) override;

 private:
  static QEvent::Type PageChangeEvent();
  void BuildSelectionBand(QGroupBox* band);
  void AddPages();
  // What a page made after the window needs from it: fonts, presets, rows.
  void PageMade(int page, QWidget* widget);
  // The P trans page's temperature rises and Rth from the selection.
  void PresetPtrans();
  QAction* AddAction(const QString& name, const QString& category, const QString& caption, int page);
  void SetProfileAndHoleChecks();
  void FilterCoreVariants();
  void RestoreSelection(int coreKey, int materialKey);
  void RunPageDispatch();
  // Every page empties the results that belong to another selection (once
  // the selection has settled; the Now form at once).
  void DropStaleResults();
  void DropStaleResultsNow();
  void SyncCombos();
  void SetListFilter(gb::data::TStandingList& list, const QString& filter);

  // Handlers of the standing lists' row changes.
  void dsCoreListDataChange();
  void dsMaterialListDataChange();
  void dsCoreHeadListDataChange();

  gb::data::TDm& dm_;
  QTabWidget* pgMain_ = nullptr;
  gb::widgets::TLazyTabPages* pages_ = nullptr;
  QComboBox* dblkcbbCore_ = nullptr;
  QComboBox* dblkcbbMaterial_ = nullptr;
  gb::matedit::TUserMaterialMenu* ownMaterials_ = nullptr;
  QLabel* lblCore_ = nullptr;
  QLabel* lblMaterial_ = nullptr;
  QCheckBox* cbLowProfile_ = nullptr;
  QCheckBox* cbWithHole_ = nullptr;
  QGroupBox* rgTemperature_ = nullptr;
  QRadioButton* rbT25_ = nullptr;
  QRadioButton* rbT100_ = nullptr;
  QSpinBox* edtTurns_ = nullptr;
  QLabel* lblTurns_ = nullptr;
  QLabel* lblZDesc_ = nullptr;
  QList<QAction*> actions_;
  TDataOverviewPage* overview_ = nullptr;
  TAlValuePage* alValue_ = nullptr;
  TUeTPage* ueT_ = nullptr;
  TPtransPage* ptrans_ = nullptr;
  TWireCalcPage* wire_ = nullptr;
  TDcBiasPage* dcBias_ = nullptr;
  TImpedancePage* impedance_ = nullptr;
  THarmDistPage* harmDist_ = nullptr;
  TNonsinusPage* nonsinus_ = nullptr;
  bool building_ = true;
  bool pageChangePending_ = false;
  bool syncing_ = false;
  bool dropStalePending_ = false;
  // The core type and material the user last picked: a page whose list
  // lacks them shows another (and says so); the next page that lists them
  // shows them again.  -1 = none picked yet.
  int chosenCoreKey_ = -1;
  int chosenMaterialKey_ = -1;
  QString chosenCoreName_, chosenMaterialName_;
};

}  // namespace gb::corewin
