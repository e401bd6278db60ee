#include "BiffWriter.h"

#include <QHash>
#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" {
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
}

#include "GsfSupport.h"
#include "SafeWrite.h"

namespace gb::charts {

namespace {

// Record types.
enum : std::uint16_t {
  kFooter = 0x0015,
  kEof = 0x000A,
  kCalcCount = 0x000C,
  kCalcMode = 0x000D,
  kPrecision = 0x000E,
  kRefMode = 0x000F,
  kIteration = 0x0011,
  kDateMode = 0x0022,
  kPrintHeaders = 0x002A,
  kPrintGridlines = 0x002B,
  kWindow1 = 0x003D,
  kBackup = 0x0040,
  kCodePage = 0x0042,
  kDefColWidth = 0x0055,
  kHideObj = 0x008D,
  kGuts = 0x0080,
  kWsBool = 0x0081,
  kGridSet = 0x0082,
  kBoundSheet = 0x0085,
  kCountry = 0x008C,
  kInterfaceHdr = 0x00E1,
  kInterfaceEnd = 0x00E2,
  kMms = 0x00C1,
  kBookBool = 0x00DA,
  kXf = 0x00E0,
  kSst = 0x00FC,
  kLabelSst = 0x00FD,
  kExtSst = 0x00FF,
  kContinue = 0x003C,
  kFont = 0x0031,
  kDimensions = 0x0200,
  kNumber = 0x0203,
  kDefaultRowHeight = 0x0225,
  kWindow2 = 0x023E,
  kStyle = 0x0293,
  kFormat = 0x041E,
  kBof = 0x0809,
};

constexpr int kMaxRecordData = 8224;
constexpr std::uint16_t kUtf16CodePage = 0x04B0;
constexpr int kDefaultRowTwips = 255;  // 12.75 points

// Cell formats after the 15 style formats and the default cell format (15).
constexpr int kFirstCellXf = 16;
struct TFormatEntry {
  TNumberFormat format;
  std::uint16_t id;  // 0 = built-in General
  const char16_t* code;
};
constexpr TFormatEntry kFormats[] = {
    {TNumberFormat::General, 0, nullptr},
    {TNumberFormat::Integer, 164, u"#,###,##0"},
    {TNumberFormat::Float, 165, u"#,###,##0.00"},
    {TNumberFormat::Date, 166, u"dd/mm/yyyy"},
    {TNumberFormat::DateTime, 167, u"dd/mm/yyyy h:mm"},
    {TNumberFormat::Time, 168, u"h:mm:ss"},
};

std::uint16_t XfIndex(TNumberFormat format) {
  for (std::size_t i = 0; i < std::size(kFormats); ++i)
    if (kFormats[i].format == format) return static_cast<std::uint16_t>(i == 0 ? 15 : kFirstCellXf + i - 1);
  return 15;
}

// Little-endian byte building.
class TBytes {
 public:
  TBytes& U8(unsigned v) { bytes_.append(static_cast<char>(v & 0xFF)); return *this; }
  TBytes& U16(unsigned v) { return U8(v).U8(v >> 8); }
  TBytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  TBytes& F64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return U32(static_cast<std::uint32_t>(bits)).U32(static_cast<std::uint32_t>(bits >> 32));
  }
  TBytes& Utf16(const QString& s) {
    for (QChar c : s) U16(c.unicode());
    return *this;
  }
  // A string with a one-byte length (sheet and font names), stored as UTF-16.
  TBytes& ShortString(const QString& s) { return U8(static_cast<unsigned>(s.size())).U8(1).Utf16(s); }
  // A string with a two-byte length, stored as UTF-16.
  TBytes& LongString(const QString& s) { return U16(static_cast<unsigned>(s.size())).U8(1).Utf16(s); }
  TBytes& Zeros(int n) { bytes_.append(n, '\0'); return *this; }

  const QByteArray& Data() const { return bytes_; }
  qsizetype Size() const { return bytes_.size(); }

