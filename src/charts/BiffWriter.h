// Excel 97-2003 workbooks (BIFF8 in an OLE2 compound file) from TSheet
// tables.
//
// What is written: a minimal but complete workbook stream (workbook globals
// with fonts, number formats, cell formats, one sheet entry per sheet and the
// shared string table; per sheet the dimensions, the default row height of
// 12.75 points, the page footer, the cells and the window settings).  Text
// is stored as UTF-16, so any title survives.  The compound file is made by
// libgsf.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "SheetTable.h"

namespace gb::charts {

// Limits of the format.
inline constexpr int kXlsMaxRows = 65536;
inline constexpr int kXlsMaxColumns = 256;
inline constexpr int kXlsMaxSheetName = 31;
inline constexpr int kXlsMaxCellText = 32767;

// Empty when `name` can name a sheet, otherwise why not.
QString SheetNameProblem(const QString& name);

// The BIFF8 workbook stream of `sheets` (at least one) with sheet
// `activeSheet` shown first.  Throws ExportError when a sheet does not fit
// the format (too many rows or columns, a bad or repeated sheet name, a text
// longer than a cell can hold).
QByteArray Biff8WorkbookStream(const std::vector<TSheet>& sheets, int activeSheet = 0);

// Writes the workbook as an .xls file through a temporary file beside
// `path` (the old file stays as it was when anything fails).  Throws
// ExportError.
void WriteXlsWorkbook(const QString& path, const std::vector<TSheet>& sheets, int activeSheet = 0);

}  // namespace gb::charts
