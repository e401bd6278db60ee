// The material properties window: the choice of one ferrite material (with a
// temperature or a complex-permeability parameter, by page) over six pages:
// the specifications and five material curves.
#pragma once

#include <functional>

#include <QString>
#include <QWidget>

#include "widgets/TTamiqForm.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTabWidget;

namespace gb::data {
class TDm;
}
namespace gb::charts {
class TChartView;
}
namespace gb::matedit {
class TUserMaterialMenu;
}

namespace gb::widgets {
class TLazyTabPages;
}

namespace gb::matwin {

class TMatSpecPage;
class THysteresisPage;
class TMuiTPage;
class TPvPage;
class TMuaPage;
class TComplexPage;

class TMaterialPropertiesForm : public QWidget, public gb::widgets::TTamiqForm {
  Q_OBJECT

 public:
  enum Page { MatSpec = 0, Hysteresis = 1, UiT = 2, PvFBT = 3, UaB = 4, CmplPerm = 5 };

  explicit TMaterialPropertiesForm(gb::data::TDm& dm, QWidget* parent = nullptr);
  ~TMaterialPropertiesForm() override;

  gb::data::TDm& Dm() const { return dm_; }
  QTabWidget* pgMain() const { return pgMain_; }
  QComboBox* cbMaterial() const { return cbMaterial_; }
  QLabel* lblKx7() const { return lblKx7_; }
  // "(user)" beside the drop-down while one of the user's materials is shown.
  QLabel* lblOwnMaterial() const { return lblOwnMaterial_; }
  QGroupBox* rgTemperature() const { return rgTemperature_; }
  QGroupBox* rgParam() const { return rgParam_; }

  // The selected material: its name (the drop-down's text, empty when none)
  // and its key N (-1 when none).
  QString MaterialName() const;
  int MaterialKey() const;
  // Temperature choice (item 1 = "T=100°C") and complex-permeability parameter;
  // choosing another item runs its handler, as a user's choice does.
  bool T100() const;
  void SetTemperatureItem(int item);
  int ParamIndex() const;
  void SetParamIndex(int index);
  const QString& lastMaterial() const { return lastMaterial_; }
  // The warning when a page's list lacks the material shown before.
  static QString MissingMaterialText(const QString& material, int page);

  // Makes `page` the active page as a program choice: the page's show
  // handler runs when the page changes, the page-change handler does not
  // (the caller runs pgMainChange).
  void ShowPage(int page);
  // The page-change handler.
  void pgMainChange();
  // ShowPage, then pgMainChange, as the main window opens a page.  The
  // page-change handler runs also when the page's show handler failed (the
  // list must follow the page); the first failure is thrown afterwards.
  void EnterPage(int page);
  // A new choice in the drop-down or the temperature group.
  void cbMaterialChange();
  // A user's pick of item `index` in the drop-down.
  void PickMaterial(int index);

  // The commands on the user's own materials ("Own materials" beside the
  // drop-down).
  gb::matedit::TUserMaterialMenu* OwnMaterials() const { return ownMaterials_; }
  // Reads the list again after a user material was saved or deleted and
  // shows `name`; after a deletion (empty name) the first of the list.
  void RefreshMaterials(const QString& name);

  // The chart the main window's chart commands act on, or nullptr.
  gb::charts::TChartView* ActiveChart() const;

  // The pages, each made when first shown or asked for.
  TMatSpecPage* MatSpecPage() const;
  THysteresisPage* HysteresisPage() const;
  TMuiTPage* MuiTPage() const;
  TPvPage* PvPage() const;
  TMuaPage* MuaPage() const;
  TComplexPage* ComplexPage() const;
  bool IsPageMade(int page) const;
  // Makes the first page not made yet (ahead of its showing); false when
  // every page is made.
  bool MakeNextPage();

 private:
  void BuildSelectionBand(QGroupBox* band);
  void PopulateMaterialList();
  void UpdateSelectorVisibility();
  void RunPageShow(int page);
  // Runs `show`, then the page-change handler even when `show` failed.
  void ShowThenChange(const std::function<void()>& show);

  gb::data::TDm& dm_;
  QTabWidget* pgMain_ = nullptr;
  QComboBox* cbMaterial_ = nullptr;
  QGroupBox* rgTemperature_ = nullptr;
  QButtonGroup* temperatures_ = nullptr;
  QGroupBox* rgParam_ = nullptr;
  QButtonGroup* params_ = nullptr;
  QLabel* lblKx7_ = nullptr;
  QLabel* lblOwnMaterial_ = nullptr;
  gb::matedit::TUserMaterialMenu* ownMaterials_ = nullptr;
  QString lastMaterial_;
  QString chosenMaterial_;  // the material the user last chose, on any page
  gb::widgets::TLazyTabPages* pages_ = nullptr;
  bool building_ = true;
  TMatSpecPage* spec_ = nullptr;
  THysteresisPage* hysteresis_ = nullptr;
  TMuiTPage* muiT_ = nullptr;
  TPvPage* pv_ = nullptr;
  TMuaPage* mua_ = nullptr;
  TComplexPage* complex_ = nullptr;
};

}  // namespace gb::matwin
