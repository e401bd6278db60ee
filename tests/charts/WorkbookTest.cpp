// Spreadsheet exports, read back with independent readers (xlrd, openpyxl,
// odfpy run by /usr/bin/python3), and the table-to-workbook merge.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "ChartTestSupport.h"
#include "widgets/Reporter.h"
#include "charts/BiffWriter.h"
#include "charts/ChartCommands.h"
#include "charts/WorkbookWriters.h"

using namespace gb::charts;
using namespace gb::charts::test;

namespace {

// The cells of FiveAndThree() after the header, as the readers give them.
QJsonArray FiveAndThreeRows() {
  return {Row({0.5, 10, -25, 0.125}), Row({1, 20, 25, 1e-6}), Row({1.5, 30, 100, 1234567.5}), Row({2, 40}),
          Row({2.5, 50})};
}

QJsonArray Header(std::initializer_list<const char*> names) {
  QJsonArray row;
  for (const char* n : names) row.append(QString::fromUtf8(n));
  return row;
}

// Files in `dir` other than the expected ones (left-over temporary files).
QStringList Entries(const QTemporaryDir& dir) {
  return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

std::vector<std::vector<TCell>> CoreRows() {
  return {{QStringLiteral("UC 1"), NumberCell(12.5), NumberCell(2200)},
          {QStringLiteral("UC 2 µ Ω"), NumberCell(0.001), std::monostate{}}};
}
const QStringList kCoreHeaders = {QStringLiteral("Name"), QStringLiteral("Ae [mm²]"), QStringLiteral("AL [nH]")};
const QString kCoreSheet = QStringLiteral("GBX - User core data");

}  // namespace

TEST(ChartTable, OnlyXAndYColumnsWithCurvePrefixes) {
  TChartData one = FiveAndThree();
  one.curves.pop_back();
  const TSheet single = ChartTable(one, QStringLiteral("s"));
  ASSERT_EQ(single.rows.size(), 6u);
  EXPECT_EQ(std::get<QString>(single.rows[0][0]), QStringLiteral("X"));
  EXPECT_EQ(std::get<QString>(single.rows[0][1]), QStringLiteral("Y"));
  EXPECT_EQ(single.ColumnCount(), 2);

  const TSheet both = ChartTable(FiveAndThree(), QStringLiteral("s"));
  ASSERT_EQ(both.rows.size(), 6u);
  QStringList header;
  for (const TCell& c : both.rows[0]) header << std::get<QString>(c);
  EXPECT_EQ(header, QStringList({"Series1.X", "Series1.Y", "Series2.X", "Series2.Y"}));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(both.rows[5][2]));  // short curve: empty cells
  EXPECT_EQ(std::get<TNumberCell>(both.rows[5][1]).value, 50);
  EXPECT_EQ(std::get<TNumberCell>(both.rows[5][1]).format, TNumberFormat::Float);

  EXPECT_TRUE(ChartTable(TChartData{}, QStringLiteral("s")).rows.empty());
}

