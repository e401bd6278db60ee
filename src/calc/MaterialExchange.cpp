/*
 * Converts a user material between the program's structure, CSV curve files and MAS JSON material
 * files. CurveInfos ties each curve kind to its column headers. CurveRows and SetCurveRows flatten
 * a curve into rows of doubles, which CurveCsv writes and ReadCurveCsv reads back through
 * ParseTable after matching the first line against those headers. ReadMasMaterial checks the
 * bytes, then MasReader walks the JSON object, turning SI figures into kHz, mT and kW/m³ and
 * listing each field or point it does not keep. WriteMasMaterial goes the other way and lists the
 * figures MAS expects but the material lacks; every refusal throws TMaterialRefused with a
 * readable message.
 */
#include "MaterialExchange.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace gb::calc {

namespace {

using gb::data::TComplexPoint;
using gb::data::TLossPoint;
using gb::data::TRealPoint;
using gb::data::TSteinmetzRange;

// Every refusal in this file goes through here. The [[noreturn]] lets a function such as
// ReadCurveCsv end in a refusal without a return statement.
[[noreturn]] void RefuseMaterial(const QString& text) { throw TMaterialRefused({text}); }

// Keeps at most 24 characters of user text for a message. Control and format characters (line
// breaks among them) become '?' so the message stays on one line, and an ellipsis marks a cut: a
// 30-character cell shows its first 24 characters plus "…".
QString Excerpt(const QString& text) {
  QString t = text.left(24);
  for (QChar& c : t)
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) c = QLatin1Char('?');
  return text.size() > 24 ? t + QStringLiteral("…") : t;
}

// Twelve significant digits: a unit conversion there and back gives the
// number that was typed.
double Round12(double v) {
  // Zero, infinities and NaN pass unchanged. Other values make a text round trip at 12 digits, so
  // a conversion product that lands a last binary digit off the typed figure comes back to that
  // figure.
  if (v == 0 || !std::isfinite(v)) return v;
  return QString::number(v, 'g', 12).toDouble();
}

// Fifteen significant digits for CSV cells and messages. The 'g' format drops trailing zeros, so
// 25 is written "25" and 0.5 "0.5".
QString Written(double v) { return QString::number(v, 'g', 15); }

}  // namespace

// ---- tables --------------------------------------------------------------

const std::vector<TCurveInfo>& CurveInfos() {
  // One entry per curve kind: its kind, a key string not read in this file, the title used in
  // ParseTable's messages, and the column headers. The number of headers is the column count
  // ParseTable demands. The header text is the CSV format itself, since ReadCurveCsv recognises a
  // file by it and tries the entries in this order.
  static const std::vector<TCurveInfo> infos = {
      {TCurveKind::MuiT, "muiT", "µi(T)", {QStringLiteral("T [°C]"), QStringLiteral("µi [-]")}},
      {TCurveKind::MuaB25, "muaB25", "µa(B) at 25 °C", {QStringLiteral("B [mT]"), QStringLiteral("µa at 25 °C [-]")}},
      {TCurveKind::MuaB100,
       "muaB100",
       "µa(B) at 100 °C",
       {QStringLiteral("B [mT]"), QStringLiteral("µa at 100 °C [-]")}},
      {TCurveKind::Loop25,
       "loop25",
       "Hysteresis loop at 25 °C",
       {QStringLiteral("H [A/m]"), QStringLiteral("B at 25 °C [mT]")}},
      {TCurveKind::Loop100,
       "loop100",
       "Hysteresis loop at 100 °C",
       {QStringLiteral("H [A/m]"), QStringLiteral("B at 100 °C [mT]")}},
      {TCurveKind::Complex,
       "complex",
       "Complex permeability",
       {QStringLiteral("f [kHz]"), QStringLiteral("µ' [-]"), QStringLiteral("µ'' [-]")}},
      {TCurveKind::Losses,
       "losses",
       "Loss table",
       {QStringLiteral("f [kHz]"), QStringLiteral("B [mT]"), QStringLiteral("T [°C]"), QStringLiteral("Pv [kW/m3]")}},
      {TCurveKind::Steinmetz,
       "steinmetz",
       "Steinmetz coefficients",
       {QStringLiteral("f min [kHz]"), QStringLiteral("f max [kHz]"), QStringLiteral("k [kW/m3]"),
        QStringLiteral("α [-]"), QStringLiteral("β [-]"), QStringLiteral("ct0 [-]"), QStringLiteral("ct1 [1/°C]"),
        QStringLiteral("ct2 [1/°C²]")}},
      {TCurveKind::HbT, "hbT", "ηB(T)", {QStringLiteral("T [°C]"), QStringLiteral("ηB [10E-6/mT]")}},
  };
  return infos;
}

// Linear search over the table. A kind with no entry falls back to the first entry (µi(T)), so the
// reference returned is always valid.
const TCurveInfo& CurveInfo(TCurveKind kind) {
  for (const TCurveInfo& i : CurveInfos())
    if (i.kind == kind) return i;
  return CurveInfos().front();
}

namespace {

// Gives the vector behind each two-column curve. The wider tables (Complex, Losses, Steinmetz) and
// any other kind give nullptr, so callers handle them in their own switch.
std::vector<TRealPoint>* PointCurve(TUserMaterial& m, TCurveKind kind) {
  switch (kind) {
    case TCurveKind::MuiT: return &m.muiT;
    case TCurveKind::MuaB25: return &m.muaB25;
    case TCurveKind::MuaB100: return &m.muaB100;
    case TCurveKind::Loop25: return &m.loop25;
    case TCurveKind::Loop100: return &m.loop100;
    case TCurveKind::HbT: return &m.hbT;
    default: return nullptr;
  }
}

}  // namespace

