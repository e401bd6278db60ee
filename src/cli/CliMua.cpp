/*
 * Runs the mua command. It parses the options, picks the material from the amplitude-permeability
 * list, computes the curve over B or H at 25 or 100 °C, and prints it as CSV or as a JSON
 * document. With --at it adds a reading at that abscissa. The document's warnings come only from
 * that reading, so without --at the list is empty.
 */
#include "CliMua.h"

#include "CliMaterialSupport.h"
#include "CliSelection.h"
#include "calc/MaterialCurves.h"
#include "data/TDm.h"

namespace gb::cli {

const char kMuaHelp[] =
    "Usage: gaussbench-cli mua --material NAME [--t100] [--x b|h] [--at V] [--csv]\n\n"
    "Amplitude permeability over flux density or field strength, as the \"µa vs. B\" page\n"
    "draws it, and the reader: µa at a B (or H) and the other quantity by B = µ0·µa·H.\n\n"
    "  --material NAME   a material with amplitude-permeability data\n"
    "  --t100            the curve at 100 °C (default 25 °C)\n"
    "  --x b|h           abscissa: B [mT] (default) or H [A/m]\n"
    "  --at V            B [mT] (or H [A/m] with --x h) for the reading\n"
    "  --csv             print the curve as CSV instead of JSON\n";

Output MuaCommand(gb::data::TDm& dm, const QStringList& args) {
  const Options o("mua", args, {"material", "x", "at"}, {"t100", "csv"});
  // --x is case-insensitive, and an absent or empty value means B, so only a non-empty value other
  // than b or h is refused.
  const QString xOption = o.Text("x").toLower();
  if (!xOption.isEmpty() && xOption != "b" && xOption != "h") throw Refused("mua: --x must be b or h");
  const bool overH = xOption == "h";
  const bool t100 = o.Flag("t100");
  const PickedMaterial m =
      PickMaterial(dm.adsUaMat(), o.Text("material"), "materials with amplitude-permeability data");
  const gb::calc::TCurve curve = gb::calc::MuaCurve(dm, m.name, m.N, t100, overH);
  const QString x = overH ? QStringLiteral("H [A/m]") : QStringLiteral("B [mT]");
  const QString y = QStringLiteral("µa [-]");
  // CSV carries only the curve, so --at is never read on this path and a negative --at goes
  // unrefused.
  if (o.Flag("csv")) return {CurveCsv(curve, x, y), kExitOk};
  QJsonObject doc{{"command", "mua"},
                  {"material", QJsonObject{{"Name", m.name}, {"N", m.N}}},
                  {"inputs", QJsonObject{{"temperature", t100 ? 100 : 25}, {"x", overH ? "H" : "B"}}},
                  {"curve", CurveJson(curve, x, y)}};
  gb::calc::TWarnings warnings;
  if (const auto at = o.Number("at")) {
    if (*at < 0) throw Refused("mua: --at must not be negative");
    const gb::calc::TMuaReading r = gb::calc::MuaReading(dm, m.name, t100, overH, *at);
    const QJsonValue other = r.other ? QJsonValue(*r.other) : QJsonValue();
    // A µa of zero or below is written as null, and so is the other quantity when the reading
    // yields none. The keys swap with --x: for example, --x h gives an H key for the input and a B
    // key for the other quantity.
    QJsonObject reading{{overH ? "H" : "B", *at}, {"mua", r.mua > 0 ? QJsonValue(r.mua) : QJsonValue()}};
    reading.insert(overH ? "B" : "H", other);
    doc.insert("reading", reading);
    warnings = r.warnings;
  }
  doc.insert("warnings", WarningsJson(warnings));
  return {JsonText(doc), kExitOk};
}

}  // namespace gb::cli
