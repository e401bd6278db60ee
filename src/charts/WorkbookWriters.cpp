#include "WorkbookWriters.h"

#include "ChartTextWriters.h"

#include <QDir>
#include <QFileInfo>
#include <charconv>
#include <cmath>

extern "C" {
#include <gsf/gsf-outfile-zip.h>
#include <gsf/gsf-outfile.h>
#include <xlsxwriter.h>
}

#include "GsfSupport.h"
#include "SafeWrite.h"

namespace gb::charts {

namespace {

const char* NumberFormatCode(TNumberFormat format) {
  switch (format) {
    case TNumberFormat::General: return nullptr;
    case TNumberFormat::Integer: return "#,###,##0";
    case TNumberFormat::Float: return "#,###,##0.00";
    case TNumberFormat::Date: return "dd/mm/yyyy";
    case TNumberFormat::DateTime: return "dd/mm/yyyy h:mm";
    case TNumberFormat::Time: return "h:mm:ss";
  }
  return nullptr;
}

// The shortest text that reads back as the same double.
QString ExactNumber(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

// ---- .xlsx ---------------------------------------------------------------

void WriteXlsx(const QString& path, const QString& tempPath, const TSheet& sheet) {
  const QByteArray file = QFile::encodeName(tempPath);
  lxw_workbook* book = workbook_new(file.constData());
  if (!book) throw ExportError(CannotWriteText(path, QStringLiteral("the workbook cannot be started")));

  QString failure;
  const QByteArray name = sheet.name.toUtf8();
  lxw_worksheet* ws = workbook_add_worksheet(book, name.constData());
  if (!ws) failure = QStringLiteral("the sheet name \"%1\" is not allowed").arg(sheet.name);

  lxw_format* formats[6] = {};
  for (int f = 0; f < 6 && ws; ++f) {
    const char* code = NumberFormatCode(static_cast<TNumberFormat>(f));
    if (!code) continue;
    formats[f] = workbook_add_format(book);
    format_set_num_format(formats[f], code);
  }
  for (std::size_t r = 0; ws && r < sheet.rows.size() && failure.isEmpty(); ++r) {
    for (std::size_t c = 0; c < sheet.rows[r].size() && failure.isEmpty(); ++c) {
      const TCell& cell = sheet.rows[r][c];
      const auto row = static_cast<lxw_row_t>(r);
      const auto col = static_cast<lxw_col_t>(c);
      lxw_error error = LXW_NO_ERROR;
      if (const auto* number = std::get_if<TNumberCell>(&cell)) {
        if (!std::isfinite(number->value)) continue;
        error = worksheet_write_number(ws, row, col, number->value, formats[static_cast<int>(number->format)]);
      } else if (const auto* text = std::get_if<QString>(&cell)) {
        const QByteArray utf8 = text->toUtf8();
        error = worksheet_write_string(ws, row, col, utf8.constData(), nullptr);
      }
      if (error != LXW_NO_ERROR) failure = QString::fromUtf8(lxw_strerror(error));
    }
  }
  // Closing also frees the workbook, so it runs on failure too; the
  // temporary file is thrown away then.
  const lxw_error closed = workbook_close(book);
  if (failure.isEmpty() && closed != LXW_NO_ERROR) failure = QString::fromUtf8(lxw_strerror(closed));
  if (!failure.isEmpty()) throw ExportError(CannotWriteText(path, failure));
  // The library does not check the writes of its own temporary files, so a
  // full disk can give a damaged workbook with no error: read it back.
  gsf::VerifyZipXml(tempPath, path);
}

// ---- .ods ----------------------------------------------------------------

const char kOdsMimeType[] = "application/vnd.oasis.opendocument.spreadsheet";

// No white space between the elements: some readers take a text node for
// the document's body.
QByteArray OdsContent(const TSheet& sheet) {
  QString x;
  x += QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document-content"
      " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
      " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
      " office:version=\"1.2\">"
      "<office:automatic-styles>"
      "<number:number-style style:name=\"N1\"><number:number number:decimal-places=\"0\""
      " number:min-integer-digits=\"1\" number:grouping=\"true\"/></number:number-style>"
      "<number:number-style style:name=\"N2\"><number:number number:decimal-places=\"2\""
      " number:min-integer-digits=\"1\" number:grouping=\"true\"/></number:number-style>"
      "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name=\"Default\""
      " style:data-style-name=\"N1\"/>"
      "<style:style style:name=\"ce2\" style:family=\"table-cell\" style:parent-style-name=\"Default\""
      " style:data-style-name=\"N2\"/>"
      "</office:automatic-styles>"
      "<office:body><office:spreadsheet>");
  x += QStringLiteral("<table:table table:name=\"%1\">").arg(XmlEscaped(sheet.name, false));
  const int columns = std::max(1, sheet.ColumnCount());
  x += QStringLiteral("<table:table-column table:number-columns-repeated=\"%1\"/>").arg(columns);
  for (const auto& row : sheet.rows) {
    x += QStringLiteral("<table:table-row>");
    for (const TCell& cell : row) {
      if (const auto* number = std::get_if<TNumberCell>(&cell); number && std::isfinite(number->value)) {
        // Dates and times are not used in these exports; they go as plain numbers.
        const QString style = number->format == TNumberFormat::Integer ? QStringLiteral(" table:style-name=\"ce1\"")
                              : number->format == TNumberFormat::Float ? QStringLiteral(" table:style-name=\"ce2\"")
                                                                       : QString();
        const QString value = ExactNumber(number->value);
        x += QStringLiteral("<table:table-cell%1 office:value-type=\"float\" office:value=\"%2\"><text:p>%2</text:p>"
                            "</table:table-cell>")
                 .arg(style, value);
      } else if (const auto* text = std::get_if<QString>(&cell)) {
        x += QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>")
                 .arg(XmlEscaped(*text, false));
      } else {
        x += QStringLiteral("<table:table-cell/>");
      }
    }
    if (row.empty()) x += QStringLiteral("<table:table-cell/>");
    x += QStringLiteral("</table:table-row>");
  }
  if (sheet.rows.empty()) x += QStringLiteral("<table:table-row><table:table-cell/></table:table-row>");
  x += QStringLiteral("</table:table></office:spreadsheet></office:body></office:document-content>");
  return x.toUtf8();
}

QByteArray OdsStyles() {
  return QByteArrayLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document-styles"
      " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
      " office:version=\"1.2\">"
      "<office:styles>"
      "<style:style style:name=\"Default\" style:family=\"table-cell\"/>"
      "</office:styles>"
      "</office:document-styles>");
}

QByteArray OdsManifest() {
  return QByteArrayLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
      " manifest:version=\"1.2\">"
      " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\""
      " manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
      " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
      " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
      "</manifest:manifest>");
}

