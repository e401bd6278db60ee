#include "XlsReader.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" {
#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
}

#include "BiffWriter.h"
#include "GsfSupport.h"

namespace gb::charts {

namespace {

// ---- Formula results ------------------------------------------------------
//
// FreeXL leaves formula cells empty.  Their last results are in the FORMULA
// records (and the STRING record after a text result) of each sheet's part
// of the workbook stream, which is found through the BOUNDSHEET records.

struct TRecords {
  TRecords(const QByteArray& stream, qsizetype start) : bytes(stream), pos(start) {}

  const QByteArray& bytes;
  qsizetype pos = 0;
  std::uint16_t type = 0;
  QByteArray body;

  bool Next() {
    if (pos + 4 > bytes.size()) return false;
    type = U16(bytes, pos);
    const qsizetype size = U16(bytes, pos + 2);
    if (pos + 4 + size > bytes.size()) return false;
    body = bytes.mid(pos + 4, size);
    pos += 4 + size;
    return true;
  }
  static std::uint16_t U16(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
  }
  static std::uint32_t U32(const QByteArray& b, qsizetype at) {
    return U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
  }
};

// Characters stored one byte (Latin-1) or two bytes (UTF-16) each.
QString Characters(const QByteArray& b, qsizetype at, qsizetype count, bool wide) {
  QString s;
  for (qsizetype i = 0; i < count; ++i) {
    const qsizetype p = at + (wide ? 2 * i : i);
    if (p + (wide ? 1 : 0) >= b.size()) break;
    s += QChar(wide ? TRecords::U16(b, p) : static_cast<unsigned char>(b[p]));
  }
  return s;
}

QString ErrorText(unsigned code) {
  switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#ERROR");
  }
}

// The text of a STRING record, with its CONTINUE records.
QString StringRecord(TRecords& records) {
  const QByteArray& b = records.body;
  if (b.size() < 3) return {};
  const qsizetype count = TRecords::U16(b, 0);
  bool wide = b[2] & 1;
  QString text = Characters(b, 3, std::min<qsizetype>(count, (b.size() - 3) / (wide ? 2 : 1)), wide);
  while (text.size() < count) {
    const qsizetype at = records.pos;
    if (!records.Next() || records.type != 0x003C || records.body.isEmpty()) {
      records.pos = at;
      break;
    }
    wide = records.body[0] & 1;
    const qsizetype take = std::min<qsizetype>(count - text.size(), (records.body.size() - 1) / (wide ? 2 : 1));
    text += Characters(records.body, 1, take, wide);
  }
  return text;
}

struct TResult {
  unsigned row, column;
  TCell value;
};

// Results of one sheet's formula cells (and its error cells, which FreeXL
// does not give either).
std::vector<TResult> SheetResults(const QByteArray& stream, qsizetype start) {
  std::vector<TResult> results;
  TRecords records(stream, start);
  int depth = 0;
  while (records.Next()) {
    const QByteArray& b = records.body;
    if (records.type == 0x0809) {
      ++depth;
    } else if (records.type == 0x000A) {
      if (--depth <= 0) break;
    } else if (depth == 1 && records.type == 0x0006 && b.size() >= 20) {  // FORMULA
      const unsigned row = TRecords::U16(b, 0), column = TRecords::U16(b, 2);
      if (TRecords::U16(b, 12) != 0xFFFF) {
        double value = 0;
        std::memcpy(&value, b.constData() + 6, sizeof value);  // little-endian, like the file
        results.push_back({row, column, NumberCell(value)});
        continue;
      }
      switch (static_cast<unsigned char>(b[6])) {
        case 0: {  // text, in the STRING record that follows
          while (records.Next() && records.type != 0x0207 && records.type != 0x000A) {
          }
          if (records.type == 0x0207) results.push_back({row, column, StringRecord(records)});
          else if (--depth <= 0) return results;
          break;
        }
        case 1: results.push_back({row, column, NumberCell(b[8] ? 1 : 0)}); break;
        case 2: results.push_back({row, column, ErrorText(static_cast<unsigned char>(b[8]))}); break;
        case 3: results.push_back({row, column, QString()}); break;
        default: break;
      }
    } else if (depth == 1 && records.type == 0x0205 && b.size() >= 8 && b[7]) {  // BOOLERR holding an error
      results.push_back({TRecords::U16(b, 0), TRecords::U16(b, 2), ErrorText(static_cast<unsigned char>(b[6]))});
    }
  }
  return results;
}

// The compound file's workbook stream and the names of its other top-level
// entries (document properties, macros, ...); an empty stream when the file
// is no compound file or has no workbook stream.
struct TOleContent {
  QByteArray workbook;
  QStringList others;
};

TOleContent ReadOle(const QString& path) {
  TOleContent content;
  gsf::Init();
  GError* error = nullptr;
  gsf::TPtr<GsfInput> input(gsf_input_stdio_new(QFile::encodeName(path).constData(), &error));
  if (error) g_error_free(error);
  error = nullptr;
  gsf::TPtr<GsfInfile> ole(input ? gsf_infile_msole_new(input.get(), &error) : nullptr);
  if (error) g_error_free(error);
  if (!ole) return content;
  for (int i = 0; i < gsf_infile_num_children(ole.get()); ++i) {
    const char* name = gsf_infile_name_by_index(ole.get(), i);
    const QString entry = name ? QString::fromUtf8(name) : QString();
    if (entry != QLatin1String("Workbook")) content.others << entry;
  }
  gsf::TPtr<GsfInput> workbook(gsf_infile_child_by_name(ole.get(), "Workbook"));
  if (!workbook) return content;
  const gsf_off_t size = gsf_input_size(workbook.get());
  const guint8* data = size > 0 ? gsf_input_read(workbook.get(), static_cast<std::size_t>(size), nullptr) : nullptr;
  if (data) content.workbook = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  return content;
}

bool IsBiff8(const QByteArray& stream) {
  TRecords first(stream, 0);
  return first.Next() && first.type == 0x0809 && first.body.size() >= 4 && TRecords::U16(first.body, 0) == 0x0600;
}

// The worksheets of a BIFF8 workbook stream: name and where its records start.
std::vector<std::pair<QString, qsizetype>> Worksheets(const QByteArray& stream) {
  std::vector<std::pair<QString, qsizetype>> sheets;
  if (!IsBiff8(stream)) return sheets;
  TRecords globals(stream, 0);
  globals.Next();
  while (globals.Next() && globals.type != 0x000A) {
    const QByteArray& b = globals.body;
    if (globals.type != 0x0085 || b.size() < 8 || b[5] != 0) continue;  // worksheets only
    const qsizetype start = TRecords::U32(b, 0);
    const QString name = Characters(b, 8, static_cast<unsigned char>(b[6]), b[7] & 1);
    if (start > 0 && start < stream.size()) sheets.emplace_back(name, start);
  }
  return sheets;
}

// Formula results of every worksheet of a BIFF8 workbook stream, by sheet
// name; empty for anything else (FreeXL then decides what the file is).
QHash<QString, std::vector<TResult>> FormulaResults(const QByteArray& stream) {
  QHash<QString, std::vector<TResult>> bySheet;
  for (const auto& [name, start] : Worksheets(stream)) bySheet.insert(name, SheetResults(stream, start));
  return bySheet;
}

void Place(TSheet& sheet, const TResult& result) {
  if (sheet.rows.size() <= result.row) sheet.rows.resize(result.row + 1);
  auto& row = sheet.rows[result.row];
  if (row.size() <= result.column) row.resize(result.column + 1);
  if (std::holds_alternative<std::monostate>(row[result.column])) row[result.column] = result.value;
}

struct TFreeXl {
  const void* handle = nullptr;
  ~TFreeXl() {
    if (handle) freexl_close(handle);
  }
};

QString NotAWorkbookText(const QString& path) {
  return QStringLiteral("\"%1\" is not an Excel 97-2003 workbook (.xls); it was left unchanged")
      .arg(QDir::toNativeSeparators(path));
}

// FreeXL gives dates and times as text; back to day numbers (1900 system).
TCell DateCell(const char* text, unsigned char type) {
  const QString s = QString::fromUtf8(text);
  const QDate epoch(1899, 12, 30);
  if (type == FREEXL_CELL_DATE) {
    const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) return NumberCell(static_cast<double>(epoch.daysTo(d)), TNumberFormat::Date);
  } else if (type == FREEXL_CELL_DATETIME) {
    const QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid())
      return NumberCell(static_cast<double>(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0,
                        TNumberFormat::DateTime);
  } else {
    const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
    if (t.isValid()) return NumberCell(t.msecsSinceStartOfDay() / 86400000.0, TNumberFormat::Time);
  }
  return s;
}

}  // namespace

