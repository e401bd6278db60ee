// Reading the cell values of an existing Excel 97-2003 workbook, so that a
// sheet can be written into it while its other sheets are kept.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "SheetTable.h"

namespace gb::charts {

// FreeXL garbles texts that a file spreads over more than two records; a
// workbook holding longer texts is not read (see ReadXlsWorkbook).
inline constexpr int kReliableTextLength = 4096;

// The worksheets of the .xls file at `path` with their cell values, read
// with FreeXL: numbers, texts, dates and times (as day numbers with a date
// format), booleans as 0 and 1.  A formula cell gives its last computed
// result (number, text, boolean or error text such as "#DIV/0!"), which
// FreeXL does not read and is taken from the file's records here.  Not
// read: formats, the formulas themselves, comments, pictures, charts, chart
// sheets and which sheets are hidden.
//
// Throws ExportError when the file cannot be read, is not an Excel 97-2003
// workbook, is password protected, or holds a text longer than
// kReliableTextLength characters.
std::vector<TSheet> ReadXlsWorkbook(const QString& path);

// An existing workbook as a merge sees it: its sheets with the number format
// of each number cell and each sheet's page footer, the sheet shown on
// opening, and what rewriting the file from these would lose.
struct TXlsWorkbook {
  std::vector<TSheet> sheets;
  int activeSheet = 0;
  // What the file holds that a rewrite would not carry over, in the user's
  // words ("formulas", "merged cells", ...); empty when writing `sheets`
  // back gives the file's workbook exactly as it is.
  QStringList losses;
};

// Reads the workbook at `path` for a merge.  A rewrite counts as lossless
// only when the file holds nothing but the workbook stream and that stream
// is exactly what this program writes for the sheets read from it: in
// doubt, a loss.  Throws ExportError like ReadXlsWorkbook.
TXlsWorkbook ReadXlsWorkbookForMerge(const QString& path);

// "a", "a and b", "a, b and c".
QString JoinedList(const QStringList& items);

}  // namespace gb::charts
