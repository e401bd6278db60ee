#include "ChartTextWriters.h"

#include <cmath>

namespace gb::charts {

QString XmlEscaped(const QString& text, bool attribute) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '"': out += QStringLiteral("&quot;"); break;
      case '\t':
      case '\n':
      case '\r':
        // In an attribute they would turn into blanks on reading.
        if (attribute) out += QStringLiteral("&#%1;").arg(c.unicode());
        else out += c;
        break;
      default:
        // XML 1.0 cannot hold the other control characters.
        if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) out += c;
    }
  }
  return out;
}

namespace {

bool HasValue(double value) { return std::isfinite(value); }

// The rule for leaving out the x columns of the text and HTML tables: the
// first curve with points has x = 0, 1, 2, ..., and so has every other curve
// with points (otherwise their x values would be lost).
bool OmitXColumns(const TChartData& data) {
  bool any = false;
  for (const auto& curve : data.curves) {
    if (curve.points.empty()) continue;
    if (!XIsPointIndex(curve.points)) return false;
    any = true;
  }
  return any;
}

// A title as one tab-separated field: no tabs or line breaks inside.
QString TextField(QString text) {
  for (QChar& c : text)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  return text;
}

QString HtmlEscaped(const QString& text) { return text.toHtmlEscaped(); }  // & < > "

QString Attribute(const char* name, const QString& value) {
  return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + value + QLatin1Char('"');
}

QString ColourText(const QColor& colour) { return colour.name(QColor::HexRgb).toUpper(); }

}  // namespace

QString ChartNumber(double value, const QLocale& locale) {
  QString text = QString::fromStdString(gb::magnetics::FormatGeneral(value, 15, '.'));
  const QString point = locale.decimalPoint();
  if (point != QStringLiteral(".")) text.replace(QLatin1Char('.'), point);
  return text;
}

QByteArray ChartText(const TChartData& data, const QLocale& locale) {
  const bool omitX = OmitXColumns(data);
  QStringList fields;
  for (const auto& curve : data.curves) {
    if (!omitX) fields << QStringLiteral("X");
    fields << TextField(curve.title);
  }
  QString out = fields.join(QLatin1Char('\t')) + kCrLf;

  const std::size_t rows = LongestCurve(data);
  for (std::size_t r = 0; r < rows; ++r) {
    fields.clear();
    for (const auto& curve : data.curves) {
      const bool present = r < curve.points.size();
      const auto p = present ? curve.points[r] : gb::magnetics::TRealPoint{};
      if (!omitX) fields << (present && HasValue(p.X) ? ChartNumber(p.X, locale) : QString());
      fields << (present && HasValue(p.Y) ? ChartNumber(p.Y, locale) : QString());
    }
    out += fields.join(QLatin1Char('\t')) + kCrLf;
  }
  out += kCrLf;
  return out.toUtf8();
}

QByteArray ChartHtml(const TChartData& data, const QLocale& locale) {
  const bool omitX = OmitXColumns(data);
  QString out = QStringLiteral("<table border=\"1\">") + kCrLf + QStringLiteral("<tr>");
  for (const auto& curve : data.curves) {
    if (!omitX) out += QStringLiteral("<th>X</th>");
    out += QStringLiteral("<th>") + HtmlEscaped(curve.title) + QStringLiteral("</th>");
  }
  out += QStringLiteral("</tr>") + kCrLf;

  auto cell = [&](bool present, double value) {
    return QStringLiteral("<td>") + (present && HasValue(value) ? ChartNumber(value, locale) : QString()) +
           QStringLiteral("</td>");
  };
  const std::size_t rows = LongestCurve(data);
  for (std::size_t r = 0; r < rows; ++r) {
    out += QStringLiteral("<tr>");
    for (const auto& curve : data.curves) {
      const bool present = r < curve.points.size();
      const auto p = present ? curve.points[r] : gb::magnetics::TRealPoint{};
      if (!omitX) out += cell(present, p.X);
      out += cell(present, p.Y);
    }
    out += QStringLiteral("</tr>") + kCrLf;
  }
  out += QStringLiteral("</table>");
  return out.toUtf8();
}

QByteArray ChartXml(const TChartData& data, const QLocale& locale) {
  QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kCrLf + QStringLiteral("<chart>") + kCrLf;
  for (const auto& curve : data.curves) {
    const bool omitX = XIsPointIndex(curve.points);
    out += QStringLiteral("<series") + Attribute("title", XmlEscaped(curve.title, true)) +
           Attribute("type", XmlEscaped(curve.typeName, true)) + Attribute("color", ColourText(curve.colour)) +
           QLatin1Char('>') + kCrLf;
    out += QStringLiteral("<points") + Attribute("count", QString::number(curve.points.size())) + QLatin1Char('>') +
           kCrLf;
    for (const auto& p : curve.points) {
      out += QStringLiteral("<point ");
      if (!omitX && HasValue(p.X)) out += Attribute("X", ChartNumber(p.X, locale));
      if (HasValue(p.Y)) out += Attribute("Y", ChartNumber(p.Y, locale));
      out += QStringLiteral("/>") + kCrLf;
    }
    out += QStringLiteral("</points>") + kCrLf + QStringLiteral("</series>") + kCrLf + kCrLf;
  }
  out += QStringLiteral("</chart>");
  return out.toUtf8();
}

}  // namespace gb::charts