std::vector<TSheet> ReadXlsWorkbook(const QString& path) {
  if (!QFileInfo(path).isFile())
    throw ExportError(QStringLiteral("\"%1\" is not a file").arg(QDir::toNativeSeparators(path)));
  TFreeXl xl;
  const int opened = freexl_open(QFile::encodeName(path).constData(), &xl.handle);
  if (opened == FREEXL_FILE_NOT_FOUND)
    throw ExportError(QStringLiteral("\"%1\" cannot be read").arg(QDir::toNativeSeparators(path)));
  if (opened != FREEXL_OK) throw ExportError(NotAWorkbookText(path));

  // FreeXL may accept a file and still give no handle (seen with very long
  // texts); everything after that is a workbook it could not read.
  const QString unreadable = QStringLiteral("\"%1\" could not be read completely; it was left unchanged")
                                 .arg(QDir::toNativeSeparators(path));
  if (!xl.handle) throw ExportError(unreadable);
  unsigned info = 0;
  if (freexl_get_info(xl.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    throw ExportError(QStringLiteral("\"%1\" is password protected; it was left unchanged")
                          .arg(QDir::toNativeSeparators(path)));
  unsigned sheetCount = 0;
  if (freexl_get_info(xl.handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
    throw ExportError(unreadable);

  const auto formulas = FormulaResults(ReadOle(path).workbook);
  std::vector<TSheet> sheets;
  for (unsigned i = 0; i < sheetCount; ++i) {
    TSheet sheet;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(xl.handle, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
      throw ExportError(unreadable);
    sheet.name = QString::fromUtf8(name);
    if (freexl_select_active_worksheet(xl.handle, static_cast<unsigned short>(i)) != FREEXL_OK)
      throw ExportError(unreadable);
    unsigned rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xl.handle, &rows, &columns) != FREEXL_OK)
      throw ExportError(unreadable);
    for (unsigned r = 0; r < rows; ++r) {
      std::vector<TCell> row;
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue value{};
        if (freexl_get_cell_value(xl.handle, r, c, &value) != FREEXL_OK) throw ExportError(unreadable);
        switch (value.type) {
          case FREEXL_CELL_INT: row.push_back(NumberCell(value.value.int_value)); break;
          case FREEXL_CELL_DOUBLE: row.push_back(NumberCell(value.value.double_value)); break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT: {
            QString text = QString::fromUtf8(value.value.text_value);
            // FreeXL garbles a text that the file had to spread over more
            // than two records; keeping such a sheet would damage it.
            if (text.size() > kReliableTextLength)
              throw ExportError(QStringLiteral("Sheet \"%1\" of \"%2\" holds a text of more than %3 characters, "
                                               "which cannot be carried over safely; the file was left unchanged")
                                    .arg(sheet.name, QDir::toNativeSeparators(path))
                                    .arg(kReliableTextLength));
            row.emplace_back(std::move(text));
            break;
          }
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME: row.push_back(DateCell(value.value.text_value, value.type)); break;
          default: row.emplace_back(std::monostate{});
        }
      }
      sheet.rows.push_back(std::move(row));
    }
    for (const TResult& result : formulas.value(sheet.name)) Place(sheet, result);
    for (auto& row : sheet.rows)
      while (!row.empty() && std::holds_alternative<std::monostate>(row.back())) row.pop_back();
    while (!sheet.rows.empty() && sheet.rows.back().empty()) sheet.rows.pop_back();
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}


namespace {

// ---- What a rewrite would lose ----------------------------------------------

class TLosses {
 public:
  void Add(const QString& what) {
    if (!list_.contains(what)) list_ << what;
  }
  const QStringList& List() const { return list_; }

 private:
  QStringList list_;
};

// Names the content of the workbook stream that the writer does not carry
// over.  Not every such record is named: whatever is left is caught by the
// byte comparison in ReadXlsWorkbookForMerge.
void NameLosses(const QByteArray& stream, TLosses& losses) {
  TRecords r(stream, 0);
  int depth = 0;
  while (r.Next()) {
    const QByteArray& b = r.body;
    const auto u16 = [&b](qsizetype at) { return b.size() >= at + 2 ? TRecords::U16(b, at) : 0u; };
    switch (r.type) {
      case 0x0809:  // BOF; a chart inside a sheet starts a nested substream
        if (depth > 0 && u16(2) == 0x0020) losses.Add(QStringLiteral("charts"));
        ++depth;
        break;
      case 0x000A: --depth; break;
      case 0x0006: case 0x04BC: case 0x0221: case 0x0236: losses.Add(QStringLiteral("formulas")); break;
      case 0x00E5: losses.Add(QStringLiteral("merged cells")); break;
      case 0x007D: losses.Add(QStringLiteral("column widths")); break;
      case 0x0208:  // ROW: a height of its own, hidden, or formatted
        if (u16(12) & 0x00E0) losses.Add(QStringLiteral("row heights"));
        break;
      case 0x0085:  // BOUNDSHEET
        if (b.size() >= 6 && (b[4] & 3)) losses.Add(QStringLiteral("hidden sheets"));
        if (b.size() >= 6 && b[5] != 0) losses.Add(QStringLiteral("chart or macro sheets"));
        break;
      case 0x0205:  // BOOLERR
        if (b.size() >= 8 && b[7] == 0) losses.Add(QStringLiteral("TRUE/FALSE values (they would become 1 and 0)"));
        break;
      case 0x001C: losses.Add(QStringLiteral("comments")); break;
      case 0x005D: case 0x00EB: case 0x00EC: case 0x01B6: losses.Add(QStringLiteral("pictures or drawings")); break;
      case 0x01B8: losses.Add(QStringLiteral("hyperlinks")); break;
      case 0x01B0: case 0x01B1: case 0x087A: case 0x087B: losses.Add(QStringLiteral("conditional formats")); break;
      case 0x01B2: case 0x01BE: losses.Add(QStringLiteral("data validation")); break;
      case 0x0018: losses.Add(QStringLiteral("named ranges")); break;
      case 0x0012: case 0x0013: case 0x0019:
        if (u16(0) != 0) losses.Add(QStringLiteral("protection"));
        break;
      case 0x0014:
        if (!b.isEmpty()) losses.Add(QStringLiteral("page headers"));
        break;
      case 0x009D: case 0x009E: losses.Add(QStringLiteral("filters")); break;
      case 0x0041: losses.Add(QStringLiteral("frozen or split panes")); break;
      default: break;
    }
  }
}

// The bodies of the records that define cell formats (fonts, number
// formats, cell and style formats, colours), in order.
std::vector<QByteArray> FormatRecords(const QByteArray& stream) {
  std::vector<QByteArray> records;
  TRecords r(stream, 0);
  while (r.Next() && r.type != 0x000A)
    if (r.type == 0x0031 || r.type == 0x041E || r.type == 0x00E0 || r.type == 0x0293 || r.type == 0x0092)
      records.push_back(r.type == 0x0092 ? QByteArray("palette") + r.body : QByteArray::number(r.type) + r.body);
  return records;
}

// The number format the writer gives cell format `xf` (see BiffWriter).
TNumberFormat FormatOfXf(unsigned xf) {
  switch (xf) {
    case 16: return TNumberFormat::Integer;
    case 17: return TNumberFormat::Float;
    case 18: return TNumberFormat::Date;
    case 19: return TNumberFormat::DateTime;
    case 20: return TNumberFormat::Time;
    default: return TNumberFormat::General;
  }
}

// Puts each number cell's exact value and number format, and the sheet's
// page footer, from the records into `sheet`.
void ReadNumbersAndFooter(const QByteArray& stream, qsizetype start, TSheet& sheet) {
  TRecords r(stream, start);
  int depth = 0;
  while (r.Next()) {
    const QByteArray& b = r.body;
    if (r.type == 0x0809) {
      ++depth;
    } else if (r.type == 0x000A) {
      if (--depth <= 0) break;
    } else if (depth == 1 && r.type == 0x0203 && b.size() >= 14) {  // NUMBER
      const unsigned row = TRecords::U16(b, 0), column = TRecords::U16(b, 2);
      double value = 0;
      std::memcpy(&value, b.constData() + 6, sizeof value);
      if (sheet.rows.size() <= row) sheet.rows.resize(row + 1);
      auto& cells = sheet.rows[row];
      if (cells.size() <= column) cells.resize(column + 1);
      cells[column] = NumberCell(value, FormatOfXf(TRecords::U16(b, 4)));
    } else if (depth == 1 && r.type == 0x0015 && b.size() >= 3) {  // FOOTER
      sheet.footer = Characters(b, 3, TRecords::U16(b, 0), b[2] & 1);
    }
  }
}

int ActiveSheet(const QByteArray& stream) {
  TRecords r(stream, 0);
  while (r.Next() && r.type != 0x000A)
    if (r.type == 0x003D && r.body.size() >= 12) return TRecords::U16(r.body, 10);  // WINDOW1
  return 0;
}

}  // namespace

QString JoinedList(const QStringList& items) {
  if (items.size() <= 1) return items.value(0);
  return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
         items.back();
}

TXlsWorkbook ReadXlsWorkbookForMerge(const QString& path) {
  TXlsWorkbook book;
  book.sheets = ReadXlsWorkbook(path);
  const TOleContent ole = ReadOle(path);
  const QByteArray& stream = ole.workbook;

  TLosses losses;
  for (const QString& entry : ole.others)
    losses.Add(entry.contains(QLatin1String("SummaryInformation")) ? QStringLiteral("document properties")
               : entry.contains(QLatin1String("VBA"))              ? QStringLiteral("macros")
                                                                   : QStringLiteral("other parts of the file"));
  NameLosses(stream, losses);

  const auto worksheets = Worksheets(stream);
  for (TSheet& sheet : book.sheets)
    for (const auto& [name, start] : worksheets)
      if (name == sheet.name) ReadNumbersAndFooter(stream, start, sheet);
  book.activeSheet = ActiveSheet(stream);
  if (book.activeSheet < 0 || book.activeSheet >= static_cast<int>(book.sheets.size())) book.activeSheet = 0;

  // The proof: the writer gives back the very same stream (the file may
  // carry zeros after it, as the writer's own files do).
  QByteArray again;
  try {
    again = Biff8WorkbookStream(book.sheets, book.activeSheet);
  } catch (const ExportError&) {
  }
  const bool same = !again.isEmpty() && stream.startsWith(again) &&
                    std::all_of(stream.cbegin() + again.size(), stream.cend(), [](char c) { return c == 0; });
  if (!same) {
    if (FormatRecords(stream) != FormatRecords(again))
      losses.Add(QStringLiteral("cell formats (number formats, fonts, fills or borders)"));
    if (losses.List().isEmpty()) losses.Add(QStringLiteral("settings this program does not write"));
  }
  book.losses = losses.List();
  return book;
}

}  // namespace gb::charts
