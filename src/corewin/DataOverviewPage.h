// Page "Input data used for calculations": the catalogue data of the chosen
// core type, and the user-defined cores (copies of a catalogue core, also as
// an assembly of n cores) in an editable grid.
#pragma once

#include <QWidget>

#include "data/UserCores.h"

class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTableView;
class QSortFilterProxyModel;

namespace gb::calc {
class TRow;
}

namespace gb::corewin {

class TCoreForm;

class TDataOverviewPage : public QWidget {
  Q_OBJECT

 public:
  TDataOverviewPage(TCoreForm& form, QWidget* parent);

  // Copies the chosen core type into a new user core of n = edtCoreCount cores.
  void CopyCoreData();
  // Reloads the user cores and the core lists.
  // Reads the user cores again, with the core lists.  `onlyIfChanged` (a
  // new window): the lists only when the user cores may have changed since
  // they were read, by this program or another.
  void RefreshUserData(bool onlyIfChanged = false);
  // The core lists part of it, for a window whose page is not made yet.
  static void RefreshCoreLists(gb::data::TDm& dm, bool onlyIfChanged);
  // Grid navigator.
  void InsertUserCore();
  void DeleteUserCore();
  bool PostUserData();
  void CancelUserData();
  // Writes the user cores as shown in the grid into the sheet
  // "GBX - User core data" of an .xls workbook the user chooses (other
  // sheets of an existing workbook are kept).
  void ExportUserCoreData();
  inline static const QString kUserCoreSheet = QStringLiteral("GBX - User core data");

  void InvisibleMaterialControls(const gb::calc::TRow& material);

  QSqlTableModel* UserData() const { return adsUserData_; }
  QTableView* Grid() const { return grid_; }
  // The grid's cell of a user core's field (row of UserData()).
  QModelIndex GridIndex(int row, const QString& field) const;
  QSpinBox* CoreCount() const { return edtCoreCount_; }

 private:
  void ShowCoreType();

  TCoreForm& form_;
  QTabWidget* pgcData_ = nullptr;
  QList<QLineEdit*> coreFields_;
  QList<QLineEdit*> materialFields_;
  QSpinBox* edtCoreCount_ = nullptr;
  gb::data::TUserCoreTable* adsUserData_ = nullptr;
  QTableView* grid_ = nullptr;
  QSortFilterProxyModel* shownUserData_ = nullptr;  // the grid's columns of adsUserData_
  QList<int> shownColumns_;                        // their columns in adsUserData_, in order
};

}  // namespace gb::corewin
