// Text, HTML and XML exports against their exact bytes.
#include "charts/ChartTextWriters.h"

#include <QTemporaryDir>
#include <QXYSeries>

#include "ChartTestSupport.h"
#include "charts/ChartCommands.h"

using namespace gb::charts;
using namespace gb::charts::test;

namespace {

QByteArray Bytes(const char* text) { return QByteArray(text); }

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

TChartData Curves(std::vector<std::vector<gb::magnetics::TRealPoint>> curves) {
  TChartData data;
  int n = 0;
  for (auto& points : curves)
    data.curves.push_back({QStringLiteral("C%1").arg(++n), QColor(Qt::red), kLineTypeName, std::move(points)});
  return data;
}

}  // namespace

TEST(ChartTextWriters, FiveAndThreePointsAsText) {
  // The short curve leaves the third and fourth fields of lines 4 and 5 empty.
  EXPECT_EQ(ChartText(FiveAndThree(), kEnglish), Bytes("X\tKX1\tX\tKX2\r\n"
                                                       "0.5\t10\t-25\t0.125\r\n"
                                                       "1\t20\t25\t1E-6\r\n"
                                                       "1.5\t30\t100\t1234567.5\r\n"
                                                       "2\t40\t\t\r\n"
                                                       "2.5\t50\t\t\r\n"
                                                       "\r\n"));
}

TEST(ChartTextWriters, FiveAndThreePointsAsHtml) {
  EXPECT_EQ(ChartHtml(FiveAndThree(), kEnglish),
            Bytes("<table border=\"1\">\r\n"
                  "<tr><th>X</th><th>KX1</th><th>X</th><th>KX2</th></tr>\r\n"
                  "<tr><td>0.5</td><td>10</td><td>-25</td><td>0.125</td></tr>\r\n"
                  "<tr><td>1</td><td>20</td><td>25</td><td>1E-6</td></tr>\r\n"
                  "<tr><td>1.5</td><td>30</td><td>100</td><td>1234567.5</td></tr>\r\n"
                  "<tr><td>2</td><td>40</td><td></td><td></td></tr>\r\n"
                  "<tr><td>2.5</td><td>50</td><td></td><td></td></tr>\r\n"
                  "</table>"));
}

TEST(ChartTextWriters, FiveAndThreePointsAsXml) {
  EXPECT_EQ(ChartXml(FiveAndThree(), kEnglish), Bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                                      "<chart>\r\n"
                                                      "<series title=\"KX1\" type=\"Line\" color=\"#0000FF\">\r\n"
                                                      "<points count=\"5\">\r\n"
                                                      "<point  X=\"0.5\" Y=\"10\"/>\r\n"
                                                      "<point  X=\"1\" Y=\"20\"/>\r\n"
                                                      "<point  X=\"1.5\" Y=\"30\"/>\r\n"
                                                      "<point  X=\"2\" Y=\"40\"/>\r\n"
                                                      "<point  X=\"2.5\" Y=\"50\"/>\r\n"
                                                      "</points>\r\n"
                                                      "</series>\r\n"
                                                      "\r\n"
                                                      "<series title=\"KX2\" type=\"Line\" color=\"#800000\">\r\n"
                                                      "<points count=\"3\">\r\n"
                                                      "<point  X=\"-25\" Y=\"0.125\"/>\r\n"
                                                      "<point  X=\"25\" Y=\"1E-6\"/>\r\n"
                                                      "<point  X=\"100\" Y=\"1234567.5\"/>\r\n"
                                                      "</points>\r\n"
                                                      "</series>\r\n"
                                                      "\r\n"
                                                      "</chart>"));
}