// One row per point, with its columns in the header order of CurveInfos. A kind with no table, or
// an empty curve, gives no rows.
std::vector<std::vector<double>> CurveRows(const TUserMaterial& m, TCurveKind kind) {
  std::vector<std::vector<double>> rows;
  // The const_cast only lets this share PointCurve with SetCurveRows; the vector is only read
  // here.
  if (const auto* points = PointCurve(const_cast<TUserMaterial&>(m), kind)) {
    for (const TRealPoint& p : *points) rows.push_back({p.X, p.Y});
    return rows;
  }
  switch (kind) {
    case TCurveKind::Complex:
      for (const TComplexPoint& p : m.complex) rows.push_back({p.f, p.mu1, p.mu2});
      break;
    case TCurveKind::Losses:
      for (const TLossPoint& p : m.losses) rows.push_back({p.f, p.B, p.T, p.pv});
      break;
    case TCurveKind::Steinmetz:
      for (const TSteinmetzRange& s : m.steinmetz)
        rows.push_back({s.fmin, s.fmax, s.k, s.alpha, s.beta, s.ct0, s.ct1, s.ct2});
      break;
    default:
      break;
  }
  return rows;
}

void SetCurveRows(TUserMaterial& m, TCurveKind kind, const std::vector<std::vector<double>>& rows) {
  // Missing cells read as 0 and extra cells are dropped, so a row {5} in a two-column curve
  // becomes the point (5, 0) and a row {1, 2, 3} becomes (1, 2).
  auto at = [](const std::vector<double>& row, std::size_t i) { return i < row.size() ? row[i] : 0.0; };
  if (auto* points = PointCurve(m, kind)) {
    // Replaces the curve outright; an empty rows list clears it.
    points->clear();
    for (const auto& r : rows) points->push_back({at(r, 0), at(r, 1)});
    return;
  }
  switch (kind) {
    case TCurveKind::Complex:
      m.complex.clear();
      for (const auto& r : rows) m.complex.push_back({at(r, 0), at(r, 1), at(r, 2)});
      break;
    case TCurveKind::Losses:
      m.losses.clear();
      for (const auto& r : rows) m.losses.push_back({at(r, 0), at(r, 1), at(r, 2), at(r, 3)});
      break;
    case TCurveKind::Steinmetz:
      m.steinmetz.clear();
      for (const auto& r : rows)
        m.steinmetz.push_back({at(r, 0), at(r, 1), at(r, 2), at(r, 3), at(r, 4), r.size() > 5 ? r[5] : 1.0, at(r, 6),
                               at(r, 7)});
      break;
    default:
      break;
  }
}

namespace {

// One separator serves the whole text: a tab if any line has one, else a semicolon, else a comma,
// else whitespace. The order matters: "1,5;2" is split at ';' and keeps "1,5" as one cell.
QChar Separator(const QStringList& lines) {
  for (const QString& l : lines)
    if (l.contains(QLatin1Char('\t'))) return QLatin1Char('\t');
  for (const QString& l : lines)
    if (l.contains(QLatin1Char(';'))) return QLatin1Char(';');
  for (const QString& l : lines)
    if (l.contains(QLatin1Char(','))) return QLatin1Char(',');
  return QLatin1Char(' ');
}

QStringList Cells(const QString& line, QChar separator) {
  // Whitespace mode collapses runs of blanks and skips empty pieces, so leading, trailing or
  // doubled spaces never make empty cells.
  if (separator == QLatin1Char(' ')) return line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // With a real separator, empty cells inside the row stay: "1;;2" gives three cells, the middle
  // one empty, and fails the number check.
  QStringList cells = line.split(separator);
  for (QString& c : cells) c = c.trimmed();
  // A spreadsheet's row may end in empty cells.
  while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
  return cells;
}

bool ReadNumber(const QString& cell, QChar separator, double& value) {
  QString text = cell;
  // Quotes are dropped, so a spreadsheet's "1.5" in quotes reads as 1.5.
  text.remove(QLatin1Char('"'));
  // With commas between the columns a comma can be no decimal point.
  if (separator == QLatin1Char(',') && text.contains(QLatin1Char(','))) return false;
  // Infinities and NaN are refused even where the parser accepts them, so every stored value is
  // finite.
  return gb::magnetics::TryParseNumber(text.toStdString(), value) && std::isfinite(value);
}

}  // namespace

