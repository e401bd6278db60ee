// Exporting a table as a sheet of an .xls workbook the user picks, with the
// questions a user's own file deserves: an existing file is changed only
// when the user agreed and nothing in it is lost; otherwise the table goes
// into a new workbook (or another file the user picks).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "SheetTable.h"

class QWidget;

namespace gb::charts {

// "book (2).xls", "book (3).xls", ...: the first name beside `path` that
// no file has.
QString FreeNameBeside(const QString& path);

// Writes the table into sheet `sheetName` of the workbook `chosen` (".xls"
// added unless the name ends in it) and returns the file written, or
// an empty text when nothing was written (the user declined or cancelled).
//  - A new file gets the one sheet.
//  - An existing workbook that this program can rewrite without loss: the
//    user is asked first, naming the file, and naming the sheet when one of
//    the same name would be replaced.
//  - Anything else (formulas, formats, merged cells, hidden sheets, ...,
//    or not a workbook at all): the file stays as it is; the user is told
//    what it holds and can write a new workbook beside it, pick another
//    file, or cancel.
// Throws ExportError when writing fails (the existing file is unchanged).
QString ExportTableToXls(QWidget* parent, const QString& chosen, const QString& sheetName, const QStringList& headers,
                         const std::vector<std::vector<TCell>>& rows);

}  // namespace gb::charts
