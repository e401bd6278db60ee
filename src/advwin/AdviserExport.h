// The adviser's table as a sheet, and that sheet as the files of the export
// commands (.xls, .xlsx, .ods through the chart layer's workbook writers;
// tab-separated text, HTML and XML here) and on the clipboard.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include "charts/SheetTable.h"

class QAbstractItemModel;
class QWidget;

namespace gb::advwin {

class TAdviserModel;

// The sheet name of the .xls export (a workbook may hold other sheets).
inline const QString kAdviserSheet = QStringLiteral("Design adviser");

// The table as it shows: a header row, then the rows of `shown` (a view of
// `model`: its order and filter) in the model's columns.  Figures are
// numbers rounded as the table shows them; an unknown loss is the text
// "unknown", never a 0.
gb::charts::TSheet AdviserSheet(const QAbstractItemModel& shown, const TAdviserModel& model);

// Tab-separated text (CR LF, an empty line at the end), an HTML table and
// XML (<table><row><cell column="...">...</cell>...</row></table>), UTF-8.
// Numbers in their shortest general form with the locale's decimal point.
QByteArray SheetText(const gb::charts::TSheet& sheet, const QLocale& locale = QLocale());
QByteArray SheetHtml(const gb::charts::TSheet& sheet, const QLocale& locale = QLocale());
QByteArray SheetXml(const gb::charts::TSheet& sheet, const QLocale& locale = QLocale());

// Writes the sheet as `kind` (gb::charts::TExportKind) to `path` (a new
// file or one to replace; .xls goes through ExportTableToXls, which asks
// before it adds to an existing workbook).  Returns the file written, empty
// when nothing was.  Throws gb::charts::ExportError.
QString WriteAdviserSheet(QWidget* parent, const gb::charts::TSheet& sheet, int kind, const QString& path);

// Asks for a file and writes the sheet there; nothing when cancelled.
void ExportAdviserSheet(QWidget* parent, const gb::charts::TSheet& sheet, int kind);

// The sheet on the clipboard as text (tab-separated) and as an HTML table.
void CopyAdviserSheet(const gb::charts::TSheet& sheet);

}  // namespace gb::advwin