TEST(ChartSpreadsheets, ReadBackByIndependentReaders) {
  TChartView chart;
  FillChart(chart, FiveAndThree());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    int kind;
    const char* reader;
    const char* sheet;
    const char* numberFormat;  // nullptr: the reader does not tell
  };
  const Case cases[] = {
      {kExportXls, "xlrd", "Sheet 1", "#,###,##0.00"},
      {kExportXlsx, "xlrd", "sheet1", nullptr},
      {kExportXlsx, "openpyxl", "sheet1", "#,###,##0.00"},
      {kExportOds, "odf", "Sheet1", "#,##0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reader) + " reading kind " + std::to_string(c.kind));
    const QString path = dir.filePath(QStringLiteral("chart.") + ExportExtension(c.kind));
    ASSERT_TRUE(ExportChartToFile(chart, c.kind, path));
    const QJsonObject book = ReadWorkbook(QString::fromLatin1(c.reader), path);
    EXPECT_EQ(SheetNames(book), QStringList{QString::fromLatin1(c.sheet)});
    QJsonArray expected{Header({"Series1.X", "Series1.Y", "Series2.X", "Series2.Y"})};
    for (const auto& row : FiveAndThreeRows()) expected.append(row);
    EXPECT_EQ(Rows(book, 0), expected);

    const QJsonObject sheet = Sheets(book).at(0).toObject();
    if (c.numberFormat) {
      const QJsonArray formats = sheet.value(QStringLiteral("formats")).toArray();
      EXPECT_EQ(formats.at(1).toArray().at(0).toString(), QString::fromLatin1(c.numberFormat));
      EXPECT_EQ(formats.at(5).toArray().at(1).toString(), QString::fromLatin1(c.numberFormat));
    }
    if (c.kind == kExportXls) {
      EXPECT_EQ(sheet.value(QStringLiteral("footer")).toString(), QStringLiteral("Page &P of &N"));
      EXPECT_EQ(sheet.value(QStringLiteral("default_row_height")).toInt(), 255);  // 12.75 pt in twips
    }
    if (c.kind == kExportOds) {
      const QJsonObject zip = book.value(QStringLiteral("container")).toObject();
      EXPECT_EQ(zip.value(QStringLiteral("first")).toString(), QStringLiteral("mimetype"));
      EXPECT_TRUE(zip.value(QStringLiteral("stored")).toBool());
      EXPECT_EQ(zip.value(QStringLiteral("extra")).toInt(), 0);
      EXPECT_EQ(zip.value(QStringLiteral("mimetype")).toString(),
                QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"));
    }
  }
  EXPECT_EQ(Entries(dir), QStringList({"chart.ods", "chart.xls", "chart.xlsx"}));  // no temporary files left
}

TEST(ChartSpreadsheets, OneCurveHasColumnsXAndYOnly) {
  TChartView chart;
  TChartData one = FiveAndThree();
  one.curves.resize(1);
  FillChart(chart, one);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("one.xlsx"));
  ASSERT_TRUE(ExportChartToFile(chart, kExportXlsx, path));
  const QJsonArray rows = Rows(ReadWorkbook(QStringLiteral("openpyxl"), path), 0);
  ASSERT_EQ(rows.size(), 6);
  EXPECT_EQ(rows.at(0), Header({"X", "Y"}));
  EXPECT_EQ(rows.at(5), Row({2.5, 50}));
}

TEST(ChartSpreadsheets, ChartWithoutCurvesWritesNoFileAndSaysSo) {
  gb::widgets::CapturingReporter reporter;
  TChartView chart;
  QTemporaryDir dir;
  for (int kind : {kExportXls, kExportXlsx, kExportOds}) {
    const QString path = dir.filePath(QStringLiteral("empty.") + ExportExtension(kind));
    EXPECT_FALSE(ExportChartToFile(chart, kind, path));
    EXPECT_FALSE(QFileInfo::exists(path));
  }
  EXPECT_EQ(reporter.Texts(), QStringList(3, kNothingToExportText));
}

TEST(TableToWorkbook, NewFileGetsTheOneSheet) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("cores.xls"));
  WriteTableToXlsSheet(path, kCoreSheet, kCoreHeaders, CoreRows());
  const QJsonObject book = ReadWorkbook(QStringLiteral("xlrd"), path);
  EXPECT_EQ(SheetNames(book), QStringList{kCoreSheet});
  EXPECT_EQ(Rows(book, 0), QJsonArray({Header({"Name", "Ae [mm²]", "AL [nH]"}), Row({"UC 1", 12.5, 2200}),
                                       Row({"UC 2 µ Ω", 0.001})}));
  // The grid's own values arrive as QVariant.
  const std::vector<std::vector<TCell>> grid = {
      {CellFromVariant(QVariant(7)), CellFromVariant(QVariant(QStringLiteral("UC 7")))},
      {CellFromVariant(QVariant()), CellFromVariant(QVariant(QStringLiteral("x")))}};
  WriteTableToXlsSheet(path, kCoreSheet, {QStringLiteral("N"), QStringLiteral("Name")}, grid, TSameSheet::Replace);
  EXPECT_EQ(Rows(ReadWorkbook(QStringLiteral("xlrd"), path), 0),
            QJsonArray({Header({"N", "Name"}), Row({7, "UC 7"}), Row({QJsonValue::Null, "x"})}));
}

