// Spreadsheet files from TSheet tables: .xlsx (libxlsxwriter), .ods (our own
// XML in a ZIP container made by libgsf) and .xls (BiffWriter.h), and the
// table-to-workbook export of the grids.  Every writer goes through a
// temporary file beside the target and throws ExportError on failure, so an
// existing file is either replaced whole or left as it was.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "BiffWriter.h"
#include "XlsReader.h"
#include "SheetTable.h"

namespace gb::charts {

// Sheet names and the page footer of the chart exports.
inline const QString kXlsChartSheet = QStringLiteral("Sheet 1");
inline const QString kXlsxChartSheet = QStringLiteral("sheet1");
inline const QString kOdsChartSheet = QStringLiteral("Sheet1");
inline const QString kXlsChartFooter = QStringLiteral("Page &P of &N");

// One-sheet workbooks; an existing file at `path` is replaced.
void WriteXlsxFile(const QString& path, const TSheet& sheet);
void WriteOdsFile(const QString& path, const TSheet& sheet);
void WriteXlsFile(const QString& path, const TSheet& sheet);

// A grid cell (a model's QVariant) as a sheet cell: numbers (also integers
// and booleans as 0/1) stay numbers, a null or invalid value is an empty
// cell, anything else is its text.
TCell CellFromVariant(const QVariant& value);

// Writes a header row and one row per record into the sheet `sheetName` of
// the .xls workbook `path`.  A new file gets this one sheet.  When the file
// exists it must be an Excel 97-2003 workbook: its other sheets are kept
// with their cell values as ReadXlsWorkbook gives them (texts, numbers,
// dates, formulas as their last results; not formatting, the formulas
// themselves, comments, pictures, charts or hidden states, which this
// writer cannot carry over), a sheet of the same name (case-insensitive) is
// replaced in its place, otherwise the new sheet comes after the last one;
// the written sheet is the one shown on opening.  A file that is not such a workbook is refused (ExportError)
// and left untouched; any failure leaves the existing file as it was.
void WriteTableToXlsSheet(const QString& path, const QString& sheetName, const QStringList& headers,
                          const std::vector<std::vector<TCell>>& rows);

}  // namespace gb::charts
