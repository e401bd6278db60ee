// The design adviser window: the requirement on the left (a storage choke or
// a transformer, the filters), the designs that meet it as a table and as a
// chart of Ve against total loss (or Ptrans margin) on the right.  The sweep
// itself is gb::calc::Advise, run off the GUI thread; the window reads its
// boxes, starts and cancels sweeps and shows what they find.  "Open design"
// hands the chosen design to whoever shows it (the main window opens the
// core window on "DC-BIAS" or "Ptrans").
#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "calc/Adviser.h"
#include "charts/SheetTable.h"
#include "widgets/TTamiqForm.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QXYSeries;

namespace gb::data {
class TDm;
}
namespace gb::charts {
class TChartView;
}
namespace gb::widgets {
class TNumEdit;
}

namespace gb::advwin {

class TAdviserModel;
class TAdviserProxy;
class TAdviserRunner;

// The core window's pages a design opens on (TCoreForm::PTrans, TCoreForm::Bias).
inline constexpr int kPtransPage = 3;
inline constexpr int kDcBiasPage = 4;

// A design as the core window takes it: the page, the core type and the
// grade by their keys (N), and the page's inputs by the object names of
// their boxes (a group of radio buttons by the index of the one to check).
struct TAdviserDesignRequest {
  int page = kDcBiasPage;
  int coreKey = -1;
  int materialKey = -1;
  QList<QPair<QString, double>> inputs;
  // What the page should then show, for a check: s, AL, N (inductor) or Ptrans.
  QString kerntyp, grade;
};

class TAdviserForm : public QWidget, public gb::widgets::TTamiqForm {
  Q_OBJECT

 public:
  explicit TAdviserForm(gb::data::TDm& dm, QWidget* parent = nullptr);
  ~TAdviserForm() override;

  // The chart the main window's chart commands act on.
  gb::charts::TChartView* ActiveChart() const { return chart_; }
  gb::charts::TChartView* Chart() const { return chart_; }
  QTableView* Table() const { return table_; }
  TAdviserModel* Model() const { return model_; }
  TAdviserProxy* Proxy() const { return proxy_; }

  gb::calc::TAdviserMode Mode() const;
  // Inductor or transformer: the requirement's boxes, the table's columns
  // and the chart's axes of that mode; the sweep starts again.
  void SetMode(gb::calc::TAdviserMode mode);

  // "Run": the catalogue read again (new user cores), then the sweep of the
  // requirement as the boxes hold it.  A refused requirement is said (a
  // message naming the box, which gets the focus) and starts nothing.
  void Run();
  // "Cancel": the sweep stops; the designs found so far stay, ranked.
  void CancelSweep();
  bool Running() const;
  // A changed requirement waits for the typing to pause before its sweep starts.
  bool SweepPending() const;
  // The sweep's progress and the summary under it (failure counts, or
  // the refusal of the requirement).
  QString SummaryText() const;
  QString WarningsText() const;
  // The requirement of the designs shown.
  const gb::calc::TAdviserInputs& ShownInputs() const { return shownInputs_; }

  // "Best per family": only the best design of each core family.
  void SetBestPerFamily(bool on);

  // The table's row of a design (the view's row, -1 when not shown) and the
  // design of the current row (the source model's row, -1 when none).
  int ViewRowOf(int modelRow) const;
  int CurrentModelRow() const;
  void SelectModelRow(int modelRow);
  // A click on the chart at the value `value` of the designs' points: the
  // nearest point's row becomes the current row.
  void ChartClicked(const QPointF& value);
  // The marked point of the current row (nothing when none or its loss is unknown).
  std::optional<QPointF> MarkedPoint() const;
  // Number of design points on the chart and on its Pareto line.
  int ChartPointCount() const;
  int FrontPointCount() const;

  // The design of the current row as the core window takes it; nothing
  // without a current row.
  std::optional<TAdviserDesignRequest> DesignRequest() const;
  // "Open design" and a double click: OpenDesignRequested with DesignRequest().
  void OpenDesign();

