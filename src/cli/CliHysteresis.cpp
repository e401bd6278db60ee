#include "CliHysteresis.h"

#include "CliMaterialSupport.h"
#include "CliSelection.h"
#include "calc/MaterialCurves.h"
#include "data/TDm.h"

namespace gb::cli {

const char kHysteresisHelp[] =
    "Usage: gaussbench-cli hysteresis --material NAME [--t100] [--csv]\n\n"
    "The static hysteresis loop B(H) of a current material, as the \"Hysteresis\" page draws it:\n"
    "the points in the table's order, round the loop.\n\n"
    "  --material NAME   a current material\n"
    "  --t100            the loop at 100 °C (default 25 °C)\n"
    "  --csv             print the points as CSV (H [A/m], B [mT]) instead of JSON\n";

Output HysteresisCommand(gb::data::TDm& dm, const QStringList& args) {
  const Options o("hysteresis", args, {"material"}, {"t100", "csv"});
  const PickedMaterial m = PickMaterial(dm.adsMaterial(), o.Text("material"), "current materials");
  const bool t100 = o.Flag("t100");
  const gb::calc::TCurve loop = gb::calc::HysteresisCurve(dm, m.name, m.N, t100);
  const QString x = QStringLiteral("H [A/m]"), y = QStringLiteral("B [mT]");
  if (o.Flag("csv")) return {CurveCsv(loop, x, y), kExitOk};
  return {JsonText(QJsonObject{{"command", "hysteresis"},
                               {"material", QJsonObject{{"Name", m.name}, {"N", m.N}}},
                               {"inputs", QJsonObject{{"temperature", t100 ? 100 : 25}}},
                               {"curve", CurveJson(loop, x, y)},
                               {"warnings", QJsonArray()}}),
          kExitOk};
}

}  // namespace gb::cli