TEST(ChartTextWriters, NoCurveGivesOnlyTheFixedParts) {
  const TChartData empty;
  EXPECT_EQ(ChartText(empty, kEnglish), Bytes("\r\n\r\n"));
  EXPECT_EQ(ChartHtml(empty, kEnglish), Bytes("<table border=\"1\">\r\n<tr></tr>\r\n</table>"));
  EXPECT_EQ(ChartXml(empty, kEnglish), Bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<chart>\r\n</chart>"));
}

TEST(ChartTextWriters, XColumnLeftOutForPointNumbers) {
  struct Case {
    const char* what;
    std::vector<std::vector<gb::magnetics::TRealPoint>> curves;
    const char* text;
    const char* html;
  };
  const Case cases[] = {
      {"x = 0, 1, 2: no x columns at all",
       {{{0, 5}, {1, 6}, {2, 7}}, {{0, 1}}},
       "C1\tC2\r\n5\t1\r\n6\t\r\n7\t\r\n\r\n",
       "<table border=\"1\">\r\n<tr><th>C1</th><th>C2</th></tr>\r\n<tr><td>5</td><td>1</td></tr>\r\n"
       "<tr><td>6</td><td></td></tr>\r\n<tr><td>7</td><td></td></tr>\r\n</table>"},
      {"decided by the first curve that has points",
       {{}, {{0, 5}, {1, 6}}},
       "C1\tC2\r\n\t5\r\n\t6\r\n\r\n",
       "<table border=\"1\">\r\n<tr><th>C1</th><th>C2</th></tr>\r\n<tr><td></td><td>5</td></tr>\r\n"
       "<tr><td></td><td>6</td></tr>\r\n</table>"},
      {"a later curve with other x values keeps all x columns (its x would be lost)",
       {{{0, 5}, {1, 6}}, {{0.5, 1}, {7, 2}}},
       "X\tC1\tX\tC2\r\n0\t5\t0.5\t1\r\n1\t6\t7\t2\r\n\r\n",
       nullptr},
      {"several curves of point numbers",
       {{{0, 5}, {1, 6}}, {{0, 1}}},
       "C1\tC2\r\n5\t1\r\n6\t\r\n\r\n",
       nullptr},
      {"x starting at 1 is not a point number",
       {{{1, 5}, {2, 6}}},
       "X\tC1\r\n1\t5\r\n2\t6\r\n\r\n",
       "<table border=\"1\">\r\n<tr><th>X</th><th>C1</th></tr>\r\n<tr><td>1</td><td>5</td></tr>\r\n"
       "<tr><td>2</td><td>6</td></tr>\r\n</table>"},
      {"almost 0, 1, 2 is not exactly",
       {{{0, 5}, {1.0000000001, 6}, {2, 7}}},
       "X\tC1\r\n0\t5\r\n1.0000000001\t6\r\n2\t7\r\n\r\n",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TChartData data = Curves(c.curves);
    EXPECT_EQ(ChartText(data, kEnglish), Bytes(c.text));
    if (c.html) {
      EXPECT_EQ(ChartHtml(data, kEnglish), Bytes(c.html));
    }
  }
}

TEST(ChartTextWriters, XmlDecidesTheXColumnPerCurve) {
  const TChartData data = Curves({{{0, 5}, {1, 6}}, {{3, 1}}});
  EXPECT_EQ(ChartXml(data, kEnglish), Bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                           "<chart>\r\n"
                                           "<series title=\"C1\" type=\"Line\" color=\"#FF0000\">\r\n"
                                           "<points count=\"2\">\r\n"
                                           "<point  Y=\"5\"/>\r\n"
                                           "<point  Y=\"6\"/>\r\n"
                                           "</points>\r\n"
                                           "</series>\r\n"
                                           "\r\n"
                                           "<series title=\"C2\" type=\"Line\" color=\"#FF0000\">\r\n"
                                           "<points count=\"1\">\r\n"
                                           "<point  X=\"3\" Y=\"1\"/>\r\n"
                                           "</points>\r\n"
                                           "</series>\r\n"
                                           "\r\n"
                                           "</chart>"));
}

TEST(ChartTextWriters, PointWithoutValue) {
  const TChartData data = Curves({{{0.5, 1}, {1.5, std::nan("")}}});
  EXPECT_EQ(ChartText(data, kEnglish), Bytes("X\tC1\r\n0.5\t1\r\n1.5\t\r\n\r\n"));
  EXPECT_TRUE(ChartXml(data, kEnglish).contains("<point  X=\"1.5\"/>\r\n"));
}

TEST(ChartTextWriters, DecimalSeparatorOfTheUsersLocale) {
  // The writers' default is the program's locale, as the main window calls them.
  const TChartData data = FiveAndThree();
  {
    LocaleScope german(kGerman);
    EXPECT_TRUE(ChartText(data).startsWith("X\tKX1\tX\tKX2\r\n0,5\t10\t-25\t0,125\r\n1\t20\t25\t1E-6\r\n"));
    EXPECT_TRUE(ChartHtml(data).contains("<td>1234567,5</td>"));
    EXPECT_TRUE(ChartXml(data).contains("<point  X=\"0,5\" Y=\"10\"/>"));
  }
  {
    LocaleScope english(kEnglish);
    EXPECT_TRUE(ChartText(data).startsWith("X\tKX1\tX\tKX2\r\n0.5\t10\t-25\t0.125\r\n"));
    EXPECT_TRUE(ChartXml(data).contains("<point  X=\"0.5\" Y=\"10\"/>"));
  }
}

TEST(ChartTextWriters, NumbersInShortestFormWithFifteenDigits) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{1.0 / 3.0, "0.333333333333333"}, {2.0 / 3.0 * 1e6, "666666.666666667"},
                        {1e-6, "1E-6"},                   {0.0001, "0.0001"},
                        {-123456789012345678.0, "-1.23456789012346E17"}, {100, "100"}};
  for (const Case& c : cases) EXPECT_EQ(ChartNumber(c.value, kEnglish), QLatin1String(c.text)) << c.text;
}

