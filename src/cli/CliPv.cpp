/*
 * Runs the pv command. It maps --x and --y onto the page's abscissa and quantity, picks a material
 * with power-loss data, checks the two list picks in the order the page offers them, and prints
 * the loss curve as CSV or JSON. Except for the performance factor, the JSON adds the Steinmetz
 * coefficients at the curve's fixed quantities. Any --at-* option adds a reading whose missing
 * coordinates come from the picks. Warnings from the curve, the coefficients and the reading are
 * gathered into one list.
 */
#include "CliPv.h"

#include "CliMaterialSupport.h"
#include "CliSelection.h"
#include "calc/PowerLoss.h"
#include "data/DataErrors.h"
#include "data/TDm.h"

namespace gb::cli {

using namespace gb::calc;

const char kPvHelp[] =
    "Usage: gaussbench-cli pv --material NAME --x t|f|b --y volume|mass|perf --list1 TEXT --list2 TEXT\n"
    "                         [--at-f KHZ --at-b MT --at-t C] [--csv]\n\n"
    "Power loss of a material over T, f or B, as the \"Pv vs. f,B,T\" page draws it for the\n"
    "picks in its two lists, the Steinmetz coefficients at the same fixed quantities, and\n"
    "the reader's value at a point (the table's value on a grid point, else the estimate\n"
    "between the four grid points around it, log Pv bilinear over log f and log B).\n\n"
    "  --material NAME   a current material with power-loss data\n"
    "  --x t|f|b         abscissa (default t); the performance factor is always over f\n"
    "  --y volume|mass|perf  Pl/V [kW/m3] (default), Pl/m [mW/g] or performance factor f*B [kHz*mT]\n"
    "  --list1 TEXT      the pick in the first list: f [kHz] (x t or b), B [mT] (x f),\n"
    "                    loss density Pl [kW/m3] (perf)\n"
    "  --list2 TEXT      the pick in the second list: B [mT] (x t), T [°C] (x f or b, perf)\n"
    "  --at-f, --at-b, --at-t  the reader's f [kHz], B [mT] (Pl [kW/m3] with perf) and T [°C];\n"
    "                    the ones the picks fix default to them\n"
    "  --csv             print the curve as CSV instead of JSON\n";

namespace {

void CheckPick(const QStringList& allowed, const QString& value, const char* option) {
  if (!allowed.contains(value))
    throw Refused(QStringLiteral("pv: --%1 must be one of: %2").arg(QLatin1String(option), allowed.join(' ')));
}

}  // namespace

Output PvCommand(gb::data::TDm& dm, const QStringList& args) {
  const Options o("pv", args, {"material", "x", "y", "list1", "list2", "at-f", "at-b", "at-t"}, {"csv"});
  const QString xs = o.Text("x").isEmpty() ? QStringLiteral("t") : o.Text("x").toLower();
  const QString ys = o.Text("y").isEmpty() ? QStringLiteral("volume") : o.Text("y").toLower();
  // The kPv constants are used as nonzero, so 0 marks an unknown word and the two tests below
  // refuse it.
  const int x = xs == "t" ? kPvT : xs == "f" ? kPvF : xs == "b" ? kPvB : 0;
  const int y = ys == "volume" ? kPvVolume : ys == "mass" ? kPvMass : ys == "perf" ? kPvPerformance : 0;
  if (!x) throw Refused("pv: --x must be t, f or b");
  if (!y) throw Refused("pv: --y must be volume, mass or perf");
  // A performance factor with no --x keeps the default t in xs but is still drawn over f; only an
  // explicit --x other than f is refused.
  if (y == kPvPerformance && x != kPvF && o.Has("x")) throw Refused("pv: the performance factor is drawn over f (--x f)");
  const int abscissa = y == kPvPerformance ? kPvF : x;
  const PickedMaterial m = PickMaterial(dm.adsPvMat(), o.Text("material"), "materials with power-loss data");

  const QString e1 = o.Text("list1"), e2 = o.Text("list2");
  // The second list depends on the material and the first pick, so list1 must be valid before
  // list2 can be checked. A first pick with no second values is refused on its own.
  CheckPick(PvFirstList(abscissa, y), e1, "list1");
  const QStringList second = PvSecondList(dm, m.name, abscissa, y, e1);
  if (second.isEmpty()) throw Refused(QStringLiteral("pv: %1 has no values for --list1 %2").arg(m.name, e1));
  CheckPick(second, e2, "list2");

  const TPvCurveResult r = PvCurve(dm, m.name, m.N, abscissa, y, e1, e2);
  const TPvCaptions captions = PvCaptions(abscissa, y);
  // CSV carries only the curve: the Steinmetz table, the reading and the warnings are left out,
  // and the --at-* options are not read.
  if (o.Flag("csv")) return {CurveCsv(r.curve, captions.bottomTitle, captions.leftTitle), kExitOk};

  TWarnings warnings = r.warnings;
  QJsonValue steinmetz;
  if (y != kPvPerformance) {
    QJsonObject table;
    // A data error while building the table becomes a warning and leaves steinmetz null, instead
    // of failing the whole command.
    try {
      const TSteinmetzTable t = SteinmetzCoefficients(dm, m.name, abscissa, r.fixed.F, r.fixed.B, r.fixed.T);
      QJsonArray rows;
      for (const auto& row : t.rows) rows.append(QJsonArray{row[0], row[1], row[2], row[3]});
      table = QJsonObject{{"columns", QJsonArray::fromStringList(SteinmetzHeaders(t.parameterHeader))}, {"rows", rows}};
    } catch (const gb::data::DataError& e) {
      warnings.push_back({kSteinmetzCaption + QStringLiteral(" - ") + e.message(), {}});
    }
    if (!table.isEmpty()) steinmetz = table;
  }

  QJsonObject doc{{"command", "pv"},
                  {"material", QJsonObject{{"Name", m.name}, {"N", m.N}}},
                  {"inputs", QJsonObject{{"x", xs}, {"y", ys}, {"list1", e1}, {"list2", e2}}},
                  {"chartTitle", captions.chartTitle},
                  {"curve", CurveJson(r.curve, captions.bottomTitle, captions.leftTitle)},
                  {"steinmetz", steinmetz}};
  if (o.Has("at-f") || o.Has("at-b") || o.Has("at-t")) {
    // Each coordinate comes from its option if given, else from the value the picks fix, else the
    // reading is refused. For example, with --x f the picks fix B and T, so --at-f alone is
    // enough.
    const auto pick = [&](const char* option, const std::optional<double>& fixed, const char* name) {
      if (const auto v = o.Number(option)) return *v;
      if (fixed) return *fixed;
      throw Refused(QStringLiteral("pv: the reading needs --%1 (%2)").arg(QLatin1String(option), QLatin1String(name)));
    };
    const double f = pick("at-f", r.fixed.readerF, "f [kHz]");
    // With perf the B slot carries the loss density Pl, so the JSON key and the refusal name Pl
    // instead of B.
    const double b = pick("at-b", r.fixed.readerB, y == kPvPerformance ? "Pl [kW/m3]" : "B [mT]");
    const double t = pick("at-t", r.fixed.readerT, "T [°C]");
    const TPvReading reading = PvReading(dm, m.name, y, f, b, t);
    doc.insert("reading", QJsonObject{{"f", f},
                                      {y == kPvPerformance ? "Pl" : "B", b},
                                      {"T", t},
                                      {"value", reading.warnings.empty() ? QJsonValue(reading.value) : QJsonValue()},
                                      {"unit", captions.leftTitle}});
    warnings.insert(warnings.end(), reading.warnings.begin(), reading.warnings.end());
  }
  doc.insert("warnings", WarningsJson(warnings));
  return {JsonText(doc), kExitOk};
}

}  // namespace gb::cli
