// Page "µa vs. B": amplitude permeability over B or H at 25/100 °C, and the
// reader that converts between B, H and µa.
#pragma once

#include <QPointF>
#include <QWidget>

class QAction;
class QLabel;
class QRadioButton;

namespace gb::widgets {
class TNumEdit;
}
namespace gb::charts {
class TChartView;
}

namespace gb::matwin {

class TMaterialPropertiesForm;

class TMuaPage : public QWidget {
  Q_OBJECT

 public:
  TMuaPage(TMaterialPropertiesForm& form, QWidget* parent);

  gb::charts::TChartView* Chart() const { return chart_; }
  QAction* acCalcUa() const { return acCalcUa_; }
  bool OverH() const;
  void SetAbscissaItem(int item);  // 0 = B, 1 = H, as a user's click

  void RefreshMuaPage();
  void rgUaXaxisClick();
  void AddMuaCurve();
  void acCalcUaExecute();
  void ShowReading(const QPointF& value);

 private:
  TMaterialPropertiesForm& form_;
  gb::charts::TChartView* chart_ = nullptr;
  QRadioButton* rbUaB_ = nullptr;
  QRadioButton* rbUaH_ = nullptr;
  QLabel* lblMuaB_ = nullptr;
  QLabel* lbluaH_ = nullptr;
  gb::widgets::TNumEdit* neMuaB_ = nullptr;
  gb::widgets::TNumEdit* neuaua_ = nullptr;
  gb::widgets::TNumEdit* neuaH_ = nullptr;
  QAction* acCalcUa_ = nullptr;
};

}  // namespace gb::matwin