// One member of the ZIP container; throws with the member's error.
void AddMember(const QString& path, GsfOutfile* folder, const char* name, const QByteArray& bytes, bool stored) {
  gsf::TPtr<GsfOutput> member(gsf_outfile_new_child_full(folder, name, FALSE, "compression-level",
                                                       stored ? GSF_ZIP_STORED : GSF_ZIP_DEFLATED, nullptr));
  if (!member) throw ExportError(CannotWriteText(path, gsf::Reason(GSF_OUTPUT(folder))));
  const bool written = gsf_output_write(member.get(), static_cast<std::size_t>(bytes.size()),
                                        reinterpret_cast<const guint8*>(bytes.constData()));
  if (!written) throw ExportError(CannotWriteText(path, gsf::Reason(member.get())));
  gsf::CloseChecked(member.get(), path);
}

void WriteOds(const QString& path, const QString& tempPath, const TSheet& sheet) {
  gsf::TPtr<GsfOutput> sink = gsf::OpenOutput(tempPath, path);
  // No ZIP64 records: readers of OpenDocument expect the plain format, and
  // these files stay far below its limits.
  gsf::TPtr<GsfOutfile> zip(
      GSF_OUTFILE(g_object_new(GSF_OUTFILE_ZIP_TYPE, "sink", sink.get(), "zip64", FALSE, nullptr)));
  if (!zip) throw ExportError(CannotWriteText(path, QStringLiteral("the container cannot be started")));

  // The media type must come first and uncompressed.
  AddMember(path, zip.get(), "mimetype", QByteArray(kOdsMimeType), true);
  AddMember(path, zip.get(), "content.xml", OdsContent(sheet), false);
  AddMember(path, zip.get(), "styles.xml", OdsStyles(), false);
  {
    gsf::TPtr<GsfOutput> meta(gsf_outfile_new_child(zip.get(), "META-INF", TRUE));
    if (!meta) throw ExportError(CannotWriteText(path, gsf::Reason(GSF_OUTPUT(zip.get()))));
    AddMember(path, GSF_OUTFILE(meta.get()), "manifest.xml", OdsManifest(), false);
    gsf::CloseChecked(meta.get(), path);
  }
  gsf::CloseChecked(GSF_OUTPUT(zip.get()), path);
  gsf::CloseChecked(sink.get(), path);
}