// Another program's workbook is never rewritten from read-back values: the
// merge is refused with the reason, and the file stays byte for byte as it
// was.  Each xlwt fixture has one thing a rewrite would lose; "rich" has
// them all and a sheet named like the export's.  data/formulas.xls was saved
// by Gnumeric (ssconvert formulas.gnumeric formulas.xls), data/user-workbook.xls
// by LibreOffice (soffice --headless --convert-to xls user-workbook.fods):
// formulas, currency and percent formats, a bold filled header, a merged
// cell, column widths, TRUE, a hidden sheet and a sheet "Steinmetz".
TEST(TableToWorkbook, AnotherProgramsWorkbookIsLeftByteForByte) {
  const struct {
    const char* fixture;  // make-xls-<fixture>, or a file in data/
    QStringList named;    // what the refusal must name
  } cases[] = {
      {"plain", {}},
      {"bold-fill", {"cell formats"}},
      {"currency", {"cell formats"}},
      {"percent", {"cell formats"}},
      {"formula", {"formulas"}},
      {"merged", {"merged cells"}},
      {"widths", {"column widths"}},
      {"boolean", {"TRUE/FALSE values"}},
      {"hidden", {"hidden sheets"}},
      {"rich", {"formulas", "merged cells", "column widths", "hidden sheets", "TRUE/FALSE values", "cell formats"}},
      {"formulas.xls", {"formulas"}},
      {"user-workbook.xls", {"formulas", "merged cells", "column widths", "hidden sheets", "cell formats"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("theirs.xls"));
    const QString fixture = QString::fromLatin1(c.fixture);
    if (fixture.endsWith(QLatin1String(".xls"))) {
      ASSERT_TRUE(QFile::copy(QStringLiteral(GB_CHART_TEST_DATA "/") + fixture, path));
      QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    } else {
      ASSERT_EQ(RunScript(QStringLiteral("make-xls-") + fixture, path), QByteArray("written\n"));
    }
    const QByteArray before = ReadAll(path);

    const TXlsWorkbook book = ReadXlsWorkbookForMerge(path);
    EXPECT_FALSE(book.losses.isEmpty());
    for (const QString& what : c.named)
      EXPECT_TRUE(book.losses.join('|').contains(what)) << what.toStdString() << " not in "
                                                          << book.losses.join('|').toStdString();
    for (const TSameSheet same : {TSameSheet::Refuse, TSameSheet::Replace}) {
      for (const QString& sheet : {QStringLiteral("Steinmetz"), QStringLiteral("A new one")}) {
        try {
          WriteTableToXlsSheet(path, sheet, kCoreHeaders, CoreRows(), same);
          ADD_FAILURE() << "merged into " << sheet.toStdString();
        } catch (const LossyMergeError& e) {
          EXPECT_EQ(e.losses(), book.losses);
          EXPECT_TRUE(e.message().contains(QStringLiteral("left unchanged"))) << e.what();
        }
      }
    }
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("theirs.xls")});
  }
}

