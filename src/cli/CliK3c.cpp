#include "CliK3c.h"

#include <QJsonArray>
#include <QJsonObject>

#include "CliSelection.h"
#include "calc/HarmDist.h"
#include "data/TDm.h"
#include "magnetics/Numeric.h"

namespace gb::cli {

const char* const kK3cHelp =
    "Usage: gaussbench-cli k3c --core NAME --material NAME [--low-profile] [--with-hole]\n"
    "         (--ratio N1:N2 --l1 MH --r1 OHM --r2 OHM --fcu X | --n1 N --n2 N --al NH --d1 MM --d2 MM)\n"
    "         [--f KHZ] [--rs OHM] [--u V] [--rl OHM] [--t C]\n\n"
    "Third-harmonic distortion k3c [dB] that the core's hysteresis adds to a transformer, as the\n"
    "\"Harm. distortion\" page computes it, and both descriptions of the transformer.\n\n"
    "Transformer, either (defaults: 1:1, 1 mH, 1 ohm, 1 ohm, 0.5)\n"
    "  --ratio N1:N2   turn ratio            --l1 MH    primary inductance at 25 °C [mH]\n"
    "  --r1 OHM        primary resistance    --r2 OHM   secondary resistance [ohm]\n"
    "  --fcu X         copper fill factor of the winding window\n"
    "or (all five needed)\n"
    "  --n1 N, --n2 N  turns                 --al NH    AL at 25 °C [nH]\n"
    "  --d1 MM, --d2 MM  bare wire diameters [mm]\n"
    "Circuit (defaults 1 kHz, 1 ohm, 1 V, 1 ohm, 25 °C)\n"
    "  --f KHZ  frequency   --rs OHM  source resistance   --u V  voltage [V rms]\n"
    "  --rl OHM  load resistance   --t C  core temperature [°C]\n\n"
    "k3c is null when it cannot be computed (see \"warnings\"), also when the other\n"
    "description could not be derived from the one given.\n";

namespace {

void Ratio(const Options& o, double& n1, double& n2) {
  if (!o.Has(QStringLiteral("ratio"))) return;
  const QString text = o.Text(QStringLiteral("ratio"));
  const QStringList parts = text.split(QLatin1Char(':'));
  bool ok = parts.size() == 2 && gb::magnetics::TryParseNumber(parts[0].trimmed().toStdString(), n1) &&
            gb::magnetics::TryParseNumber(parts[1].trimmed().toStdString(), n2);
  if (!ok) throw Refused(QStringLiteral("k3c: --ratio must read N1:N2, e.g. 3:1 (got '%1')").arg(text));
}

}  // namespace

Output K3c(gb::data::TDm& dm, const QStringList& args) {
  const QStringList group1{"ratio", "l1", "r1", "r2", "fcu"};
  const QStringList group2{"n1", "n2", "al", "d1", "d2"};
  Options o("k3c", args, QStringList{"core", "material", "f", "rs", "u", "rl", "t"} + group1 + group2,
            {"low-profile", "with-hole"});
  o.SetRanges(gb::calc::kHarmDistRanges);
  bool has1 = false, has2 = false;
  for (const QString& name : group1) has1 = has1 || o.Has(name);
  for (const QString& name : group2) has2 = has2 || o.Has(name);
  if (has1 && has2) throw Refused("k3c: describe the transformer either by --ratio/--l1/--r1/--r2/--fcu or by --n1/--n2/--al/--d1/--d2");
  if (has2)
    for (const QString& name : group2)
      if (!o.Has(name)) throw Refused(QStringLiteral("k3c: --%1 is needed with --n1, --n2, --al, --d1, --d2").arg(name));

  gb::calc::THarmDistInputs in;
  in.input1 = !has2;
  in.f = o.Number("f", 1);
  in.Rs = o.Number("rs", 1);
  in.U = o.Number("u", 1);
  in.Rl = o.Number("rl", 1);
  in.T = QString::fromStdString(gb::magnetics::FormatGeneral(o.Number("t", 25)));
  Ratio(o, in.g1.N1, in.g1.N2);
  in.g1.L1 = o.Number("l1", 1);
  in.g1.R1 = o.Number("r1", 1);
  in.g1.R2 = o.Number("r2", 1);
  in.g1.fCu = o.Number("fcu", 0.5);
  if (has2) {
    in.g2.N1 = o.Number("n1", 1);
    in.g2.N2 = o.Number("n2", 1);
    in.g2.Al = o.Number("al", 1);
    in.g2.d1 = QString::fromStdString(gb::magnetics::FormatGeneral(o.Number("d1", 0)));
    in.g2.d2 = QString::fromStdString(gb::magnetics::FormatGeneral(o.Number("d2", 0)));
  }
  o.RefuseInput(gb::calc::CheckHarmDistInput(in));

  const Selection sel = SelectOnPage(dm, 5, o.Text("core"), o.Flag("low-profile"), o.Flag("with-hole"), o.Text("material"));
  in.SetSelection(sel.core, sel.material);
  const gb::calc::THarmDistResults r = gb::calc::CalculateHarmonicDistortion(dm, in);

  // Both descriptions: the one given, and the one derived from it (null when
  // it could not be derived; k3c then stays null too).
  const bool derived = in.input1 ? r.group2.has_value() : r.group1.has_value();
  std::optional<gb::calc::THarmGroup1> g1 = in.input1 ? std::optional(in.g1) : r.group1;
  std::optional<gb::calc::THarmGroup2> g2 = in.input1 ? r.group2 : std::optional(in.g2);
  QJsonObject results{{"k3c", derived ? JsonNumber(r.k3c) : QJsonValue(QJsonValue::Null)}};
  auto put = [&results](const char* name, const std::optional<double>& v) { results.insert(name, JsonNumber(v)); };
  put("n1", g2 ? std::optional(g2->N1) : std::nullopt);
  put("n2", g2 ? std::optional(g2->N2) : std::nullopt);
  put("al", g2 ? std::optional(g2->Al) : std::nullopt);
  put("d1", g2 ? std::optional(gb::calc::WireDiameter(g2->d1)) : std::nullopt);
  put("d2", g2 ? std::optional(gb::calc::WireDiameter(g2->d2)) : std::nullopt);
  results.insert("d1Wire", g2 ? QJsonValue(g2->d1) : QJsonValue(QJsonValue::Null));
  results.insert("d2Wire", g2 ? QJsonValue(g2->d2) : QJsonValue(QJsonValue::Null));
  results.insert("ratio", g1 ? QJsonValue(QJsonArray{g1->N1, g1->N2}) : QJsonValue(QJsonValue::Null));
  put("l1", g1 ? std::optional(g1->L1) : std::nullopt);
  put("r1", g1 ? std::optional(g1->R1) : std::nullopt);
  put("r2", g1 ? std::optional(g1->R2) : std::nullopt);
  put("fcu", g1 ? std::optional(g1->fCu) : std::nullopt);

  QJsonArray warnings;
  for (const auto& w : r.warnings) warnings.append(w.text);
  if (!r.k3c && warnings.isEmpty()) warnings.append(QStringLiteral("k3c not computed for these inputs"));
  QJsonObject core{{"Kerntyp", sel.kerntyp}, {"lowProfile", sel.lowProfile}, {"withHole", sel.withHole}};
  for (const char* f : {"N", "Ae", "le", "An", "Ln", "CDF"}) core.insert(f, sel.core.Number(f));
  const QJsonObject doc{
      {"command", "k3c"},
      {"core", core},
      {"material", QJsonObject{{"Name", sel.material.Text("Name")}, {"N", sel.material.Number("N")}}},
      {"inputs", QJsonObject{{"given", in.input1 ? "ratio, l1, r1, r2, fcu" : "n1, n2, al, d1, d2"},
                             {"f", in.f}, {"rs", in.Rs}, {"u", in.U}, {"rl", in.Rl},
                             {"t", gb::magnetics::dVal(in.T.toStdString())}}},
      {"results", results},
      {"warnings", warnings}};
  return {JsonText(doc), kExitOk};
}

}  // namespace gb::cli
