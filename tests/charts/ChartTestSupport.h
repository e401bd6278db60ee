// Shared pieces of the chart export tests: sample charts and the
// independent workbook readers (Debian's Python packages, run as a process).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

#include "charts/ChartData.h"
#include "charts/TChartView.h"

// Readable values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral(" | ")).toStdString(); }
inline void PrintTo(const QJsonArray& a, std::ostream* os) {
  *os << QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
}
inline void PrintTo(const QJsonValue& v, std::ostream* os) {
  *os << QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}

namespace gb::charts::test {

// Two curves of 5 and 3 points with x values that are not point numbers.
inline TChartData FiveAndThree() {
  TChartData data;
  data.title = QStringLiteral("µe vs. T");
  data.xTitle = QStringLiteral("T [°C]");
  data.yTitle = QStringLiteral("µe");
  data.curves.push_back({QStringLiteral("KX1"), QColor(0x00, 0x00, 0xFF), kLineTypeName,
                         {{0.5, 10}, {1, 20}, {1.5, 30}, {2, 40}, {2.5, 50}}});
  data.curves.push_back({QStringLiteral("KX2"), QColor(0x80, 0x00, 0x00), kLineTypeName,
                         {{-25, 0.125}, {25, 1e-6}, {100, 1234567.5}}});
  return data;
}

// The same as a chart window.
inline void FillChart(TChartView& chart, const TChartData& data) {
  chart.SetTitle(data.title);
  chart.SetBottomAxis(data.xTitle);
  chart.SetLeftAxis(data.yTitle);
  for (const auto& curve : data.curves) {
    QXYSeries* s = AddNewSeries(&chart, curve.typeName == kLoopTypeName ? kLoopLine : kLineWithPoints, curve.title, 1);
    chart.AddPoints(s, curve.points);
  }
}

// Sets the default locale for one test and restores it after.
class LocaleScope {
 public:
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(saved_); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  QLocale saved_ = QLocale();
};

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAllBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Runs tests/charts/read_workbook.py with /usr/bin/python3.
inline QByteArray RunScript(const QString& mode, const QString& path, QString* error = nullptr) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(GB_READ_WORKBOOK_PY), mode, path});
  const bool done = p.waitForFinished(60000);
  if (!done || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    if (error) *error = QString::fromUtf8(p.readAllStandardError());
    return {};
  }
  return p.readAllStandardOutput();
}

// The workbook as an independent reader sees it; fails the test when the
// reader cannot open it.
inline QJsonObject ReadWorkbook(const QString& reader, const QString& path) {
  QString error;
  const QByteArray json = RunScript(reader, path, &error);
  EXPECT_FALSE(json.isEmpty()) << reader.toStdString() << " could not read " << path.toStdString() << ":\n"
                               << error.toStdString();
  return QJsonDocument::fromJson(json).object();
}

inline QJsonArray Sheets(const QJsonObject& book) { return book.value(QStringLiteral("sheets")).toArray(); }

inline QStringList SheetNames(const QJsonObject& book) {
  QStringList names;
  for (const auto& s : Sheets(book)) names << s.toObject().value(QStringLiteral("name")).toString();
  return names;
}

inline QJsonArray Rows(const QJsonObject& book, int sheet) {
  return Sheets(book).at(sheet).toObject().value(QStringLiteral("rows")).toArray();
}

// A JSON array from cells written as text: "" = empty, numbers as numbers.
inline QJsonArray Row(std::initializer_list<QJsonValue> cells) {
  QJsonArray row;
  for (const auto& c : cells) row.append(c);
  return row;
}

}  // namespace gb::charts::test
