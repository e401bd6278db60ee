// Page "Pv vs. f,B,T": power loss over T, f or B as loss per volume, loss
// per mass or performance factor, the Steinmetz coefficients of the last
// curve with their workbook export, and the reader.
#pragma once

#include <QPointF>
#include <QWidget>
#include <cstdint>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace gb::widgets {
class TNumEdit;
}
namespace gb::charts {
class TChartView;
}

namespace gb::matwin {

class TMaterialPropertiesForm;

class TPvPage : public QWidget {
  Q_OBJECT

 public:
  TPvPage(TMaterialPropertiesForm& form, QWidget* parent);

  gb::charts::TChartView* Chart() const { return chart_; }
  QTabWidget* pgcPv() const { return pgcPv_; }
  QListWidget* lstFreq() const { return lstFreq_; }
  QListWidget* lstB() const { return lstB_; }
  QTableWidget* Steinmetz() const { return grid_; }
  QAction* acCalcPv() const { return acCalcPv_; }
  QAction* acSteinmetzExcelExport() const { return acSteinmetzExcelExport_; }
  std::uint8_t pvTypX = 1;
  std::uint8_t pvTypY = 2;

  // A user's click on an abscissa or ordinate button.
  void ClickAbscissa(int abscissa);
  void ClickOrdinate(int ordinate);
  // A user's pick in the first and second lists.
  void PickFirst(int row);
  void PickSecond(int row);

  void tsPvvsFBTShow();
  void FillFirstParameterList();
  void FillSecondParameterList();
  void AddPvCurve();
  void LoadSteinmetzCoefficients(const QString& Name, const QString& F, const QString& B, const QString& T);
  void acCalcPvExecute();
  void acSteinmetzExcelExportExecute();
  void ShowReading(const QPointF& value);

  // Creation: Pl/V, then T.
  void InitialiseChoices();

 private:
  void SelectPvAbscissa(int abscissa);
  void UpdatePvCaptions();
  void rbPlvClick(int ordinate);
  void rbPerFactClick();

  TMaterialPropertiesForm& form_;
  gb::charts::TChartView* chart_ = nullptr;
  QTabWidget* pgcPv_ = nullptr;
  QLabel* lblFreq_ = nullptr;
  QLabel* lblB_ = nullptr;
  QListWidget* lstFreq_ = nullptr;
  QListWidget* lstB_ = nullptr;
  QRadioButton* rbT_ = nullptr;
  QRadioButton* rbf_ = nullptr;
  QRadioButton* rbB_ = nullptr;
  QRadioButton* rbPlv_ = nullptr;
  QRadioButton* rbPlm_ = nullptr;
  QRadioButton* rbPerFact_ = nullptr;
  gb::widgets::TNumEdit* nePvT_ = nullptr;
  gb::widgets::TNumEdit* nePvf_ = nullptr;
  gb::widgets::TNumEdit* nePvB_ = nullptr;
  gb::widgets::TNumEdit* nePvPv_ = nullptr;
  QLabel* lblPvB_ = nullptr;
  QLabel* lblPvPv_ = nullptr;
  QCheckBox* cbPvReader_ = nullptr;
  QLabel* lblSteinmetz_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QAction* acCalcPv_ = nullptr;
  QAction* acSteinmetzExcelExport_ = nullptr;
};

}  // namespace gb::matwin
