#include "ChartCommands.h"

#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QGuiApplication>
#include <QPrinter>
#include <algorithm>

#include "ChartData.h"
#include "ChartTextWriters.h"
#include "SafeWrite.h"
#include "TChartSettingsDialog.h"
#include "TChartView.h"
#include "WorkbookWriters.h"
#include "widgets/Reporter.h"

namespace gb::charts {

namespace {

struct TKindInfo {
  const char* description;
  const char* extension;
};
constexpr TKindInfo kKinds[kExportKindCount] = {
    {"Microsoft Office Excel", "xls"}, {"Text files", "txt"},
    {"Html files", "htm"},             {"XML files", "xml"},
    {"Microsoft Office Excel", "xlsx"}, {"OpenDocument Spreadsheet", "ods"},
};

bool KnownKind(int kind) { return kind >= 0 && kind < kExportKindCount; }

// Switches the chart's screen decoration off while it is printed.
class TPlainBackground {
 public:
  explicit TPlainBackground(TChartView& view)
      : view_(view),
        chart_(view.chart()),
        viewBrush_(view.backgroundBrush()),
        brush_(chart_->backgroundBrush()),
        roundness_(chart_->backgroundRoundness()),
        shadow_(chart_->isDropShadowEnabled()) {
    view_.setBackgroundBrush(Qt::white);  // the border around the chart
    chart_->setBackgroundBrush(Qt::white);
    chart_->setBackgroundRoundness(0);
    chart_->setDropShadowEnabled(false);
  }
  ~TPlainBackground() {
    view_.setBackgroundBrush(viewBrush_);
    chart_->setBackgroundBrush(brush_);
    chart_->setBackgroundRoundness(roundness_);
    chart_->setDropShadowEnabled(shadow_);
  }
  TPlainBackground(const TPlainBackground&) = delete;
  TPlainBackground& operator=(const TPlainBackground&) = delete;

 private:
  TChartView& view_;
  QChart* chart_;
  QBrush viewBrush_;
  QBrush brush_;
  qreal roundness_;
  bool shadow_;
};

}  // namespace

QString ExportFilter(int kind) {
  if (!KnownKind(kind)) return {};
  const TKindInfo& k = kKinds[kind];
  return QStringLiteral("%1 (*.%2)").arg(QLatin1String(k.description), QLatin1String(k.extension));
}

QString ExportExtension(int kind) { return KnownKind(kind) ? QLatin1String(kKinds[kind].extension) : QString(); }

QString WithExportExtension(const QString& fileName, int kind) {
  if (!KnownKind(kind) || fileName.isEmpty()) return fileName;
  const QString name = QFileInfo(fileName).fileName();
  if (name.isEmpty()) return fileName;  // a folder, not a file name
  if (name.endsWith(QLatin1Char('.'))) return fileName + ExportExtension(kind);
  if (!QFileInfo(name).suffix().isEmpty()) return fileName;
  return fileName + QLatin1Char('.') + ExportExtension(kind);
}

bool ExportChartToFile(const TChartView& chart, int kind, const QString& path) {
  if (!KnownKind(kind)) throw ExportError(QStringLiteral("Unknown export kind %1").arg(kind));
  const TChartData data = ChartData(chart);
  switch (kind) {
    case kExportTxt: WriteFileSafely(path, ChartText(data)); return true;
    case kExportHtml: WriteFileSafely(path, ChartHtml(data)); return true;
    case kExportXml: WriteFileSafely(path, ChartXml(data)); return true;
    default: break;
  }
  if (data.curves.empty()) {
    gb::widgets::ShowWarning(kNothingToExportText, chart.window());
    return false;
  }
  if (kind == kExportXls) {
    TSheet sheet = ChartTable(data, kXlsChartSheet);
    sheet.footer = kXlsChartFooter;
    WriteXlsFile(path, sheet);
  } else if (kind == kExportXlsx) {
    WriteXlsxFile(path, ChartTable(data, kXlsxChartSheet));
  } else {
    WriteOdsFile(path, ChartTable(data, kOdsChartSheet));
  }
  return true;
}

void PaintChart(TChartView& chart, QPainter& painter, const QSizeF& page) {
  const QSizeF source = chart.size();
  if (source.isEmpty() || page.isEmpty()) return;
  TPlainBackground plain(chart);
  // The chart as laid out on screen, scaled to the page width or height and
  // centred; the painter's scale keeps it in vector form on a PDF page.
  const double scale = std::min(page.width() / source.width(), page.height() / source.height());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate((page.width() - source.width() * scale) / 2, (page.height() - source.height() * scale) / 2);
  painter.scale(scale, scale);
  static_cast<QWidget&>(chart).render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);  // the widget, not the scene
  painter.restore();
}

void PaintChartPage(TChartView& chart, QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return;  // the printer reports its own failure
  PaintChart(chart, painter, printer.pageLayout().paintRectPixels(printer.resolution()).size());
  painter.end();
}

std::unique_ptr<QPrintPreviewDialog> NewChartPrintPreview(TChartView& chart, QPrinter& printer, QWidget* parent) {
  printer.setPageOrientation(QPageLayout::Landscape);
  auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, parent);
  dialog->setWindowTitle(QStringLiteral("Print preview"));
  // Big enough to read, and the page fitted to the width (not a stamp-sized
  // whole page in a small dialog).
  if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
    dialog->resize(screen->availableGeometry().size() * 0.8);
  // Through the dialog's own "Fit width" button where there is one, so that
  // its tool bar shows the mode in use.
  bool fitted = false;
  for (QAction* action : dialog->findChildren<QAction*>())
    if (!fitted && action->isCheckable() && action->text() == QLatin1String("Fit width")) {
      action->trigger();
      fitted = true;
    }
  if (auto* preview = dialog->findChild<QPrintPreviewWidget*>(); preview && !fitted)
    preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
  QPointer<TChartView> guarded(&chart);
  QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(), [guarded](QPrinter* p) {
    if (guarded && p) PaintChartPage(*guarded, *p);
  });
  return dialog;
}

void PrintChart(TChartView* chart, QWidget* parent) {
  if (!chart) {
    gb::widgets::ShowWarning(kSelectGraphText, parent);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  auto dialog = NewChartPrintPreview(*chart, printer, parent);
  dialog->exec();
  chart->update();
}

void CopyChartToClipboard(TChartView* chart) {
  if (!chart) return;
  QApplication::clipboard()->setPixmap(chart->grab());
}

void ShowChartSettings(TChartView* chart, QWidget* parent) {
  if (!chart) return;
  TChartSettingsDialog dialog(chart, parent);
  dialog.exec();
}

}  // namespace gb::charts
