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

// What to do with a sheet of the same name (case-insensitive) in an
// existing workbook.
enum class TSameSheet { Refuse, Replace };

// A merge that would lose something the workbook holds: the file was left
// as it was.  losses() names what, in the user's words.
class LossyMergeError : public ExportError {
 public:
  LossyMergeError(const QString& path, const QStringList& losses);
  const QStringList& losses() const { return losses_; }

 private:
  QStringList losses_;
};

// Writes a header row and one row per record into the sheet `sheetName` of
// the .xls workbook `path`.  A new file gets this one sheet.  An existing
// file is changed only when nothing it holds is lost (see
// ReadXlsWorkbookForMerge: in practice, a workbook this program wrote): its
// other sheets are kept as they are, a sheet of the same name is replaced in
// its place when `sameSheet` says so (otherwise ExportError), a new sheet
// comes after the last one; the written sheet is the one shown on opening.
// A workbook that would lose anything is refused with LossyMergeError, a
// file that is not an Excel 97-2003 workbook with ExportError; a refused or
// failed write leaves the existing file byte for byte as it was.
void WriteTableToXlsSheet(const QString& path, const QString& sheetName, const QStringList& headers,
                          const std::vector<std::vector<TCell>>& rows, TSameSheet sameSheet = TSameSheet::Refuse);

}  // namespace gb::charts