 private:
  QByteArray bytes_;
};

class TStream {
 public:
  void Record(std::uint16_t type, const TBytes& body = TBytes()) {
    Q_ASSERT(body.Size() <= kMaxRecordData);
    TBytes head;
    head.U16(type).U16(static_cast<unsigned>(body.Size()));
    bytes_ += head.Data() + body.Data();
  }
  qsizetype Position() const { return bytes_.size(); }
  void Patch32(qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  QByteArray& Bytes() { return bytes_; }

 private:
  QByteArray bytes_;
};

void Bof(TStream& s, unsigned kind) {
  TBytes b;
  b.U16(0x0600).U16(kind).U16(0x0DBB).U16(0x07CC).U32(0).U32(0x00000006);
  s.Record(kBof, b);
}

void Short(TStream& s, std::uint16_t type, unsigned value) {
  TBytes b;
  b.U16(value);
  s.Record(type, b);
}

// The shared string table: each distinct text once, in first-use order.
class TStringTable {
 public:
  std::uint32_t Index(const QString& text) {
    ++references_;
    auto it = index_.constFind(text);
    if (it != index_.constEnd()) return *it;
    const auto i = static_cast<std::uint32_t>(strings_.size());
    index_.insert(text, i);
    strings_.push_back(text);
    return i;
  }

  // SST with its CONTINUE records, then EXTSST; `s` is the workbook stream.
  void Write(TStream& s) const {
    // Build the record bodies; a string's three-byte head never splits,
    // its characters may continue in the next record behind a flag byte.
    std::vector<TBytes> bodies(1);
    bodies[0].U32(references_).U32(static_cast<std::uint32_t>(strings_.size()));
    struct Where {
      std::size_t record;
      qsizetype offset;
    };
    std::vector<Where> where;
    where.reserve(strings_.size());
    for (const QString& text : strings_) {
      const qsizetype need = 3 + (text.isEmpty() ? 0 : 2);
      if (kMaxRecordData - bodies.back().Size() < need) bodies.emplace_back();
      where.push_back({bodies.size() - 1, bodies.back().Size()});
      bodies.back().U16(static_cast<unsigned>(text.size())).U8(1);
      qsizetype done = 0;
      while (done < text.size()) {
        qsizetype take = std::min((kMaxRecordData - bodies.back().Size()) / 2, text.size() - done);
        // A surrogate pair stays in one record.
        if (take > 0 && done + take < text.size() && text.at(done + take - 1).isHighSurrogate()) --take;
        if (take == 0) {
          bodies.emplace_back();
          bodies.back().U8(1);  // the characters go on, as UTF-16
          continue;
        }
        bodies.back().Utf16(text.mid(done, take));
        done += take;
      }
    }
    std::vector<qsizetype> starts;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      starts.push_back(s.Position());
      s.Record(i == 0 ? kSst : kContinue, bodies[i]);
    }

    // EXTSST: where every dsst-th string starts, at most 128 buckets.
    const std::size_t count = strings_.size();
    const std::size_t perBucket = std::max<std::size_t>(8, (count + 127) / 128);
    TBytes ext;
    ext.U16(static_cast<unsigned>(perBucket));
    for (std::size_t i = 0; i < count; i += perBucket) {
      const qsizetype inRecord = 4 + where[i].offset;
      ext.U32(static_cast<std::uint32_t>(starts[where[i].record] + inRecord))
          .U16(static_cast<unsigned>(inRecord))
          .U16(0);
    }
    s.Record(kExtSst, ext);
  }

 private:
  std::vector<QString> strings_;
  QHash<QString, std::uint32_t> index_;
  std::uint32_t references_ = 0;
};

void CheckSheets(const std::vector<TSheet>& sheets) {
  if (sheets.empty()) throw ExportError(QStringLiteral("A workbook needs at least one sheet"));
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const TSheet& sheet = sheets[i];
    const QString problem = SheetNameProblem(sheet.name);
    if (!problem.isEmpty()) throw ExportError(problem);
    for (std::size_t j = 0; j < i; ++j)
      if (sheets[j].name.compare(sheet.name, Qt::CaseInsensitive) == 0)
        throw ExportError(QStringLiteral("The workbook has two sheets named \"%1\"").arg(sheet.name));
    if (sheet.rows.size() > static_cast<std::size_t>(kXlsMaxRows))
      throw ExportError(QStringLiteral("Sheet \"%1\" has %2 rows; an Excel 97-2003 sheet holds at most %3")
                            .arg(sheet.name)
                            .arg(sheet.rows.size())
                            .arg(kXlsMaxRows));
    if (sheet.ColumnCount() > kXlsMaxColumns)
      throw ExportError(QStringLiteral("Sheet \"%1\" has %2 columns; an Excel 97-2003 sheet holds at most %3")
                            .arg(sheet.name)
                            .arg(sheet.ColumnCount())
                            .arg(kXlsMaxColumns));
    for (const auto& row : sheet.rows)
      for (const TCell& cell : row)
        if (const auto* text = std::get_if<QString>(&cell); text && text->size() > kXlsMaxCellText)
          throw ExportError(QStringLiteral("A text in sheet \"%1\" is longer than the %2 characters a cell holds")
                                .arg(sheet.name)
                                .arg(kXlsMaxCellText));
    if (sheet.footer.size() > 255)
      throw ExportError(QStringLiteral("The page footer of sheet \"%1\" is too long").arg(sheet.name));
  }
}