  // The table as it shows, and its exports (gb::charts::TExportKind) and copy.
  gb::charts::TSheet TableSheet() const;
  void ExportTable(int kind);
  void CopyTable();

 signals:
  void OpenDesignRequested(const gb::advwin::TAdviserDesignRequest& design);
  // A sweep ended (done, cancelled or failed) and its result is shown.
  void SweepFinished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TReading {
    gb::calc::TAdviserInputs inputs;
    QString refusal;        // empty: accepted
    QWidget* field = nullptr;
  };

  void BuildRequirement(QWidget* panelParent, QVBoxLayout* panel);
  void BuildResults(QWidget* right);
  gb::widgets::TNumEdit* AddBox(QFormLayout* form, QWidget* parent, const char* name, const QString& label,
                                double value, const QString& tip);
  void ReadCatalogue();
  void FillFilterLists();
  TReading ReadRequirement() const;
  void StartSweep(bool explicitRun);
  void ShowRefusal(const TReading& reading, bool explicitRun);
  void RequirementEdited();
  void ModeToggled();
  void ShowProgress();
  void ShowResult(const gb::calc::TAdviserResults& results);
  void SweepFailed(const QString& message);
  void DrawChart();
  void MarkCurrentPoint();
  void CurrentRowChanged();
  void EnsureSeries();
  void SetSummary(const QString& text, bool refusal = false);
  void ShowWarnings();

  gb::data::TDm& dm_;
  std::shared_ptr<const gb::calc::TAdviserCatalogue> catalogue_;
  TAdviserModel* model_ = nullptr;
  TAdviserProxy* proxy_ = nullptr;
  TAdviserRunner* runner_ = nullptr;
  QTableView* table_ = nullptr;
  gb::charts::TChartView* chart_ = nullptr;
  QPointer<QXYSeries> designsSeries_, frontSeries_, markSeries_;
  std::vector<int> pointRows_;  // the model row of each point of designsSeries_
  QTimer* debounce_ = nullptr;
  QTimer* progressTimer_ = nullptr;
  QTimer* chartTimer_ = nullptr;

  QRadioButton* rbInductor_ = nullptr;
  QRadioButton* rbTransformer_ = nullptr;
  QGroupBox* gbInductor_ = nullptr;
  QGroupBox* gbTransformer_ = nullptr;
  gb::widgets::TNumEdit* neL_ = nullptr;
  gb::widgets::TNumEdit* neIdc_ = nullptr;
  gb::widgets::TNumEdit* neRipple_ = nullptr;
  gb::widgets::TNumEdit* neIndF_ = nullptr;
  gb::widgets::TNumEdit* neDuty_ = nullptr;
  gb::widgets::TNumEdit* neDrop_ = nullptr;
  gb::widgets::TNumEdit* neP_ = nullptr;
  gb::widgets::TNumEdit* neTrF_ = nullptr;
  QComboBox* cbConverter_ = nullptr;
  gb::widgets::TNumEdit* neTa_ = nullptr;
  gb::widgets::TNumEdit* neDt_ = nullptr;
  gb::widgets::TNumEdit* neFcu_ = nullptr;
  QListWidget* lwFamilies_ = nullptr;
  QListWidget* lwGrades_ = nullptr;
  gb::widgets::TNumEdit* neMaxVe_ = nullptr;
  QSpinBox* seTop_ = nullptr;
  QPushButton* btnRun_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QProgressBar* pbSweep_ = nullptr;
  QLabel* lblSummary_ = nullptr;
  QLabel* lblWarnings_ = nullptr;
  QCheckBox* cbBestPerFamily_ = nullptr;
  QPushButton* btnOpen_ = nullptr;
  QToolButton* tbExport_ = nullptr;
  QPushButton* btnCopy_ = nullptr;

  gb::calc::TAdviserInputs shownInputs_;
  QStringList warnings_;
  bool warningsExpanded_ = false;
  bool chartDirty_ = false;
};

}  // namespace gb::advwin
