// Page "DC-BIAS": the design of a gapped inductor carrying a DC current
// (µe, air gap, AL, turns, wire) and the curve of its reversible
// permeability, or a quantity derived from it, over Hdc or Idc.
#pragma once

#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace gb::widgets {
class TNumEdit;
}
namespace gb::calc {
struct TSpiceOptions;
}
namespace gb::charts {
class TChartView;
}

namespace gb::corewin {

class TCoreForm;
class TSpiceExportDialog;

class TDcBiasPage : public QWidget {
  Q_OBJECT

 public:
  TDcBiasPage(TCoreForm& form, QWidget* parent);

  gb::charts::TChartView* Chart() const { return chart_; }

  // The whole calculation; with CopyToPlot the plot group takes the design.
  void CalculateDCBias(bool CopyToPlot);
  // "Plot" and Enter in the plot AL box: the curve of the typed AL and N.
  void PlotDCBias();
  // Axis choices: new titles, the chart cleared, one curve on the new axes.
  void rgBiasXAxisClick();
  void rgBiasYAxisClick();
  // The data-point reader.
  void ShowReading(const QPointF& value);
  // A new core, material or temperature: a design of another selection is
  // emptied.
  void DropStaleResults();
  // "Export SPICE model…": asks for the options, then writes the design of
  // the input group as a SPICE subcircuit into a file the user picks.
  void ExportSpiceModel();
  // The same with the options given: refusals are said before the save
  // dialog; the file is written through a temporary file and a rename.
  void ExportSpiceModel(const gb::calc::TSpiceOptions& options);
  QAction* ExportSpiceAction() const { return acExportSpice_; }

 private:
  QString SelectionKey() const;
  int XAxis() const;
  int YAxis() const;
  void AxisChanged();
  void ClearOutputs();

  TCoreForm& form_;
  gb::charts::TChartView* chart_ = nullptr;
  gb::widgets::TNumEdit* neBiasL_ = nullptr;
  gb::widgets::TNumEdit* neBiasIdc_ = nullptr;
  gb::widgets::TNumEdit* neBiasDmurev_ = nullptr;
  gb::widgets::TNumEdit* neBiasS_ = nullptr;
  gb::widgets::TNumEdit* neBiasAl_ = nullptr;
  gb::widgets::TNumEdit* neBiasN_ = nullptr;
  gb::widgets::TNumEdit* neBiasMue_ = nullptr;
  QLineEdit* edtBiasD_ = nullptr;
  QRadioButton* rbX_[2] = {};
  QRadioButton* rbY_[4] = {};
  gb::widgets::TNumEdit* neBiasPlotAl_ = nullptr;
  gb::widgets::TNumEdit* neBiasPlotN_ = nullptr;
  gb::widgets::TNumEdit* neBiasPlotL_ = nullptr;
  QLabel* lblDTPX_ = nullptr;
  QLabel* lblDTPY_ = nullptr;
  QString resultsFor_;  // the selection the shown design belongs to ("" = none shown)
  QAction* acExportSpice_ = nullptr;
  TSpiceExportDialog* spiceDialog_ = nullptr;
};

}  // namespace gb::corewin