void WriteGlobals(TStream& s, const std::vector<TSheet>& sheets, int activeSheet,
                  std::vector<qsizetype>& sheetOffsetFields, const TStringTable& strings) {
  Bof(s, 0x0005);
  Short(s, kInterfaceHdr, kUtf16CodePage);
  Short(s, kMms, 0);
  s.Record(kInterfaceEnd);
  Short(s, kCodePage, kUtf16CodePage);
  {
    TBytes w;
    w.U16(0).U16(0).U16(0x3000).U16(0x2000).U16(0x0038).U16(static_cast<unsigned>(activeSheet)).U16(0).U16(1).U16(600);
    s.Record(kWindow1, w);
  }
  Short(s, kBackup, 0);
  Short(s, kHideObj, 0);
  Short(s, kDateMode, 0);  // day numbers count from 1900
  Short(s, kPrecision, 1);
  Short(s, kBookBool, 0);

  // Four fonts (Arial 10 pt); index 4 does not exist in the format.
  for (int i = 0; i < 4; ++i) {
    TBytes f;
    f.U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(0).U8(0).U8(0).ShortString(QStringLiteral("Arial"));
    s.Record(kFont, f);
  }
  for (const auto& entry : kFormats) {
    if (!entry.code) continue;
    TBytes f;
    f.U16(entry.id).LongString(QString::fromUtf16(entry.code));
    s.Record(kFormat, f);
  }
  // 15 style formats, the default cell format, then one per number format.
  auto xf = [&s](unsigned format, bool style) {
    TBytes x;
    x.U16(0).U16(format);
    x.U16(style ? 0xFFF5 : 0x0001);                       // locked; a style has no parent
    x.U8(0x20).U8(0).U8(0);                               // general, bottom aligned
    x.U8(style ? 0xF4 : (format != 0 ? 0x04 : 0x00));     // which attributes the format sets
    x.U32(0).U32(0).U16(0x20C0);                          // no borders, no fill
    s.Record(kXf, x);
  };
  for (int i = 0; i < 15; ++i) xf(0, true);
  xf(0, false);
  for (const auto& entry : kFormats)
    if (entry.code) xf(entry.id, false);
  {
    TBytes st;
    st.U16(0x8000).U8(0).U8(0xFF);  // the built-in style "Normal" on format 0
    s.Record(kStyle, st);
  }
  for (const TSheet& sheet : sheets) {
    TBytes b;
    b.U32(0).U8(0).U8(0).ShortString(sheet.name);  // visible worksheet; position patched later
    sheetOffsetFields.push_back(s.Position() + 4);
    s.Record(kBoundSheet, b);
  }
  {
    TBytes c;
    c.U16(1).U16(1);
    s.Record(kCountry, c);
  }
  strings.Write(s);
  s.Record(kEof);
}

struct TCellRecord {
  std::uint16_t type;
  TBytes body;
};