// What the reader takes from another program's workbook: texts, numbers,
// dates and the last results of formulas (number, text, boolean, error).
TEST(TableToWorkbook, ReaderTakesTheLastResultsOfFormulas) {
  const std::vector<TSheet> sheets = ReadXlsWorkbook(QStringLiteral(GB_CHART_TEST_DATA "/formulas.xls"));
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].name, QStringLiteral("Calc"));
  const auto& rows = sheets[0].rows;
  ASSERT_GE(rows.size(), 3u);
  ASSERT_GE(rows[1].size(), 4u);
  EXPECT_EQ(std::get<TNumberCell>(rows[1][2]).value, 4600);           // =B2*2
  EXPECT_EQ(std::get<QString>(rows[1][3]), QStringLiteral("RM 10 µ"));  // a text result
  ASSERT_GE(rows[2].size(), 2u);
  EXPECT_EQ(std::get<TNumberCell>(rows[2][0]).value, 1);               // TRUE
  EXPECT_EQ(std::get<QString>(rows[2][1]), QStringLiteral("#DIV/0!"));
}

// A workbook this program wrote is merged into: its sheets come back with
// their values, number formats and footers, exactly as written.
TEST(TableToWorkbook, OwnWorkbookIsMergedWithoutLoss) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("own.xls"));
  TSheet numbers{QStringLiteral("Numbers µ"), {}, kXlsChartFooter};
  numbers.rows = {{QStringLiteral("General"), NumberCell(0.1 + 0.2)},
                  {QStringLiteral("Integer"), NumberCell(1234567, TNumberFormat::Integer)},
                  {QStringLiteral("Float"), NumberCell(-2.5e-7, TNumberFormat::Float)},
                  {QStringLiteral("Date"), NumberCell(45366, TNumberFormat::Date)},
                  {QStringLiteral("DateTime"), NumberCell(45366.123456789, TNumberFormat::DateTime)},
                  {QStringLiteral("Time"), NumberCell(0.7071067811865476, TNumberFormat::Time)},
                  {std::monostate{}, std::monostate{}, QStringLiteral("Ω & <tag>")}};
  const TSheet texts{QStringLiteral("Texts"), {{QStringLiteral("a")}, {QStringLiteral("b")}}, {}};
  WriteXlsWorkbook(path, {texts, numbers}, 1);

  const TXlsWorkbook book = ReadXlsWorkbookForMerge(path);
  EXPECT_TRUE(book.losses.isEmpty()) << book.losses.join('|').toStdString();
  EXPECT_EQ(book.activeSheet, 1);
  ASSERT_EQ(book.sheets.size(), 2u);
  EXPECT_EQ(Biff8WorkbookStream({book.sheets[1]}), Biff8WorkbookStream({numbers}));
  EXPECT_EQ(Biff8WorkbookStream({book.sheets[0]}), Biff8WorkbookStream({texts}));

  WriteTableToXlsSheet(path, kCoreSheet, kCoreHeaders, CoreRows());
  const TXlsWorkbook merged = ReadXlsWorkbookForMerge(path);
  EXPECT_TRUE(merged.losses.isEmpty());
  ASSERT_EQ(merged.sheets.size(), 3u);
  EXPECT_EQ(merged.activeSheet, 2);
  EXPECT_EQ(Biff8WorkbookStream({merged.sheets[0]}), Biff8WorkbookStream({texts}));
  EXPECT_EQ(Biff8WorkbookStream({merged.sheets[1]}), Biff8WorkbookStream({numbers}));

  // A chart exported as .xls takes a sheet too.
  TChartView chart;
  FillChart(chart, FiveAndThree());
  const QString exported = dir.filePath(QStringLiteral("chart.xls"));
  ASSERT_TRUE(ExportChartToFile(chart, kExportXls, exported));
  EXPECT_TRUE(ReadXlsWorkbookForMerge(exported).losses.isEmpty());
}

