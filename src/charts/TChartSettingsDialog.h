// The chart settings dialog: the chart title; for the bottom and the left
// axis the title, minimum and maximum, automatic scaling and linear or
// logarithmic scale; for each curve its title, colour and visibility.
// Nothing changes on the chart until OK, and then everything stays on it.
#pragma once

#include <QColor>
#include <QDialog>
#include <vector>

class QAbstractAxis;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace gb::charts {

class TChartView;

class TChartSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TChartSettingsDialog(TChartView* chart, QWidget* parent = nullptr);

  // The colour a curve will get on OK (what the colour button chose).
  QColor PickedColour(int curve) const;
  void SetPickedColour(int curve, const QColor& colour);

  // Checks the entries and applies them to the chart; false (with a warning
  // and the focus on the offending field) when a range entry is not usable.
  bool Apply();

 public slots:
  void accept() override;

 private:
  struct Axis {
    QLineEdit* title = nullptr;
    QLineEdit* minimum = nullptr;
    QLineEdit* maximum = nullptr;
    QCheckBox* automatic = nullptr;
    QCheckBox* logarithmic = nullptr;
    QString shownMinimum, shownMaximum;
  };
  struct Curve {
    QCheckBox* visible = nullptr;
    QLineEdit* title = nullptr;
    QPushButton* colourButton = nullptr;
    QColor colour;
  };

  QWidget* MakeChartPage();
  QWidget* MakeCurvePage();
  QWidget* MakeAxisBox(const QString& caption, const QString& name, Axis& axis, QAbstractAxis* chartAxis,
                       const QString& title, bool logarithmic, bool automatic);
  void ChooseColour(int curve);
  // Reads an axis range; false after warning about it.
  bool ReadRange(const Axis& axis, double& minimum, double& maximum);

  TChartView* chart_;
  QTabWidget* tabs_ = nullptr;
  QLineEdit* chartTitle_ = nullptr;
  Axis bottom_, left_;
  std::vector<Curve> curves_;
};

}  // namespace gb::charts