void WriteSheet(TStream& s, const TSheet& sheet, bool active, TStringTable& strings) {
  Bof(s, 0x0010);
  Short(s, kCalcCount, 100);
  Short(s, kCalcMode, 1);
  Short(s, kRefMode, 1);
  Short(s, kIteration, 0);
  Short(s, kPrintHeaders, 0);
  Short(s, kPrintGridlines, 0);
  Short(s, kGridSet, 1);
  {
    TBytes g;
    g.Zeros(8);
    s.Record(kGuts, g);
  }
  {
    TBytes h;
    h.U16(0).U16(kDefaultRowTwips);
    s.Record(kDefaultRowHeight, h);
  }
  Short(s, kWsBool, 0x04C1);
  if (!sheet.footer.isEmpty()) {
    TBytes f;
    f.LongString(sheet.footer);
    s.Record(kFooter, f);
  }
  Short(s, kDefColWidth, 8);

  // Dimensions: first used row and column, last used plus one.
  int firstRow = -1, lastRow = -1, firstCol = kXlsMaxColumns, lastCol = -1;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r)
    for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
      if (std::holds_alternative<std::monostate>(sheet.rows[r][c])) continue;
      if (firstRow < 0) firstRow = static_cast<int>(r);
      lastRow = static_cast<int>(r);
      firstCol = std::min(firstCol, static_cast<int>(c));
      lastCol = std::max(lastCol, static_cast<int>(c));
    }
  {
    TBytes d;
    if (firstRow < 0)
      d.U32(0).U32(0).U16(0).U16(0).U16(0);
    else
      d.U32(static_cast<std::uint32_t>(firstRow))
          .U32(static_cast<std::uint32_t>(lastRow + 1))
          .U16(static_cast<unsigned>(firstCol))
          .U16(static_cast<unsigned>(lastCol + 1))
          .U16(0);
    s.Record(kDimensions, d);
  }

  for (std::size_t r = 0; r < sheet.rows.size(); ++r)
    for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
      const TCell& cell = sheet.rows[r][c];
      TBytes b;
      b.U16(static_cast<unsigned>(r)).U16(static_cast<unsigned>(c));
      if (const auto* number = std::get_if<TNumberCell>(&cell)) {
        if (!std::isfinite(number->value)) continue;  // the format has no such numbers
        b.U16(XfIndex(number->format)).F64(number->value);
        s.Record(kNumber, b);
      } else if (const auto* text = std::get_if<QString>(&cell)) {
        // An empty text is a blank cell: readers such as FreeXL refuse a
        // workbook whose string table holds an empty string, and the next
        // merge into this workbook reads it with FreeXL.
        if (text->isEmpty()) continue;
        b.U16(15).U32(strings.Index(*text));
        s.Record(kLabelSst, b);
      }
    }

  TBytes w;
  w.U16(active ? 0x06B6 : 0x00B6).U16(0).U16(0).U16(64).U16(0).U16(0).U16(0).U32(0);
  s.Record(kWindow2, w);
  s.Record(kEof);
}

}  // namespace

QString SheetNameProblem(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("A sheet name cannot be empty");
  if (name.size() > kXlsMaxSheetName)
    return QStringLiteral("The sheet name \"%1\" is longer than %2 characters").arg(name).arg(kXlsMaxSheetName);
  for (QChar c : name)
    if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
      return QStringLiteral("The sheet name \"%1\" contains the character \"%2\", which sheet names cannot hold")
          .arg(name, c.unicode() < 0x20 ? QStringLiteral("control") : QString(c));
  if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
    return QStringLiteral("The sheet name \"%1\" cannot begin or end with an apostrophe").arg(name);
  return {};
}

QByteArray Biff8WorkbookStream(const std::vector<TSheet>& sheets, int activeSheet) {
  CheckSheets(sheets);
  if (activeSheet < 0 || activeSheet >= static_cast<int>(sheets.size())) activeSheet = 0;

  // The sheets first: they fill the string table the globals hold.
  TStringTable strings;
  std::vector<QByteArray> sheetStreams;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    TStream sheet;
    WriteSheet(sheet, sheets[i], static_cast<int>(i) == activeSheet, strings);
    sheetStreams.push_back(std::move(sheet.Bytes()));
  }
  TStream book;
  std::vector<qsizetype> offsetFields;
  WriteGlobals(book, sheets, activeSheet, offsetFields, strings);
  for (std::size_t i = 0; i < sheetStreams.size(); ++i) {
    book.Patch32(offsetFields[i], static_cast<std::uint32_t>(book.Position()));
    book.Bytes() += sheetStreams[i];
  }
  return book.Bytes();
}

void WriteXlsWorkbook(const QString& path, const std::vector<TSheet>& sheets, int activeSheet) {
  QByteArray stream = Biff8WorkbookStream(sheets, activeSheet);
  // A workbook stream below 4096 bytes would go into the compound file's
  // small-stream area, which not every spreadsheet program reads; zeros
  // after the last end-of-file record are ignored by readers.
  if (stream.size() < 4096) stream.append(4096 - stream.size(), '\0');
  TTempTarget out(path);
  {
    gsf::TPtr<GsfOutput> sink = gsf::OpenOutput(out.TempPath(), path);
    gsf::TPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
    if (!ole) throw ExportError(CannotWriteText(path, QStringLiteral("the compound file cannot be started")));
    gsf::TPtr<GsfOutput> workbook(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
    if (!workbook) throw ExportError(CannotWriteText(path, gsf::Reason(GSF_OUTPUT(ole.get()))));
    const bool written = gsf_output_write(workbook.get(), static_cast<std::size_t>(stream.size()),
                                          reinterpret_cast<const guint8*>(stream.constData()));
    if (!written) throw ExportError(CannotWriteText(path, gsf::Reason(workbook.get())));
    gsf::CloseChecked(workbook.get(), path);
    gsf::CloseChecked(GSF_OUTPUT(ole.get()), path);
    gsf::CloseChecked(sink.get(), path);
  }
  out.Commit();
}

}  // namespace gb::charts