// The proof is the byte comparison, not a list of known records: one of our
// own files with a single setting changed by hand is not merged into.
TEST(TableToWorkbook, OwnWorkbookChangedElsewhereIsNotMergedInto) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("own.xls"));
  WriteTableToXlsSheet(path, kCoreSheet, kCoreHeaders, CoreRows());
  QByteArray bytes = ReadAll(path);
  // DEFCOLWIDTH (0x0055, 2 bytes, 8 characters) -> 12 characters.
  const QByteArray record("\x55\x00\x02\x00\x08\x00", 6);
  const qsizetype at = bytes.indexOf(record);
  ASSERT_GE(at, 0);
  bytes[at + 4] = 12;
  ASSERT_TRUE(WriteAllBytes(path, bytes));
  const TXlsWorkbook book = ReadXlsWorkbookForMerge(path);
  EXPECT_EQ(book.losses, QStringList{QStringLiteral("settings this program does not write")});
  EXPECT_THROW(WriteTableToXlsSheet(path, QStringLiteral("More"), kCoreHeaders, CoreRows()), LossyMergeError);
  EXPECT_EQ(ReadAll(path), bytes);
}

TEST(TableToWorkbook, ReplacesOrAppendsByName) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("book.xls"));
  auto write = [&](const QString& sheet, const QString& value, TSameSheet same = TSameSheet::Refuse) {
    WriteTableToXlsSheet(path, sheet, {QStringLiteral("H")}, std::vector<std::vector<TCell>>{{value}}, same);
  };
  write(QStringLiteral("A"), QStringLiteral("a1"));
  write(QStringLiteral("B"), QStringLiteral("b1"));
  // The same sheet (names ignore case): refused unless replacing was agreed.
  const QByteArray before = ReadAll(path);
  EXPECT_THROW(write(QStringLiteral("a"), QStringLiteral("a2")), ExportError);
  EXPECT_EQ(ReadAll(path), before);
  write(QStringLiteral("a"), QStringLiteral("a2"), TSameSheet::Replace);
  write(QStringLiteral("C"), QStringLiteral("c1"));  // after the last one
  const QJsonObject book = ReadWorkbook(QStringLiteral("xlrd"), path);
  EXPECT_EQ(SheetNames(book), QStringList({"a", "B", "C"}));
  EXPECT_EQ(Rows(book, 0), QJsonArray({Row({"H"}), Row({"a2"})}));
  EXPECT_EQ(Rows(book, 1), QJsonArray({Row({"H"}), Row({"b1"})}));
}

TEST(TableToWorkbook, LongAndManyTextsSurviveTheStringTable) {
  // More text than one record holds: the string table continues in further
  // records, a string may be split between them, a surrogate pair is not.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("texts.xls"));
  std::vector<std::vector<TCell>> rows;
  QStringList expected;
  for (int i = 0; i < 400; ++i) {
    const QString text = QStringLiteral("core %1 µ ").arg(i).repeated(3) + QString(QChar(0xD83D)) + QChar(0xDE00);
    rows.push_back({text});
    expected << text;
  }
  const QString longest = QStringLiteral("Ω0123456789").repeated(900);  // spread over three records
  const QString merged = QStringLiteral("Ω0123456789").repeated(372);   // the most a merge carries over
  rows.push_back({longest});
  rows.push_back({merged});
  expected << longest << merged;
  WriteTableToXlsSheet(path, QStringLiteral("T"), {QStringLiteral("text")}, rows);

  const QJsonArray read = Rows(ReadWorkbook(QStringLiteral("xlrd"), path), 0);
  ASSERT_EQ(read.size(), 403);
  for (int i = 0; i < 402; ++i) ASSERT_EQ(read.at(i + 1).toArray().at(0).toString(), expected[i]) << "row " << i + 1;

  // A merge refuses the workbook rather than garble the longest text ...
  const QByteArray before = ReadAll(path);
  EXPECT_THROW(WriteTableToXlsSheet(path, QStringLiteral("U"), {QStringLiteral("h")}, std::vector<std::vector<TCell>>{}),
               ExportError);
  EXPECT_EQ(ReadAll(path), before);
  // ... and carries the others over.
  ASSERT_TRUE(QFile::remove(path));
  rows.erase(rows.end() - 2);
  WriteTableToXlsSheet(path, QStringLiteral("T"), {QStringLiteral("text")}, rows);
  WriteTableToXlsSheet(path, QStringLiteral("U"), {QStringLiteral("h")}, std::vector<std::vector<TCell>>{});
  const QJsonObject book = ReadWorkbook(QStringLiteral("xlrd"), path);
  EXPECT_EQ(SheetNames(book), QStringList({"T", "U"}));
  const QJsonArray kept = Rows(book, 0);
  ASSERT_EQ(kept.size(), 402);
  EXPECT_EQ(kept.at(1).toArray().at(0).toString(), expected[0]);
  EXPECT_EQ(kept.at(401).toArray().at(0).toString(), merged);
}