TEST(ChartTextWriters, TitlesAreEscapedWhereTheFormatNeedsIt) {
  TChartData data = Curves({{{0.5, 1}}});
  data.curves[0].title = QStringLiteral("R & <L> \"µ\"\tΩ");
  // Text: tab-separated, unquoted; a tab inside a title must not make a field.
  EXPECT_EQ(ChartText(data, kEnglish), QStringLiteral("X\tR & <L> \"µ\" Ω\r\n0.5\t1\r\n\r\n").toUtf8());
  EXPECT_TRUE(ChartHtml(data, kEnglish).contains(
      QStringLiteral("<th>R &amp; &lt;L&gt; &quot;µ&quot;\tΩ</th>").toUtf8()));
  EXPECT_TRUE(ChartXml(data, kEnglish).contains(
      QStringLiteral("<series title=\"R &amp; &lt;L&gt; &quot;µ&quot;&#9;Ω\" type=\"Line\"").toUtf8()));
}

TEST(ChartTextWriters, Utf8WithoutByteOrderMark) {
  TChartData data = Curves({{{0.5, 1}}});
  data.curves[0].title = QStringLiteral("µ");
  for (const QByteArray& bytes : {ChartText(data, kEnglish), ChartHtml(data, kEnglish), ChartXml(data, kEnglish)}) {
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("\xC2\xB5"));  // µ in UTF-8
  }
}

TEST(ChartData, ReadsTheChart) {
  TChartView chart;
  chart.SetTitle(QStringLiteral("Hysteresis"));
  chart.SetBottomAxis(QStringLiteral("H [A/m]"));
  chart.SetLeftAxis(QStringLiteral("B [mT]"), true);
  QXYSeries* line = AddNewSeries(&chart, 2, QStringLiteral("KX3"), 7);
  chart.AddPoints(line, {{1, 2}, {3, 4}});
  QXYSeries* loop = AddNewSeries(&chart, kLoopLine, QStringLiteral("KX3 100 °C"), 8);
  chart.AddPoints(loop, {{-1, -2}});
  loop->setVisible(false);  // hidden curves are exported too

  const TChartData data = ChartData(chart);
  EXPECT_EQ(data.title, QStringLiteral("Hysteresis"));
  EXPECT_EQ(data.xTitle, QStringLiteral("H [A/m]"));
  EXPECT_EQ(data.yTitle, QStringLiteral("B [mT]"));
  ASSERT_EQ(data.curves.size(), 2u);
  EXPECT_EQ(data.curves[0].title, QStringLiteral("KX3"));
  EXPECT_EQ(data.curves[0].typeName, kLineTypeName);
  EXPECT_EQ(data.curves[0].colour, CurveColour(0));
  ASSERT_EQ(data.curves[0].points.size(), 2u);
  EXPECT_EQ(data.curves[0].points[1].X, 3);
  EXPECT_EQ(data.curves[0].points[1].Y, 4);
  EXPECT_EQ(data.curves[1].typeName, kLoopTypeName);
  EXPECT_EQ(data.curves[1].colour, CurveColour(1));
  EXPECT_TRUE(ChartXml(data, kEnglish).contains("type=\"Horizontal Line\" color=\"#000000\""));
}

TEST(ChartExport, TextKindsWriteTheWritersBytes) {
  LocaleScope english(kEnglish);
  TChartView chart;
  FillChart(chart, FiveAndThree());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    int kind;
    QByteArray expected;
  } cases[] = {{kExportTxt, ChartText(FiveAndThree())},
               {kExportHtml, ChartHtml(FiveAndThree())},
               {kExportXml, ChartXml(FiveAndThree()).replace("#800000", "#000000")}};  // the chart's second colour
  for (const auto& c : cases) {
    const QString path = dir.filePath(QStringLiteral("out.") + ExportExtension(c.kind));
    ASSERT_TRUE(ExportChartToFile(chart, c.kind, path));
    EXPECT_EQ(ReadAll(path), c.expected) << c.kind;
  }
  // A chart without curves still gives a file with the fixed parts.
  TChartView empty;
  const QString path = dir.filePath(QStringLiteral("empty.txt"));
  EXPECT_TRUE(ExportChartToFile(empty, kExportTxt, path));
  EXPECT_EQ(ReadAll(path), Bytes("\r\n\r\n"));
}