// Splits at any line ending and skips blank lines. Only the first non-blank line may be a header,
// recognised by a first cell that is no number. Every other line needs exactly `columns` cells,
// all numbers, or the whole text is refused with the first bad row.
std::vector<std::vector<double>> ParseTable(const QString& text, int columns, const QString& field) {
  QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  // The limit counts text lines, blank ones included.
  if (lines.size() > 200000) RefuseMaterial(QStringLiteral("%1: more than 200000 rows.").arg(field));
  const QChar separator = Separator(lines);
  std::vector<std::vector<double>> rows;
  bool first = true;
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].trimmed().isEmpty()) continue;
    const QStringList cells = Cells(lines[i], separator);
    std::vector<double> row;
    double v = 0;
    // A first line whose cells are all empty (for example "," with commas as separator) is no
    // header. It goes on to the column check and is refused there.
    if (first && !cells.isEmpty() && !ReadNumber(cells.first(), separator, v)) {
      first = false;  // a header line
      continue;
    }
    first = false;
    const int rowNumber = static_cast<int>(rows.size()) + 1;
    if (cells.size() != columns)
      RefuseMaterial(QStringLiteral("%1, row %2: %3 numbers, %4 expected (line %5 of the text).")
                         .arg(field)
                         .arg(rowNumber)
                         .arg(cells.size())
                         .arg(columns)
                         .arg(i + 1));
    for (int c = 0; c < cells.size(); ++c) {
      if (!ReadNumber(cells[c], separator, v))
        RefuseMaterial(QStringLiteral("%1, row %2, column %3: '%4' is not a number.")
                           .arg(field)
                           .arg(rowNumber)
                           .arg(c + 1)
                           .arg(Excerpt(cells[c])));
      row.push_back(v);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// A header line joined by commas, then one line per row. A comma never clashes with a number here
// because QString::number always writes '.' as the decimal point. The output matches a CurveInfos
// header, so ReadCurveCsv reads it back.
QByteArray CurveCsv(const TUserMaterial& m, TCurveKind kind) {
  const TCurveInfo& info = CurveInfo(kind);
  QString text = info.headers.join(QLatin1Char(',')) + QLatin1Char('\n');
  for (const auto& row : CurveRows(m, kind)) {
    QStringList cells;
    for (double v : row) cells << Written(v);
    text += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
  }
  return text.toUtf8();
}

TCsvCurve ReadCurveCsv(const QByteArray& bytes) {
  // Empty or whitespace-only bytes are refused before any decoding.
  if (bytes.trimmed().isEmpty()) RefuseMaterial(QStringLiteral("The file is empty."));
  const QString text = QString::fromUtf8(bytes);
  // Invalid UTF-8 decodes to replacement characters, and a NUL points to binary data; either
  // refuses the file.
  if (text.contains(QChar::ReplacementCharacter) || text.contains(QChar(0)))
    RefuseMaterial(QStringLiteral("The file is no text file (CSV)."));
  // Only the first line identifies the curve, and its separator is chosen from that line alone.
  const QString firstLine = text.section(QRegularExpression(QStringLiteral("\r\n|\r|\n")), 0, 0).trimmed();
  QStringList names = Cells(firstLine, Separator({firstLine}));
  // Quotes removed, blanks collapsed and case folded, so "\"b  [mt]\"" matches "B [mT]".
  auto norm = [](QString s) { return s.remove(QLatin1Char('"')).simplified().toLower(); };
  for (const TCurveInfo& info : CurveInfos()) {
    if (names.size() != info.headers.size()) continue;
    bool same = true;
    for (int i = 0; i < names.size() && same; ++i) same = norm(names[i]) == norm(info.headers[i]);
    if (!same) continue;
    // The text after the first line goes to ParseTable with the matched column count and the
    // curve's title as the field name in messages. Were the next non-blank line also a header,
    // ParseTable would skip it.
    return {info.kind,
            ParseTable(text.section(QRegularExpression(QStringLiteral("\r\n|\r|\n")), 1), info.headers.size(),
                       QString::fromUtf8(info.title))};
  }
  // No header matched: the message lists every known header line, one per line, in table order.
  QStringList known;
  for (const TCurveInfo& info : CurveInfos()) known << info.headers.join(QLatin1Char(','));
  RefuseMaterial(
      QStringLiteral("The first line names no curve the program knows ('%1'). A curve file starts with one of:\n%2")
          .arg(Excerpt(firstLine), known.join(QLatin1Char('\n'))));
}

// ---- MAS -----------------------------------------------------------------

namespace {

// SI in MAS, the program's units here.
double HzToKHz(double v) { return Round12(v / 1000); }
double TToMT(double v) { return Round12(v * 1000); }
double WToKW(double v) { return Round12(v / 1000); }
// The writing direction is a plain multiplication with no rounding.
double KHzToHz(double v) { return v * 1000; }
double MTToT(double v) { return v / 1000; }
double KWToW(double v) { return v * 1000; }

// Temperatures match within ±0.5 °C, so 24.6 counts as 25 but 24.4 does not.
bool Near(double a, double b) { return std::fabs(a - b) <= 0.5; }

// A permeability: one point or a list of them.
QJsonArray Points(const QJsonValue& v) {
  // An array is taken as it is, a single object is wrapped in an array, and anything else gives no
  // points.
  if (v.isArray()) return v.toArray();
  if (v.isObject()) return QJsonArray{v};
  return {};
}

bool Has(const QJsonObject& o, const char* key) { return o.contains(QLatin1String(key)); }
// A missing or non-numeric key reads 0. Callers therefore test Has where 0 would be a meaningful
// figure.
double Get(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toDouble(); }

// Holds the JSON root while Read fills a TUserMaterial. Every helper appends to unused_ a line for
// each field or point it skips, and Read hands that list out with the material.
class MasReader {
 public:
  explicit MasReader(const QJsonObject& root) : root_(root) {}

  // Order: scalars, saturation, coercive force, resistivity and recommendations, then the
  // permeability, loop, loss and own blocks. Last, any top-level key missing from handled is
  // reported.
  TMasImport Read() {
    TMasImport out;
    TUserMaterial& m = out.material;
    // The top-level keys that are read or deliberately passed over. "type" is in the list and read
    // nowhere, so it is never reported.
    const QStringList handled = {
        QStringLiteral("name"),          QStringLiteral("manufacturerInfo"), QStringLiteral("curieTemperature"),
        QStringLiteral("saturation"),    QStringLiteral("coerciveForce"),    QStringLiteral("density"),
        QStringLiteral("resistivity"),   QStringLiteral("permeability"),     QStringLiteral("bhCycle"),
        QStringLiteral("volumetricLosses"), QStringLiteral("recommendations"), QStringLiteral("gaussbench"),
        QStringLiteral("type"),          QStringLiteral("material")};
    m.name = root_.value(QStringLiteral("name")).toString().trimmed();
    // A material other than "ferrite" is reported but read all the same. A non-string value is
    // neither checked nor reported, since the key is in handled.
    if (root_.value(QStringLiteral("material")).isString() &&
        root_.value(QStringLiteral("material")).toString() != QLatin1String("ferrite"))
      Unused(QStringLiteral("material: '%1' (the pages are made for ferrites; the figures are read all the same)")
                 .arg(Excerpt(root_.value(QStringLiteral("material")).toString())));
    const QJsonObject maker = root_.value(QStringLiteral("manufacturerInfo")).toObject();
    m.maker = maker.value(QStringLiteral("name")).toString();
    // Every manufacturerInfo key except name is reported.
    for (const QString& key : maker.keys())
      if (key != QLatin1String("name")) Unused(QStringLiteral("manufacturerInfo.%1").arg(key));
    // The isDouble checks leave the field at its default when the key is missing or holds no
    // number.
    if (root_.value(QStringLiteral("curieTemperature")).isDouble()) m.Tc = Round12(Get(root_, "curieTemperature"));
    if (root_.value(QStringLiteral("density")).isDouble()) m.Dichte = Round12(Get(root_, "density"));

    // The lambda returns false to have the point reported. The slot is the 25 °C field when T is
    // near 25, else the 100 °C field, and nothing is written when T is near neither. A slot
    // already filled refuses the point, so the first point per temperature wins. Only B is kept
    // here, converted from T to mT.
    ReadBhPoints(QStringLiteral("saturation"), [&](double B, double, double T) -> bool {
      double& target = Near(T, 25) ? m.Bs25 : m.Bs100;
      if ((!Near(T, 25) && !Near(T, 100)) || target != 0) return false;
      target = TToMT(B);
      return true;
    });
    ReadBhPoints(QStringLiteral("coerciveForce"), [&](double, double H, double T) -> bool {
      double& target = Near(T, 25) ? m.Hc25 : m.Hc100;
      if ((!Near(T, 25) && !Near(T, 100)) || target != 0) return false;
      // The coercive force is stored as a magnitude, so a point at −12 A/m gives 12.
      target = Round12(std::fabs(H));
      return true;
    });
    const QJsonArray resistivity = root_.value(QStringLiteral("resistivity")).toArray();
    for (int i = 0; i < resistivity.size(); ++i) {
      const QJsonObject p = resistivity[i].toObject();
      // A point without a temperature counts as 25 °C. Only the first positive value at 25 °C is
      // kept; later ones and non-positive ones are reported.
      const bool at25 = !Has(p, "temperature") || Near(Get(p, "temperature"), 25);
      if (m.dcresist == 0 && at25 && Get(p, "value") > 0)
        m.dcresist = Round12(Get(p, "value"));
      else
        Unused(QStringLiteral("resistivity[%1] (the program keeps one value, at 25 °C)").arg(i));
    }
    const QJsonObject rec = root_.value(QStringLiteral("recommendations")).toObject();
    for (const QString& key : rec.keys()) {
      // Frequencies in Hz become kHz; other recommendation keys are reported.
      if (key == QLatin1String("minimumFrequency"))
        m.fmin = HzToKHz(Get(rec, "minimumFrequency"));
      else if (key == QLatin1String("maximumFrequency"))
        m.fmax = HzToKHz(Get(rec, "maximumFrequency"));
      else
        Unused(QStringLiteral("recommendations.%1").arg(key));
    }
    ReadPermeability(m);
    ReadLoops(m);
    ReadLosses(m);
    ReadOwn(m);
    for (const QString& key : root_.keys())
      if (!handled.contains(key)) Unused(key);
    out.unused = unused_;
    return out;
  }

 private:
  void Unused(const QString& what) { unused_ << what; }

  template <typename F>
  void ReadBhPoints(const QString& key, F take) {
    const QJsonArray points = root_.value(key).toArray();
    for (int i = 0; i < points.size(); ++i) {
      const QJsonObject p = points[i].toObject();
      // A point without a temperature is reported without calling take, and its message then shows
      // 0 °C because Get reads 0.
      if (!Has(p, "temperature") || !take(Get(p, "magneticFluxDensity"), Get(p, "magneticField"), Get(p, "temperature")))
        Unused(QStringLiteral("%1[%2] at %3 °C (the program keeps 25 and 100 °C, one point each)")
                   .arg(key)
                   .arg(i)
                   .arg(Written(Get(p, "temperature"))));
    }
  }

  // Points of one permeability kind, of one frequency (the lowest where
  // they were measured at several); the others are reported.
  QJsonArray OneFrequency(const QJsonArray& points, const QString& where) {
    // Groups the points by frequency. A missing frequency counts as −1, which sorts first, so such
    // points are the group kept over any measured frequency. With points at 10000 Hz and 100000
    // Hz, the 10000 Hz points are kept and the others reported as "at 100 kHz" with their count.
    std::map<double, int> count;
    for (const QJsonValue& v : points) count[v.toObject().value(QStringLiteral("frequency")).toDouble(-1)]++;
    // With a single frequency, or no points, the array is returned unchanged.
    if (count.size() <= 1) return points;
    const double keep = count.begin()->first;
    QJsonArray kept;
    for (const QJsonValue& v : points)
      if (v.toObject().value(QStringLiteral("frequency")).toDouble(-1) == keep) kept.append(v);
    for (const auto& [f, n] : count)
      if (f != keep)
        Unused(QStringLiteral("%1 at %2 kHz (%3 points; the program keeps one frequency)")
                   .arg(where, Written(HzToKHz(f)))
                   .arg(n));
    return kept;
  }

  void ReadPermeability(TUserMaterial& m) {
    const QJsonObject perm = root_.value(QStringLiteral("permeability")).toObject();
    for (const QString& key : perm.keys())
      if (key != QLatin1String("initial") && key != QLatin1String("amplitude") && key != QLatin1String("complex"))
        Unused(QStringLiteral("permeability.%1").arg(key));

    // The first point without a temperature is the scalar µi. Points with a temperature go into
    // muiT, and points under DC bias are skipped.
    const QJsonArray initial = OneFrequency(Points(perm.value(QStringLiteral("initial"))), "permeability.initial");
    bool scalar = false;
    for (const QJsonValue& v : initial) {
      const QJsonObject p = v.toObject();
      if (Has(p, "modifiers")) Unused(QStringLiteral("permeability.initial: modifiers"));
      // A missing DC bias reads 0 and so counts as no bias.
      if (Get(p, "magneticFieldDcBias") != 0) {
        Unused(QStringLiteral("permeability.initial: a point under DC bias"));
        continue;
      }
      if (!Has(p, "temperature")) {
        if (!scalar) m.mui = Round12(Get(p, "value"));
        else Unused(QStringLiteral("permeability.initial: a second point without temperature"));
        scalar = true;
        continue;
      }
      m.muiT.push_back({Round12(Get(p, "temperature")), Round12(Get(p, "value"))});
    }
    // Sorting and removing duplicates comes before µi is derived from the curve.
    SortUnique(m.muiT, QStringLiteral("permeability.initial"));
    // Without a scalar point, µi comes from the curve's point near 25 °C. The curve is sorted, so
    // if several points fall within 24.5–25.5 °C the highest one wins.
    if (!scalar)
      for (const TRealPoint& p : m.muiT)
        if (Near(p.X, 25)) m.mui = p.Y;

    const QJsonArray amplitude = OneFrequency(Points(perm.value(QStringLiteral("amplitude"))), "permeability.amplitude");
    for (const QJsonValue& v : amplitude) {
      const QJsonObject p = v.toObject();
      const double T = Get(p, "temperature");
      // A kept amplitude point needs zero DC bias, a peak flux density and a temperature near 25
      // or 100 °C.
      if (Get(p, "magneticFieldDcBias") != 0 || !Has(p, "magneticFluxDensityPeak") || !Has(p, "temperature") ||
          (!Near(T, 25) && !Near(T, 100))) {
        Unused(QStringLiteral("permeability.amplitude: a point at %1 °C%2")
                   .arg(Written(T),
                        Has(p, "magneticFluxDensityPeak") ? QString() : QStringLiteral(" without a flux density")));
        continue;
      }
      (Near(T, 25) ? m.muaB25 : m.muaB100).push_back({TToMT(Get(p, "magneticFluxDensityPeak")), Round12(Get(p, "value"))});
    }
    SortUnique(m.muaB25, QStringLiteral("permeability.amplitude at 25 °C"));
    SortUnique(m.muaB100, QStringLiteral("permeability.amplitude at 100 °C"));

    const QJsonObject complex = perm.value(QStringLiteral("complex")).toObject();
    // Both parts are keyed by frequency in kHz. emplace keeps the first value at a frequency and
    // ignores a later one there. Iterating the map orders the rows of m.complex by rising
    // frequency.
    std::map<double, double> real, imaginary;
    auto take = [&](const char* part, std::map<double, double>& into) {
      for (const QJsonValue& v : Points(complex.value(QLatin1String(part)))) {
        const QJsonObject p = v.toObject();
        // A point without a temperature counts as 25 °C; a point without a frequency is reported.
        if (!Has(p, "frequency") || (Has(p, "temperature") && !Near(Get(p, "temperature"), 25))) {
          Unused(QStringLiteral("permeability.complex.%1: a point at %2 °C (the program keeps 25 °C)")
                     .arg(QLatin1String(part), Written(Get(p, "temperature"))));
          continue;
        }
        into.emplace(HzToKHz(Get(p, "frequency")), Round12(Get(p, "value")));
      }
    };
    take("real", real);
    take("imaginary", imaginary);
    for (const auto& [f, mu1] : real) {
      // Pairing needs exactly equal keys, that is, the same frequency after HzToKHz rounding.
      const auto it = imaginary.find(f);
      if (it == imaginary.end()) {
        Unused(QStringLiteral("permeability.complex.real at %1 kHz (no imaginary part there)").arg(Written(f)));
        continue;
      }
      m.complex.push_back({f, mu1, it->second});
    }
    for (const auto& [f, mu2] : imaginary)
      if (!real.count(f))
        Unused(QStringLiteral("permeability.complex.imaginary at %1 kHz (no real part there)").arg(Written(f)));
  }

  // stable_sort keeps the input order among equal X, so the first point given at an X stays and
  // later ones are reported: (25, 2000) then (25, 2100) keeps 2000.
  void SortUnique(std::vector<TRealPoint>& points, const QString& where) {
    std::stable_sort(points.begin(), points.end(), [](const TRealPoint& a, const TRealPoint& b) { return a.X < b.X; });
    std::vector<TRealPoint> kept;
    for (const TRealPoint& p : points) {
      if (!kept.empty() && kept.back().X == p.X) {
        Unused(QStringLiteral("%1: a second point at %2").arg(where, Written(p.X)));
        continue;
      }
      kept.push_back(p);
    }
    points = kept;
  }

  // Loop points keep their file order, since they go round the loop. Points at other temperatures,
  // including those without one (read as 0 °C), are counted and reported in a single line.
  void ReadLoops(TUserMaterial& m) {
    const QJsonArray points = root_.value(QStringLiteral("bhCycle")).toArray();
    int other = 0;
    for (const QJsonValue& v : points) {
      const QJsonObject p = v.toObject();
      const double T = Get(p, "temperature");
      const TRealPoint point{Round12(Get(p, "magneticField")), TToMT(Get(p, "magneticFluxDensity"))};
      if (Near(T, 25))
        m.loop25.push_back(point);
      else if (Near(T, 100))
        m.loop100.push_back(point);
      else
        ++other;
    }
    if (other) Unused(QStringLiteral("bhCycle: %1 points at other temperatures than 25 and 100 °C").arg(other));
  }

  void ReadLosses(TUserMaterial& m) {
    const QJsonObject losses = root_.value(QStringLiteral("volumetricLosses")).toObject();
    if (losses.isEmpty()) return;
    // The "default" set is preferred, else the first key keys() returns; only one set is read and
    // the others are reported.
    QString key = losses.contains(QStringLiteral("default")) ? QStringLiteral("default") : losses.keys().first();
    for (const QString& k : losses.keys())
      if (k != key) Unused(QStringLiteral("volumetricLosses.%1 (the program keeps one set, '%2')").arg(k, key));
    const QJsonArray methods = losses.value(key).toArray();
    bool table = false, law = false;
    // In the set, an array is a loss table and an object is a method. Once a table or a Steinmetz
    // law has been read, every later entry is reported, so at most one of the two is kept.
    for (int i = 0; i < methods.size(); ++i) {
      const QString where = QStringLiteral("volumetricLosses.%1[%2]").arg(key).arg(i);
      if (methods[i].isArray()) {
        if (table || law) {
          Unused(where + QStringLiteral(" (a second set of losses)"));
          continue;
        }
        table = true;
        ReadLossPoints(m, methods[i].toArray(), where);
        continue;
      }
      const QJsonObject method = methods[i].toObject();
      const QString name = method.value(QStringLiteral("method")).toString();
      if (name != QLatin1String("steinmetz") || table || law) {
        Unused(where + QStringLiteral(" (method '%1')").arg(Excerpt(name)));
        continue;
      }
      law = true;
      // Each range becomes one TSteinmetzRange with its frequencies in kHz and k rescaled for kHz
      // and mT. For example, α = 1.5 and β = 2.5 give an exponent of 4.5 − 7.5 − 3 = −6, so k is
      // multiplied by 10^−6.
      for (const QJsonValue& v : method.value(QStringLiteral("ranges")).toArray()) {
        const QJsonObject r = v.toObject();
        TSteinmetzRange s;
        s.fmin = HzToKHz(Get(r, "minimumFrequency"));
        s.fmax = HzToKHz(Get(r, "maximumFrequency"));
        s.alpha = Round12(Get(r, "alpha"));
        s.beta = Round12(Get(r, "beta"));
        // P [W/m³] = k·f[Hz]^α·B[T]^β  →  P [kW/m³] = k·10^(3α − 3β − 3)·f[kHz]^α·B[mT]^β
        s.k = Round12(Get(r, "k") * std::pow(10.0, 3 * s.alpha - 3 * s.beta - 3));
        // An absent ct0 becomes 1, where Get would read 0; ct1 and ct2 default to 0.
        s.ct0 = r.contains(QStringLiteral("ct0")) ? Round12(Get(r, "ct0")) : 1.0;
        s.ct1 = Round12(Get(r, "ct1"));
        s.ct2 = Round12(Get(r, "ct2"));
        m.steinmetz.push_back(s);
      }
    }
  }

  void ReadLossPoints(TUserMaterial& m, const QJsonArray& points, const QString& where) {
    int skipped = 0;
    for (const QJsonValue& v : points) {
      const QJsonObject p = v.toObject();
      // The outer magneticFluxDensity object holds the frequency and an inner magneticFluxDensity
      // whose processed object holds the label, peak and offset. A missing label counts as
      // sinusoidal. Points lacking a frequency, peak or temperature, with another label or with a
      // non-zero offset, are counted and reported in a single line.
      const QJsonObject op = p.value(QStringLiteral("magneticFluxDensity")).toObject();
      const QJsonObject processed =
          op.value(QStringLiteral("magneticFluxDensity")).toObject().value(QStringLiteral("processed")).toObject();
      const QString label = processed.value(QStringLiteral("label")).toString(QStringLiteral("sinusoidal"));
      if (!Has(op, "frequency") || !Has(processed, "peak") || label != QLatin1String("sinusoidal") ||
          Get(processed, "offset") != 0 || !Has(p, "temperature")) {
        ++skipped;
        continue;
      }
      m.losses.push_back({HzToKHz(Get(op, "frequency")), TToMT(Get(processed, "peak")), Round12(Get(p, "temperature")),
                          WToKW(Get(p, "value"))});
    }
    if (skipped)
      Unused(QStringLiteral("%1: %2 points that are not sinusoidal without offset at a given f, B and T")
                 .arg(where)
                 .arg(skipped));
  }

  // This program's own figures, which MAS has no field for.
  void ReadOwn(TUserMaterial& m) {
    // The gaussbench block holds its figures in SI. Unknown keys are reported, and missing figures
    // read 0.
    const QJsonObject own = root_.value(QStringLiteral("gaussbench")).toObject();
    const QStringList known = {QStringLiteral("note"), QStringLiteral("tanDeltaOverMui"),
                               QStringLiteral("hysteresisMaterialConstant"), QStringLiteral("temperatureFactor"),
                               QStringLiteral("permittedTemperatureRise"), QStringLiteral("lossReference"),
                               QStringLiteral("hysteresisMaterialConstantOverTemperature"),
                               QStringLiteral("steinmetzTable")};
    for (const QString& key : own.keys())
      if (!known.contains(key)) Unused(QStringLiteral("gaussbench.%1").arg(key));
    m.note = own.value(QStringLiteral("note")).toString();
    // tanδ/µi and the temperature factor are stored as multiples of 10^−6. The hysteresis constant
    // per T becomes per mT in the same unit, ×1e6 / 1000, so 0.0012 gives 1.2. WriteMasMaterial
    // applies the inverse factors.
    m.tandmuei = Round12(Get(own, "tanDeltaOverMui") * 1e6);
    m.hb = Round12(Get(own, "hysteresisMaterialConstant") * 1e6 / 1000);
    m.af = Round12(Get(own, "temperatureFactor") * 1e6);
    m.dT = Round12(Get(own, "permittedTemperatureRise"));
    const QJsonObject ref = own.value(QStringLiteral("lossReference")).toObject();
    m.Pv = WToKW(Get(ref, "value"));
    m.f = HzToKHz(Get(ref, "frequency"));
    m.B = TToMT(Get(ref, "magneticFluxDensity"));
    m.T = Round12(Get(ref, "temperature"));
    for (const QJsonValue& v : own.value(QStringLiteral("hysteresisMaterialConstantOverTemperature")).toArray())
      m.hbT.push_back({Round12(Get(v.toObject(), "temperature")), Round12(Get(v.toObject(), "value") * 1e6 / 1000)});
    const QJsonObject table = own.value(QStringLiteral("steinmetzTable")).toObject();
    m.steinmetzBmax = TToMT(Get(table, "maximumMagneticFluxDensity"));
    m.steinmetzTmin = Round12(Get(table, "minimumTemperature"));
    m.steinmetzTmax = Round12(Get(table, "maximumTemperature"));
  }

  // The root object is held by value for the reader's lifetime.
  QJsonObject root_;
  // Reported items, in the order they are met.
  QStringList unused_;
};

// A B–H point for MAS, with B turned from mT to T. It serves saturation, coercive force and loop
// points alike.
QJsonObject BhPoint(double BmT, double H, double T) {
  return {{QStringLiteral("magneticFluxDensity"), MTToT(BmT)},
          {QStringLiteral("magneticField"), H},
          {QStringLiteral("temperature"), T}};
}

}  // namespace

// Checks in order: empty, too large, no JSON, a top-level array, then recognition. Recognition
// needs a string name plus a permeability, saturation or volumetricLosses key; only then does
// MasReader run.
TMasImport ReadMasMaterial(const QByteArray& bytes) {
  if (bytes.trimmed().isEmpty()) RefuseMaterial(QStringLiteral("The file is empty."));
  if (bytes.size() > kLargestImport)
    RefuseMaterial(QStringLiteral("The file is larger than a material file can be (8 MB)."));
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  // The offset Qt reports is a byte position in bytes.
  if (error.error != QJsonParseError::NoError)
    RefuseMaterial(QStringLiteral("The file is no MAS material: no JSON at byte %1 (%2).")
                       .arg(error.offset)
                       .arg(error.errorString()));
  if (doc.isArray())
    RefuseMaterial(QStringLiteral("The file holds a list of %1 entries; a MAS material file holds one material.")
                       .arg(doc.array().size()));
  const QJsonObject root = doc.object();
  const bool material = root.value(QStringLiteral("name")).isString() &&
                        (root.contains(QStringLiteral("permeability")) || root.contains(QStringLiteral("saturation")) ||
                         root.contains(QStringLiteral("volumetricLosses")));
  if (!material)
    RefuseMaterial(
        QStringLiteral("The file is no MAS material: it needs a name and permeability, saturation or "
                       "volumetric losses."));
  return MasReader(root).Read();
}

// Builds the MAS object in SI, leaving out figures that are zero. lacks collects the figures MAS
// expects but the material has none of, and it reaches the caller only through a non-null missing.
QByteArray WriteMasMaterial(const TUserMaterial& m, QStringList* missing) {
  QStringList lacks;
  QJsonObject root;
  root.insert(QStringLiteral("name"), m.name);
  root.insert(QStringLiteral("type"), QStringLiteral("custom"));
  root.insert(QStringLiteral("material"), QStringLiteral("ferrite"));
  root.insert(QStringLiteral("manufacturerInfo"), QJsonObject{{QStringLiteral("name"), m.maker}});
  // Tc is written when non-zero, negative values included; density only when positive.
  if (m.Tc != 0) root.insert(QStringLiteral("curieTemperature"), m.Tc);
  if (m.Dichte > 0) root.insert(QStringLiteral("density"), m.Dichte);

  // Bs at the loop tip of the catalogue's grades, 1200 A/m.
  QJsonArray saturation, coercive;
  if (m.Bs25 > 0) saturation.append(BhPoint(m.Bs25, 1200, 25));
  if (m.Bs100 > 0) saturation.append(BhPoint(m.Bs100, 1200, 100));
  // Coercive points carry B = 0 and Hc as the field, which the reader takes back as |H|.
  if (m.Hc25 > 0) coercive.append(BhPoint(0, m.Hc25, 25));
  if (m.Hc100 > 0) coercive.append(BhPoint(0, m.Hc100, 100));
  if (!saturation.isEmpty()) root.insert(QStringLiteral("saturation"), saturation);
  else lacks << QStringLiteral("saturation (Bs)");
  if (!coercive.isEmpty()) root.insert(QStringLiteral("coerciveForce"), coercive);
  if (m.dcresist > 0)
    root.insert(QStringLiteral("resistivity"),
                QJsonArray{QJsonObject{{QStringLiteral("value"), m.dcresist}, {QStringLiteral("temperature"), 25}}});
  else
    lacks << QStringLiteral("resistivity (DC resistivity)");

  QJsonObject permeability;
  QJsonArray initial;
  // The scalar µi goes first and without a temperature, so the reader takes it back as the scalar,
  // before the µi(T) points with theirs.
  if (m.mui > 0) initial.append(QJsonObject{{QStringLiteral("value"), m.mui}});
  for (const TRealPoint& p : m.muiT)
    initial.append(QJsonObject{{QStringLiteral("value"), p.Y}, {QStringLiteral("temperature"), p.X}});
  if (!initial.isEmpty()) permeability.insert(QStringLiteral("initial"), initial);
  else lacks << QStringLiteral("permeability.initial (µi)");
  QJsonArray amplitude;
  // Both amplitude curves share one array, each point tagged with its curve's temperature, which
  // is how the reader splits them again.
  for (const auto& [curve, T] : {std::pair{&m.muaB25, 25.0}, std::pair{&m.muaB100, 100.0}})
    for (const TRealPoint& p : *curve)
      amplitude.append(QJsonObject{{QStringLiteral("value"), p.Y},
                                   {QStringLiteral("magneticFluxDensityPeak"), MTToT(p.X)},
                                   {QStringLiteral("temperature"), T}});
  if (!amplitude.isEmpty()) permeability.insert(QStringLiteral("amplitude"), amplitude);
  if (!m.complex.empty()) {
    QJsonArray real, imaginary;
    for (const TComplexPoint& p : m.complex) {
      // Each complex point is written twice, as a real and an imaginary entry at the same
      // frequency and 25 °C; the reader pairs them back by frequency.
      real.append(QJsonObject{{QStringLiteral("value"), p.mu1},
                              {QStringLiteral("frequency"), KHzToHz(p.f)},
                              {QStringLiteral("temperature"), 25}});
      imaginary.append(QJsonObject{{QStringLiteral("value"), p.mu2},
                                   {QStringLiteral("frequency"), KHzToHz(p.f)},
                                   {QStringLiteral("temperature"), 25}});
    }
    permeability.insert(QStringLiteral("complex"),
                        QJsonObject{{QStringLiteral("real"), real}, {QStringLiteral("imaginary"), imaginary}});
  }
  // The permeability object is inserted even when empty, as volumetricLosses is below.
  root.insert(QStringLiteral("permeability"), permeability);

  QJsonArray loops;
  for (const auto& [loop, T] : {std::pair{&m.loop25, 25.0}, std::pair{&m.loop100, 100.0}})
    for (const TRealPoint& p : *loop) loops.append(BhPoint(p.Y, p.X, T));
  // Loop points are written only when both loops together have at least 4 points. Fewer are left
  // out and not listed in missing.
  if (loops.size() >= 4) root.insert(QStringLiteral("bhCycle"), loops);

  QJsonArray methods;
  // A loss table is written only with at least 4 points; a shorter, non-empty one is listed in
  // missing instead.
  if (m.losses.size() >= 4) {
    QJsonArray points;
    for (const TLossPoint& p : m.losses) {
      const QJsonObject processed{{QStringLiteral("label"), QStringLiteral("sinusoidal")},
                                  {QStringLiteral("peak"), MTToT(p.B)},
                                  {QStringLiteral("offset"), 0}};
      points.append(QJsonObject{
          {QStringLiteral("magneticFluxDensity"),
           QJsonObject{{QStringLiteral("frequency"), KHzToHz(p.f)},
                       {QStringLiteral("magneticFluxDensity"), QJsonObject{{QStringLiteral("processed"), processed}}}}},
          {QStringLiteral("temperature"), p.T},
          {QStringLiteral("value"), KWToW(p.pv)},
          {QStringLiteral("origin"), QStringLiteral("user")}});
    }
    // When both a table and a Steinmetz law exist, the table comes first. The reader keeps the
    // first entry of a set, so it reads the table and reports the ranges.
    methods.append(points);
  } else if (!m.losses.empty()) {
    lacks << QStringLiteral("volumetricLosses: a loss table of MAS has 4 points at least");
  }
  if (!m.steinmetz.empty()) {
    QJsonArray ranges;
    for (const TSteinmetzRange& s : m.steinmetz) {
      // k goes back to W/m³ with Hz and T through the inverse exponent: α = 1.5 and β = 2.5
      // multiply it by 10^6. Range limits are written only when positive.
      QJsonObject r{{QStringLiteral("k"), s.k * std::pow(10.0, -3 * s.alpha + 3 * s.beta + 3)},
                    {QStringLiteral("alpha"), s.alpha},
                    {QStringLiteral("beta"), s.beta},
                    {QStringLiteral("ct0"), s.ct0},
                    {QStringLiteral("ct1"), s.ct1},
                    {QStringLiteral("ct2"), s.ct2}};
      if (s.fmin > 0) r.insert(QStringLiteral("minimumFrequency"), KHzToHz(s.fmin));
      if (s.fmax > 0) r.insert(QStringLiteral("maximumFrequency"), KHzToHz(s.fmax));
      ranges.append(r);
    }
    methods.append(QJsonObject{{QStringLiteral("method"), QStringLiteral("steinmetz")}, {QStringLiteral("ranges"), ranges}});
  }
  QJsonObject volumetric;
  if (!methods.isEmpty()) volumetric.insert(QStringLiteral("default"), methods);
  root.insert(QStringLiteral("volumetricLosses"), volumetric);

  QJsonObject rec;
  if (m.fmin > 0) rec.insert(QStringLiteral("minimumFrequency"), KHzToHz(m.fmin));
  if (m.fmax > 0) rec.insert(QStringLiteral("maximumFrequency"), KHzToHz(m.fmax));
  if (!rec.isEmpty()) root.insert(QStringLiteral("recommendations"), rec);

  // What MAS has no field for, in SI as MAS writes its figures.
  QJsonObject own;
  if (!m.note.isEmpty()) own.insert(QStringLiteral("note"), m.note);
  if (m.tandmuei != 0) own.insert(QStringLiteral("tanDeltaOverMui"), m.tandmuei * 1e-6);
  if (m.hb != 0) own.insert(QStringLiteral("hysteresisMaterialConstant"), m.hb * 1e-6 * 1000);  // per T
  if (m.af != 0) own.insert(QStringLiteral("temperatureFactor"), m.af * 1e-6);
  if (m.dT != 0) own.insert(QStringLiteral("permittedTemperatureRise"), m.dT);
  QJsonObject ref;
  if (m.Pv != 0) ref.insert(QStringLiteral("value"), KWToW(m.Pv));
  if (m.f != 0) ref.insert(QStringLiteral("frequency"), KHzToHz(m.f));
  if (m.B != 0) ref.insert(QStringLiteral("magneticFluxDensity"), MTToT(m.B));
  if (m.T != 0) ref.insert(QStringLiteral("temperature"), m.T);
  if (!ref.isEmpty()) own.insert(QStringLiteral("lossReference"), ref);
  QJsonArray hbT;
  for (const TRealPoint& p : m.hbT)
    hbT.append(QJsonObject{{QStringLiteral("temperature"), p.X}, {QStringLiteral("value"), p.Y * 1e-6 * 1000}});
  if (!hbT.isEmpty()) own.insert(QStringLiteral("hysteresisMaterialConstantOverTemperature"), hbT);
  QJsonObject table;
  if (m.steinmetzBmax != 0) table.insert(QStringLiteral("maximumMagneticFluxDensity"), MTToT(m.steinmetzBmax));
  if (m.steinmetzTmin != 0) table.insert(QStringLiteral("minimumTemperature"), m.steinmetzTmin);
  if (m.steinmetzTmax != 0) table.insert(QStringLiteral("maximumTemperature"), m.steinmetzTmax);
  if (!table.isEmpty()) own.insert(QStringLiteral("steinmetzTable"), table);
  if (!own.isEmpty()) root.insert(QStringLiteral("gaussbench"), own);

  if (missing) *missing = lacks;
  // Written as indented JSON.
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Checks existence, a regular file, a non-zero size and the size limit before opening. It reads at
// most one byte past kLargestImport, so a file that grew after the check still shows a size over
// the limit to a later check such as ReadMasMaterial's.
QByteArray ReadImportFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) RefuseMaterial(QStringLiteral("There is no file %1.").arg(path));
  if (!info.isFile()) RefuseMaterial(QStringLiteral("%1 is no file.").arg(path));
  if (info.size() == 0) RefuseMaterial(QStringLiteral("The file is empty."));
  if (info.size() > kLargestImport)
    RefuseMaterial(QStringLiteral("The file is larger than a material file can be (8 MB)."));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    RefuseMaterial(QStringLiteral("The file cannot be read: %1.").arg(file.errorString()));
  return file.read(kLargestImport + 1);
}

}  // namespace gb::calc