TEST(TableToWorkbook, RefusesAFileThatIsNotAWorkbook) {
  QTemporaryDir dir;
  const QString xlsxPath = dir.filePath(QStringLiteral("real.xlsx"));
  WriteXlsxFile(xlsxPath, TSheet{QStringLiteral("s"), {{QStringLiteral("x")}}, {}});
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"a text file", QByteArrayLiteral("Core;AL\r\nRM 10;2300\r\n")},
      {"an .xlsx workbook under an .xls name", ReadAll(xlsxPath)},
      {"an empty file", QByteArray()},
      {"a compound file header and nothing else", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.filePath(QStringLiteral("user.xls"));
    ASSERT_TRUE(WriteAllBytes(path, c.bytes));
    try {
      WriteTableToXlsSheet(path, kCoreSheet, kCoreHeaders, CoreRows());
      ADD_FAILURE() << "not refused";
    } catch (const ExportError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("is not an Excel 97-2003 workbook"))) << e.what();
      EXPECT_TRUE(e.message().contains(QStringLiteral("left unchanged"))) << e.what();
    }
    EXPECT_EQ(ReadAll(path), c.bytes);
    EXPECT_EQ(Entries(dir), QStringList({"real.xlsx", "user.xls"}));
  }
}

TEST(TableToWorkbook, RefusesWhatTheFormatCannotHold) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("x.xls"));
  QStringList wide;
  for (int i = 0; i < kXlsMaxColumns + 1; ++i) wide << QString::number(i);
  const std::vector<std::vector<TCell>> none;
  EXPECT_THROW(WriteTableToXlsSheet(path, QStringLiteral("S"), wide, none), ExportError);
  for (const char* name : {"", "a/b", "[x]", "'quoted'", "0123456789012345678901234567890123"})
    EXPECT_THROW(WriteTableToXlsSheet(path, QString::fromLatin1(name), {QStringLiteral("h")}, none), ExportError)
        << name;
  EXPECT_TRUE(Entries(dir).isEmpty());
}

namespace {

// Makes every write past `bytes` fail for this process (EFBIG), as a full
// disk or a quota would, and undoes it afterwards.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TChartData BigChart() {
  TChartData data;
  for (int c = 0; c < 4; ++c) {
    TChartData::Curve curve{QStringLiteral("curve %1").arg(c), QColor(Qt::blue), kLineTypeName, {}};
    for (int i = 0; i < 3000; ++i) curve.points.push_back({i * 0.37 + c, std::sin(i * 0.01 + c) * 1e3 / 7});
    data.curves.push_back(curve);
  }
  return data;
}

}  // namespace

