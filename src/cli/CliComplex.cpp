#include "CliComplex.h"

#include "CliMaterialSupport.h"
#include "CliSelection.h"
#include "calc/ComplexPermeability.h"
#include "data/TDm.h"
#include "magnetics/Numeric.h"

namespace gb::cli {

const char kComplexHelp[] =
    "Usage: gaussbench-cli complex --material NAME --param P [--at-f F] [--csv]\n\n"
    "A quantity of the complex permeability over frequency, as the \"µ' - µ'' vs. f\" page\n"
    "draws it (points with a positive value), and its value at a frequency (linear between\n"
    "the table's frequencies, each row's value computed at its own frequency).\n\n"
    "  --material NAME   a current material\n"
    "  --param P         mus1 (µs'), mus2 (µs''), tand (tan δ/µi·10^6), mup1 (µp'), mup2 (µp''),\n"
    "                    zn (Z_N [Ω/mm]) or gp (gp [ps])\n"
    "  --at-f F          frequency [kHz] for the reading\n"
    "  --csv             print the curve as CSV instead of JSON\n";

Output ComplexCommand(gb::data::TDm& dm, const QStringList& args) {
  const Options o("complex", args, {"material", "param", "at-f"}, {"csv"});
  static const QStringList kParams{"mus1", "mus2", "tand", "mup1", "mup2", "zn", "gp"};
  const int index = static_cast<int>(kParams.indexOf(o.Text("param").toLower()));
  if (index < 0) throw Refused("complex: --param must be one of " + kParams.join(", "));
  const PickedMaterial m = PickMaterial(dm.adsMaterial(), o.Text("material"), "current materials");
  const double mui = gb::magnetics::dVal(dm.GetMaterialData(m.name, "mui").toStdString());
  const QString x = QStringLiteral("f [kHz]"), y = gb::calc::ComplexParamCaption(index);
  QJsonObject doc{{"command", "complex"},
                  {"material", QJsonObject{{"Name", m.name}, {"N", m.N}, {"mui", mui}}},
                  {"inputs", QJsonObject{{"param", kParams[index]}}}};
  if (!(mui > 0)) {
    // Without µi the loss factor cannot be formed; the page draws nothing either.
    doc.insert("curve", QJsonValue());
    doc.insert("warnings", QJsonArray{"The material has no initial permeability µi."});
    return {JsonText(doc), kExitOk};
  }
  const std::vector<gb::calc::TComplexRow> rows = gb::calc::ComplexRows(dm, m.name);
  const gb::calc::TComplexCurve c = gb::calc::ComplexCurve(rows, m.name, m.N, index, mui);
  if (o.Flag("csv")) return {CurveCsv(c.curve, x, y), kExitOk};
  doc.insert("curve", CurveJson(c.curve, x, y));
  QJsonArray warnings;
  if (const auto f = o.Number("at-f")) {
    const auto v = gb::calc::ComplexReading(rows, index, mui, *f);
    doc.insert("reading", QJsonObject{{"f", *f}, {"value", v ? QJsonValue(gb::magnetics::RoundHalfEven(*v, 2)) : QJsonValue()}});
    if (!v) {
      const auto refused = gb::calc::ComplexReadingRefusal(rows, *f, m.name);
      warnings.append(refused ? refused->text : QStringLiteral("The frequency lies outside the table."));
    }
  }
  doc.insert("warnings", warnings);
  return {JsonText(doc), kExitOk};
}

}  // namespace gb::cli
