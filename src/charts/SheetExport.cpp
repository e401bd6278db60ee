#include "SheetExport.h"

#include <QDir>
#include <QFileInfo>

#include "ChartCommands.h"
#include "WorkbookWriters.h"
#include "widgets/Reporter.h"
#include "widgets/SaveDialog.h"

namespace gb::charts {

namespace {

QString Shown(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).fileName()); }

// The file an .xls export goes to: ".xls" added unless the name has it.
QString XlsName(const QString& chosen) {
  if (chosen.isEmpty() || chosen.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return chosen;
  return chosen + (chosen.endsWith(QLatin1Char('.')) ? QStringLiteral("xls") : QStringLiteral(".xls"));
}

}  // namespace

QString FreeNameBeside(const QString& path) {
  const QFileInfo info(path);
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
  for (int n = 2;; ++n) {
    const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
    if (!QFileInfo::exists(candidate)) return candidate;
  }
}

QString ExportTableToXls(QWidget* parent, const QString& chosen, const QString& sheetName, const QStringList& headers,
                         const std::vector<std::vector<TCell>>& rows) {
  QString path = XlsName(chosen);
  for (;;) {
    if (path.isEmpty()) return {};
    if (!QFileInfo::exists(path)) {
      WriteTableToXlsSheet(path, sheetName, headers, rows);
      return path;
    }

    QString why;  // why the sheet cannot go into this file
    try {
      const TXlsWorkbook book = ReadXlsWorkbookForMerge(path);
      if (book.losses.isEmpty()) {
        QString same;
        for (const TSheet& sheet : book.sheets)
          if (sheet.name.compare(sheetName, Qt::CaseInsensitive) == 0) same = sheet.name;
        const QString question =
            same.isEmpty()
                ? QStringLiteral("The workbook \"%1\" already exists.\nAdd the sheet \"%2\" to it? Its other sheets "
                                 "are kept as they are.")
                      .arg(Shown(path), sheetName)
                : QStringLiteral("The workbook \"%1\" already has a sheet \"%2\".\nReplace that sheet? The other "
                                 "sheets are kept as they are.")
                      .arg(Shown(path), same);
        if (!gb::widgets::Confirm(question, parent)) return {};
        WriteTableToXlsSheet(path, sheetName, headers, rows, TSameSheet::Replace);
        return path;
      }
      why = QStringLiteral("The workbook \"%1\" holds %2, which this program cannot carry over when it adds a sheet.")
                .arg(Shown(path), JoinedList(book.losses));
    } catch (const ExportError& e) {
      why = e.message() + QLatin1Char('.');
    }
    if (!why.contains(QLatin1String("unchanged"))) why += QStringLiteral("\nThe file is left as it is.");

    const QString beside = FreeNameBeside(path);
    const int answer = gb::widgets::Choose(
        why + QStringLiteral("\nWrite the sheet \"%1\" into a new workbook \"%2\" instead?")
                  .arg(sheetName, Shown(beside)),
        {QStringLiteral("New workbook"), QStringLiteral("Choose another file..."), QStringLiteral("Cancel")}, parent);
    if (answer == 0) {
      WriteTableToXlsSheet(beside, sheetName, headers, rows);
      return beside;
    }
    if (answer != 1) return {};
    path = XlsName(gb::widgets::AskSaveFileName(parent, ExportFilter(kExportXls), false));
  }
}

}  // namespace gb::charts
