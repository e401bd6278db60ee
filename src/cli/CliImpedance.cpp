#include "CliImpedance.h"

#include <QJsonArray>
#include <QJsonObject>

#include "CliSelection.h"
#include "calc/Impedance.h"
#include "magnetics/AxisRange.h"
#include "magnetics/Numeric.h"

namespace gb::cli {

const char* const kImpedanceHelp =
    "Usage: gaussbench-cli impedance --core NAME --material NAME --turns N [--f KHZ] [--csv]\n\n"
    "Impedance |Z| over frequency of N turns on a toroid (R cores), as the \"Impedance Z\" page\n"
    "draws it from the material's complex permeability, and |Z| at one frequency.\n\n"
    "  --turns N   number of turns, 1 to 100000\n"
    "  --f KHZ     frequency [kHz] for \"z\" (interpolated between the table's rows;\n"
    "              absent, with the table's frequencies under \"warnings\", when the\n"
    "              table does not reach it)\n"
    "  --csv       print the curve points as CSV instead of JSON\n";

Output Impedance(gb::data::TDm& dm, const QStringList& args) {
  const Options o("impedance", args, {"core", "material", "turns", "f"}, {"low-profile", "with-hole", "csv"});
  const std::optional<double> turns = o.Number("turns");
  if (!turns) throw Refused("impedance: --turns is required (see impedance --help)");
  if (*turns < 1 || *turns > 100000 || *turns != static_cast<int>(*turns))
    throw Refused("impedance: --turns must be a whole number from 1 to 100000");
  const std::optional<double> f = o.Number("f");

  const Selection sel = SelectOnPage(dm, 8, o.Text("core"), o.Flag("low-profile"), o.Flag("with-hole"),
                                     o.Text("material"));
  gb::calc::TImpedanceInputs in;
  in.SetSelection(sel.core, sel.material);
  in.turns = static_cast<int>(*turns);
  in.turnsText = QString::number(in.turns);
  const gb::calc::TImpedanceResults drawn = gb::calc::CalculateImpedance(dm, in, true);
  std::optional<double> z;
  gb::calc::TWarnings readingWarnings;
  if (f && drawn.curve) {
    const gb::calc::TImpedanceResults reading = gb::calc::CalculateImpedance(dm, in, false, *f);
    z = reading.z;
    readingWarnings = reading.warnings;  // why there is no "z"
  }

  if (o.Flag("csv")) {
    // CSV has no room for warnings: without a curve the first is a refusal,
    // beside a curve they go to standard error.
    QStringList warnings;
    for (const auto& w : drawn.warnings) warnings << w.text;
    for (const auto& w : readingWarnings) warnings << w.text;
    if (!drawn.curve && !warnings.isEmpty()) throw Refused(QStringLiteral("impedance: ") + warnings.front());
    QByteArray csv = QStringLiteral("f [kHz],Z [Ω]\n").toUtf8();
    if (drawn.curve)
      for (const auto& p : drawn.curve->points)
        csv += QByteArray::fromStdString(gb::magnetics::FormatGeneral(p.X) + "," + gb::magnetics::FormatGeneral(p.Y) +
                                         "\n");
    return {csv, 0, warnings};
  }

  QJsonObject results;
  if (z) results.insert("z", gb::magnetics::RoundHalfEven(*z, 2));
  if (drawn.curve) results.insert("axisMaximum", gb::magnetics::CalculateMaximum(drawn.largest));
  QJsonValue curve(QJsonValue::Null);
  if (drawn.curve) {
    QJsonArray points;
    for (const auto& p : drawn.curve->points) points.append(QJsonArray{p.X, p.Y});
    curve = QJsonObject{{"title", drawn.curve->title}, {"tag", drawn.curve->tag}, {"x", "f [kHz]"},
                        {"y", "Z [Ω]"},                {"points", points}};
  }
  QJsonArray warnings;
  for (const auto& w : drawn.warnings) warnings.append(w.text);
  for (const auto& w : readingWarnings) warnings.append(w.text);
  QJsonObject inputs{{"turns", in.turns}};
  if (f) inputs.insert("f", *f);
  QJsonObject core{{"Kerntyp", sel.kerntyp}, {"Ae", in.Ae}, {"le", in.le}};
  QJsonObject material{{"Name", in.materialName}, {"N", in.materialN}};
  const QJsonObject doc{{"command", "impedance"}, {"core", core},   {"material", material}, {"inputs", inputs},
                        {"results", results},     {"curve", curve}, {"warnings", warnings}};
  return {JsonText(doc), 0};
}

}  // namespace gb::cli
