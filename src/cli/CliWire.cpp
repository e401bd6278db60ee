#include "CliWire.h"

#include <QJsonArray>
#include <QJsonObject>

#include "CliSelection.h"
#include "calc/PageFilters.h"
#include "calc/WireCalc.h"
#include "data/TDm.h"
#include "magnetics/Numeric.h"

namespace gb::cli {

namespace {

constexpr int kWirePage = 6;

// A resistance the page shows as 0 when it has none for the shown wire.
QJsonValue Resistance(const std::optional<double>& v) { return v && *v > 0 ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

// The core variant as the wire page selects it (the page has no material).
gb::calc::TRow SelectCore(gb::data::TDm& dm, const QString& name, bool lowProfile, bool withHole) {
  gb::data::TStandingList& head = *dm.adsCoreHeadList();
  gb::data::TStandingList& variants = *dm.adsCoreList();
  if (!head.IsOpen() || !variants.IsOpen()) throw Refused(QStringLiteral("the catalogue's core lists are not open"));
  head.ApplyFilter(gb::calc::CoreTypeFilter(kWirePage));
  if (name.isEmpty()) throw Refused(QStringLiteral("no core given (--core NAME)"));
  if (!head.Locate(QStringLiteral("Kerntyp"), QVariant(name)))
    throw Refused(QStringLiteral("unknown core '%1' (the page lists: see 'cores --page %2')").arg(name).arg(kWirePage));
  const gb::data::TDataSet offered = dm.adsGetCoreData(name);
  bool hasLowProfile = false, hasHole = false;
  for (int r = 0; r < offered.RowCount(); ++r) {
    hasLowProfile = hasLowProfile || offered.Value(r, QStringLiteral("Lp")).toBool();
    hasHole = hasHole || offered.Value(r, QStringLiteral("Loch")).toBool();
  }
  if (lowProfile && !hasLowProfile) throw Refused(QStringLiteral("core '%1' has no low-profile variant").arg(name));
  if (withHole && !hasHole) throw Refused(QStringLiteral("core '%1' has no variant with a centre hole").arg(name));
  variants.ApplyFilter(gb::calc::CoreVariantFilter(name, lowProfile, withHole, kWirePage));
  if (variants.IsEmpty()) throw Refused(QStringLiteral("core '%1' has no such variant").arg(name));
  return gb::calc::TRow::FromList(variants);
}

}  // namespace

const char* const kWireHelp =
    "Usage: gaussbench-cli wire --core NAME [--low-profile] [--with-hole] --turns N\n"
    "                           [--layers M] [--f KHZ]\n\n"
    "Wire size, window fill factor, DC resistance and Rac/Rdc over frequency, as the\n"
    "\"Wire calculation\" page computes them: the thickest wire of the catalogue whose\n"
    "overall diameter is below the pitch M·hWickel/N.\n\n"
    "  --turns N    total number of turns, 1 to 100000\n"
    "  --layers M   number of winding layers, 1 to 1000 and at most N (default 1)\n"
    "  --f KHZ      frequency for the skin depth d_p and Rac [kHz], 0.001 to 100000 (default 10)\n\n"
    "Rac is Rac/Rdc at f times the exact Rdc; values that would round to 0 keep two\n"
    "significant digits.\n";

Output Wire(gb::data::TDm& dm, const QStringList& args) {
  Options o("wire", args, {"core", "turns", "layers", "f"}, {"low-profile", "with-hole"});
  o.SetRanges(gb::calc::kWireRanges);
  if (!o.Has("turns")) throw Refused(QStringLiteral("wire: give the number of turns (--turns N)"));
  gb::calc::TWireInputs in;
  in.neNTotal = o.Number("turns", 0);
  in.neLayer = o.Number("layers", 1);
  in.layerText = QString::fromStdString(gb::magnetics::FormatGeneral(in.neLayer));
  in.neWireFreq = o.Number("f", 10);
  in.interactive = true;
  o.RefuseInput(gb::calc::CheckWireInput(in));

  const bool lowProfile = o.Flag("low-profile");
  const bool withHole = o.Flag("with-hole");
  const gb::calc::TRow core = SelectCore(dm, o.Text("core"), lowProfile, withHole);
  in.SetSelection(core, gb::calc::TRow());
  const gb::calc::TWireResults r = gb::calc::CalculateWire(dm, in);

  QJsonArray warnings;
  for (const auto& w : r.warnings) warnings.append(w.text);
  if (!r.error.isEmpty()) warnings.append(r.error);
  QJsonValue curve(QJsonValue::Null);
  if (r.curve) {
    QJsonArray points;
    for (const auto& p : r.curve->points) points.append(QJsonArray{p.X, p.Y});
    curve = QJsonObject{{"title", r.curve->title}, {"x", "f [kHz]"}, {"y", "Rac/Rdc"}, {"points", points}};
  }
  // Results after a refusal are not part of this calculation.
  const bool failed = !r.error.isEmpty();
  const QJsonObject results{{"fw", JsonNumber(r.fw)},
                            {"wire", r.wire ? QJsonValue(*r.wire) : QJsonValue(QJsonValue::Null)},
                            {"d", r.wireLength > 0 ? QJsonValue(r.wireLength) : QJsonValue(QJsonValue::Null)},
                            {"rdc", failed ? QJsonValue(QJsonValue::Null) : Resistance(r.rdc)},
                            {"dp", JsonNumber(r.dp)},
                            {"rac", Resistance(r.rac)}};
  QJsonObject coreJson{{"Kerntyp", o.Text("core")}, {"lowProfile", lowProfile}, {"withHole", withHole}};
  for (const char* f : {"N", "An", "hWickel", "Ln"}) coreJson.insert(f, core.Number(f));
  const QJsonObject doc{{"command", "wire"},
                        {"core", coreJson},
                        {"inputs", QJsonObject{{"turns", in.neNTotal}, {"layers", in.neLayer}, {"f", in.neWireFreq}}},
                        {"results", results},
                        {"curve", curve},
                        {"warnings", warnings}};
  return {JsonText(doc), kExitOk};
}

}  // namespace gb::cli
