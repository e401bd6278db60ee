/*
 * Runs the muit command. It picks a current material, computes its initial permeability over
 * temperature, and prints it as CSV or JSON, with an optional reading at --at. As in mua, the
 * warnings come only from the reading.
 */
#include "CliMuiT.h"

#include "CliMaterialSupport.h"
#include "CliSelection.h"
#include "calc/MaterialCurves.h"
#include "data/TDm.h"

namespace gb::cli {

const char kMuiTHelp[] =
    "Usage: gaussbench-cli muit --material NAME [--at T] [--csv]\n\n"
    "Initial permeability over temperature of a current material, as the \"µi vs. T\" page\n"
    "draws it, and µi at a temperature (linear between the table's temperatures).\n\n"
    "  --material NAME   a current material\n"
    "  --at T            temperature [°C] for the reading\n"
    "  --csv             print the curve as CSV (T [°C], µi [-]) instead of JSON\n";

Output MuiTCommand(gb::data::TDm& dm, const QStringList& args) {
  const Options o("muit", args, {"material", "at"}, {"csv"});
  const PickedMaterial m = PickMaterial(dm.adsMaterial(), o.Text("material"), "current materials");
  const gb::calc::TCurve curve = gb::calc::MuiTCurve(dm, m.name, m.N);
  const QString x = QStringLiteral("T [°C]"), y = QStringLiteral("µi [-]");
  // With --csv, --at is not read.
  if (o.Flag("csv")) return {CurveCsv(curve, x, y), kExitOk};
  QJsonObject doc{{"command", "muit"},
                  {"material", QJsonObject{{"Name", m.name}, {"N", m.N}}},
                  {"curve", CurveJson(curve, x, y)}};
  gb::calc::TWarnings warnings;
  if (const auto at = o.Number("at")) {
    const gb::calc::TMuiTReading r = gb::calc::MuiTReading(dm, m.name, *at);
    // Any warning in the reading replaces µi with null, and --at gets no sign check here.
    doc.insert("reading", QJsonObject{{"T", *at}, {"mui", r.warnings.empty() ? QJsonValue(r.mui) : QJsonValue()}});
    warnings = r.warnings;
  }
  doc.insert("warnings", WarningsJson(warnings));
  return {JsonText(doc), kExitOk};
}

}  // namespace gb::cli
