#include "AdviserExport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QStringList>

#include "AdviserModel.h"
#include "calc/InputRange.h"
#include "charts/ChartCommands.h"
#include "charts/ChartTextWriters.h"
#include "charts/SafeWrite.h"
#include "charts/SheetExport.h"
#include "charts/WorkbookWriters.h"
#include "widgets/BusyCursor.h"
#include "widgets/Reporter.h"
#include "widgets/SaveDialog.h"

namespace gb::advwin {

using gb::charts::kCrLf;
using gb::charts::TCell;
using gb::charts::TSheet;

namespace {

QString CellText(const TCell& cell, const QLocale& locale) {
  if (const auto* n = std::get_if<gb::charts::TNumberCell>(&cell)) return gb::charts::ChartNumber(n->value, locale);
  if (const auto* t = std::get_if<QString>(&cell)) return *t;
  return {};
}

// One tab-separated field: no tabs or line breaks inside.
QString Field(QString text) {
  for (QChar& c : text)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  return text;
}

}  // namespace

TSheet AdviserSheet(const QAbstractItemModel& shown, const TAdviserModel& model) {
  TSheet sheet;
  sheet.name = kAdviserSheet;
  std::vector<TCell> header;
  for (int c = 0; c < model.columnCount(); ++c) header.emplace_back(model.headerData(c, Qt::Horizontal).toString());
  sheet.rows.push_back(std::move(header));
  for (int r = 0; r < shown.rowCount(); ++r) {
    std::vector<TCell> row;
    for (int c = 0; c < model.columnCount(); ++c) {
      const QModelIndex index = shown.index(r, c);
      const QVariant value = index.data(TAdviserModel::kSortRole);
      if (model.IsNumberColumn(c) && value.isValid()) {
        const int decimals = model.Decimals(c);
        const double v = value.toDouble();
        row.push_back(gb::charts::NumberCell(decimals < 0 ? v : gb::calc::RoundShown(v, decimals)));
      } else {
        // Names, the wire, the Pareto mark, "unknown" — as the table shows them.
        const QString text = index.data(Qt::DisplayRole).toString();
        row.push_back(text.isEmpty() ? TCell{} : TCell{text});
      }
    }
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

QByteArray SheetText(const TSheet& sheet, const QLocale& locale) {
  QString out;
  for (const auto& row : sheet.rows) {
    QStringList fields;
    for (const TCell& cell : row) fields << Field(CellText(cell, locale));
    out += fields.join(QLatin1Char('\t')) + kCrLf;
  }
  out += kCrLf;
  return out.toUtf8();
}

QByteArray SheetHtml(const TSheet& sheet, const QLocale& locale) {
  QString out = QStringLiteral("<table border=\"1\">") + kCrLf;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const QString tag = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
    out += QStringLiteral("<tr>");
    for (const TCell& cell : sheet.rows[r])
      out += QStringLiteral("<%1>%2</%1>").arg(tag, CellText(cell, locale).toHtmlEscaped());
    out += QStringLiteral("</tr>") + kCrLf;
  }
  out += QStringLiteral("</table>");
  return out.toUtf8();
}

QByteArray SheetXml(const TSheet& sheet, const QLocale& locale) {
  using gb::charts::XmlEscaped;
  QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kCrLf +
                QStringLiteral("<table name=\"%1\">").arg(XmlEscaped(sheet.name, true)) + kCrLf;
  QStringList columns;
  if (!sheet.rows.empty())
    for (const TCell& cell : sheet.rows.front()) columns << CellText(cell, locale);
  for (std::size_t r = 1; r < sheet.rows.size(); ++r) {
    out += QStringLiteral("<row>");
    const auto& row = sheet.rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      const QString column = c < std::size_t(columns.size()) ? columns[qsizetype(c)] : QString();
      out += QStringLiteral("<cell column=\"%1\">%2</cell>")
                 .arg(XmlEscaped(column, true), XmlEscaped(CellText(row[c], locale), false));
    }
    out += QStringLiteral("</row>") + kCrLf;
  }
  out += QStringLiteral("</table>");
  return out.toUtf8();
}

QString WriteAdviserSheet(QWidget* parent, const TSheet& sheet, int kind, const QString& path) {
  namespace c = gb::charts;
  switch (kind) {
    case c::kExportTxt: c::WriteFileSafely(path, SheetText(sheet)); return path;
    case c::kExportHtml: c::WriteFileSafely(path, SheetHtml(sheet)); return path;
    case c::kExportXml: c::WriteFileSafely(path, SheetXml(sheet)); return path;
    case c::kExportXlsx: c::WriteXlsxFile(path, sheet); return path;
    case c::kExportOds: c::WriteOdsFile(path, sheet); return path;
    case c::kExportXls: {
      QStringList headers;
      std::vector<std::vector<TCell>> rows;
      if (!sheet.rows.empty()) {
        for (const TCell& cell : sheet.rows.front()) headers << CellText(cell, QLocale());
        rows.assign(sheet.rows.begin() + 1, sheet.rows.end());
      }
      return c::ExportTableToXls(parent, path, sheet.name, headers, rows);
    }
    default: throw c::ExportError(QStringLiteral("Unknown export kind %1").arg(kind));
  }
}

void ExportAdviserSheet(QWidget* parent, const TSheet& sheet, int kind) {
  namespace c = gb::charts;
  // An .xls export may add a sheet to an existing workbook: ExportTableToXls
  // asks about the file itself; the others replace the file the user named.
  const bool xls = kind == c::kExportXls;
  const QString chosen = gb::widgets::AskSaveFileName(parent, c::ExportFilter(kind), /*confirmOverwrite=*/!xls);
  if (chosen.isEmpty()) return;
  const QString path = xls ? chosen : c::WithExportExtension(chosen, kind);
  if (!xls && path != chosen && QFileInfo::exists(path) &&
      !gb::widgets::Confirm(QStringLiteral("\"%1\" already exists.\nReplace it?").arg(QFileInfo(path).fileName()),
                            parent))
    return;
  gb::widgets::BusyCursor busy;
  WriteAdviserSheet(parent, sheet, kind, path);
}

void CopyAdviserSheet(const TSheet& sheet) {
  auto* mime = new QMimeData();
  mime->setText(QString::fromUtf8(SheetText(sheet)));
  mime->setHtml(QString::fromUtf8(SheetHtml(sheet)));
  QApplication::clipboard()->setMimeData(mime);
}

}  // namespace gb::advwin