void CheckSheetFits(const TSheet& sheet, int maxRows, int maxColumns) {
  if (sheet.rows.size() > static_cast<std::size_t>(maxRows) || sheet.ColumnCount() > maxColumns)
    throw ExportError(QStringLiteral("The table has %1 rows and %2 columns; the file format holds at most %3 and %4")
                          .arg(sheet.rows.size())
                          .arg(sheet.ColumnCount())
                          .arg(maxRows)
                          .arg(maxColumns));
}

}  // namespace

void WriteXlsxFile(const QString& path, const TSheet& sheet) {
  const QString problem = SheetNameProblem(sheet.name);
  if (!problem.isEmpty()) throw ExportError(problem);
  CheckSheetFits(sheet, 1048576, 16384);
  TTempTarget out(path);
  WriteXlsx(path, out.TempPath(), sheet);
  out.Commit();
}

void WriteOdsFile(const QString& path, const TSheet& sheet) {
  if (sheet.name.isEmpty()) throw ExportError(QStringLiteral("A sheet name cannot be empty"));
  CheckSheetFits(sheet, 1048576, 16384);
  TTempTarget out(path);
  WriteOds(path, out.TempPath(), sheet);
  gsf::VerifyZipXml(out.TempPath(), path);
  out.Commit();
}

void WriteXlsFile(const QString& path, const TSheet& sheet) { WriteXlsWorkbook(path, {sheet}); }

TCell CellFromVariant(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return std::monostate{};
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool: return NumberCell(value.toDouble());
    default: return value.toString();
  }
}

LossyMergeError::LossyMergeError(const QString& path, const QStringList& losses)
    : ExportError(QStringLiteral("\"%1\" holds %2, which this program cannot carry over when it adds a sheet; "
                                 "the file was left unchanged")
                      .arg(QDir::toNativeSeparators(path), JoinedList(losses))),
      losses_(losses) {}

void WriteTableToXlsSheet(const QString& path, const QString& sheetName, const QStringList& headers,
                          const std::vector<std::vector<TCell>>& rows, TSameSheet sameSheet) {
  const QString problem = SheetNameProblem(sheetName);
  if (!problem.isEmpty()) throw ExportError(problem);

  TSheet table;
  table.name = sheetName;
  std::vector<TCell> header;
  for (const QString& h : headers) header.emplace_back(h);
  table.rows.push_back(std::move(header));
  table.rows.insert(table.rows.end(), rows.begin(), rows.end());

  std::vector<TSheet> sheets;
  int shown = 0;
  if (QFileInfo::exists(path)) {
    TXlsWorkbook book = ReadXlsWorkbookForMerge(path);  // refuses anything that is not a workbook
    if (!book.losses.isEmpty()) throw LossyMergeError(path, book.losses);
    sheets = std::move(book.sheets);
    auto same = std::find_if(sheets.begin(), sheets.end(), [&](const TSheet& s) {
      return s.name.compare(sheetName, Qt::CaseInsensitive) == 0;
    });
    if (same != sheets.end()) {
      if (sameSheet != TSameSheet::Replace)
        throw ExportError(QStringLiteral("\"%1\" already has a sheet \"%2\"; the file was left unchanged")
                              .arg(QDir::toNativeSeparators(path), same->name));
      *same = std::move(table);
      shown = static_cast<int>(same - sheets.begin());
    } else {
      sheets.push_back(std::move(table));
      shown = static_cast<int>(sheets.size()) - 1;
    }
  } else {
    sheets.push_back(std::move(table));
  }
  WriteXlsWorkbook(path, sheets, shown);
}

}  // namespace gb::charts