TEST(SafeExport, AFailedWriteLeavesTheOldFileAsItWas) {
  TChartView chart;
  FillChart(chart, BigChart());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());

  // The old files: a small workbook and small files of each kind.
  const QString book = dir.filePath(QStringLiteral("cores.xls"));
  WriteTableToXlsSheet(book, QStringLiteral("Notes"), {QStringLiteral("keep me")}, std::vector<std::vector<TCell>>{});
  std::vector<std::pair<int, QString>> targets;
  for (int kind = 0; kind < kExportKindCount; ++kind) {
    const QString path = dir.filePath(QStringLiteral("chart.") + ExportExtension(kind));
    ASSERT_TRUE(WriteAllBytes(path, QByteArrayLiteral("old content")));
    targets.emplace_back(kind, path);
  }
  const QByteArray oldBook = ReadAll(book);
  ASSERT_LT(oldBook.size(), 8000);
  const QStringList before = Entries(dir);

  {
    FileSizeLimit limit(8000);
    std::vector<std::vector<TCell>> rows(3000, {QStringLiteral("a core"), NumberCell(1.5)});
    EXPECT_THROW(WriteTableToXlsSheet(book, kCoreSheet, kCoreHeaders, rows), ExportError);
    for (const auto& [kind, path] : targets)
      EXPECT_THROW(ExportChartToFile(chart, kind, path), ExportError) << "kind " << kind;
  }
  EXPECT_EQ(ReadAll(book), oldBook);
  for (const auto& [kind, path] : targets) EXPECT_EQ(ReadAll(path), QByteArrayLiteral("old content")) << kind;
  EXPECT_EQ(Entries(dir), before);  // no temporary file left behind
  EXPECT_EQ(SheetNames(ReadWorkbook(QStringLiteral("xlrd"), book)), QStringList{QStringLiteral("Notes")});
}

TEST(SafeExport, AFolderThatCannotBeWrittenIsAnError) {
  QTemporaryDir dir;
  const QString notAFolder = dir.filePath(QStringLiteral("plain-file"));
  ASSERT_TRUE(WriteAllBytes(notAFolder, "x"));
  TChartView chart;
  FillChart(chart, FiveAndThree());
  for (int kind = 0; kind < kExportKindCount; ++kind) {
    const QString path = notAFolder + QStringLiteral("/chart.") + ExportExtension(kind);
    try {
      ExportChartToFile(chart, kind, path);
      ADD_FAILURE() << "kind " << kind << " reported success";
    } catch (const ExportError& e) {
      EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot write"))) << e.what();
    }
  }
  EXPECT_THROW(WriteTableToXlsSheet(notAFolder + QStringLiteral("/x.xls"), kCoreSheet, kCoreHeaders, CoreRows()),
               ExportError);
  EXPECT_EQ(ReadAll(notAFolder), QByteArrayLiteral("x"));
}

TEST(SafeExport, ReplacingKeepsThePermissions) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("chart.txt"));
  ASSERT_TRUE(WriteAllBytes(path, "old"));
  const QByteArray file = QFile::encodeName(path);
  ASSERT_EQ(chmod(file.constData(), 0640), 0);
  TChartView chart;
  FillChart(chart, FiveAndThree());
  ASSERT_TRUE(ExportChartToFile(chart, kExportTxt, path));
  struct stat st {};
  ASSERT_EQ(stat(file.constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_NE(ReadAll(path), QByteArrayLiteral("old"));
}

// A sheet with an empty text (a grid cell left blank, a formula's empty
// result) is written so that the next merge into the same workbook can read
// it again: an empty text goes in as a blank cell.
TEST(TableToWorkbook, EmptyTextsDoNotBlockTheNextMerge) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("twice.xls"));
  const std::vector<std::vector<TCell>> rows = {{QStringLiteral("KX1"), QString(), NumberCell(1.5)}};
  WriteTableToXlsSheet(path, QStringLiteral("Steinmetz"), {"Name", "Note", "k"}, rows);
  WriteTableToXlsSheet(path, QStringLiteral("Other"), {"Name", "Note", "k"}, rows);  // reads the first back
  const QJsonObject book = ReadWorkbook(QStringLiteral("xlrd"), path);
  EXPECT_EQ(SheetNames(book), QStringList({"Steinmetz", "Other"}));
  EXPECT_EQ(Rows(book, 0).at(1).toArray().at(2).toDouble(), 1.5);
}
