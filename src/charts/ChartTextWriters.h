// The chart data as text, HTML and XML files.
//
// All three are UTF-8 without a byte-order mark (the XML declaration names
// it), lines end with CR LF, numbers are in the shortest general form with up
// to 15 significant digits and the decimal separator of the user's locale
// (QLocale()), so a German user gets "0,5".  A point whose value is not
// finite is a point without value: empty fields in text and HTML, no Y
// attribute in XML.
//
// The x column is left out when the x values are exactly 0, 1, 2, ..., so
// that the line number tells them.  Text and HTML have one rule for all
// curves: the first curve that has points must have such x values, and so
// must every other curve with points, since leaving out the x columns of a
// curve with other x values would lose them.  XML decides for each curve on
// its own points.
//
// Text: a header line ("X" and the curve title for each curve, tab
// separated), one line per point index up to the longest curve, then an
// empty line; a short curve gives empty fields.  Tabs and line breaks inside
// a title become blanks so that they cannot split fields or lines.
//
// HTML: <table border="1">, a header row of <th> cells, one row of <td> cells
// per point index (a missing point gives empty cells), each row on its own
// line, and "</table>" with no line break after it.  Titles are escaped.
//
// XML: the declaration, <chart>, per curve a <series title type color>
// element (colour as #RRGGBB) holding <points count> and one
// <point  X="" Y=""/> line per point, an empty line after each </series>,
// and "</chart>" with no line break after it.  Attribute values are escaped.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include "ChartData.h"

namespace gb::charts {

// The end of a line in the text, HTML and XML the program writes (and puts
// on the clipboard): CR LF.
inline const QString kCrLf = QStringLiteral("\r\n");

QByteArray ChartText(const TChartData& data, const QLocale& locale = QLocale());
QByteArray ChartHtml(const TChartData& data, const QLocale& locale = QLocale());
QByteArray ChartXml(const TChartData& data, const QLocale& locale = QLocale());

// A number as the text writers write it.
QString ChartNumber(double value, const QLocale& locale = QLocale());

// Text for an XML file: markup characters as entities, other control
// characters dropped; in an attribute (`attribute`) tabs and line breaks
// become character references.
QString XmlEscaped(const QString& text, bool attribute);

}  // namespace gb::charts
