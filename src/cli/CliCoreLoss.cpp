#include "CliCoreLoss.h"

#include <QJsonArray>
#include <QJsonObject>

#include "CliSelection.h"
#include "calc/CoreLoss.h"
#include "calc/PageFilters.h"
#include "calc/TRow.h"
#include "data/TDm.h"
#include "magnetics/Numeric.h"

namespace gb::cli {

const char* const kCoreLossHelp =
    "Usage: gaussbench-cli coreloss --material NAME\n"
    "         [--converter sinusoidal|pushpull|cont-flyback|discont-flyback|zcs|zvs]\n"
    "         [--f KHZ] [--b MT] [--t C] [--duty D] [--extinction X] [--x f|b|t]\n\n"
    "Core loss density of a power grade under the flux waveform of a converter, as the\n"
    "\"Non-sinusoidal core loss density\" page computes it: the equivalent-frequency ratio r,\n"
    "the loss ratio r^(x-1), the converter's and the sinusoidal loss density, and the iGSE\n"
    "estimate from the grade's Steinmetz coefficients; with the core-loss curve over f, B\n"
    "or T and the loss ratio over the duty cycle.\n\n"
    "  --material NAME   a grade of the page's list (see 'materials --page 7')\n"
    "  --converter C     converter type (default sinusoidal); zcs/zvs: zero current/voltage\n"
    "                    resonant switch\n"
    "  --f KHZ           50, 100, 200, 300, 500 or 700 (default 50)\n"
    "  --b MT            peak flux density: 25, 50, 100, 141, 200 or 300 (default 25)\n"
    "  --t C             25, 40, 60, 80, 100 or 120 (default 25)\n"
    "  --duty D          duty cycle, 0.01 to 1 (default 0.5)\n"
    "  --extinction X    extinction cycle of the discontinuous flyback, 0.01 to 0.999 (default 0.897)\n"
    "  --x f|b|t         abscissa of the core-loss curve (default f)\n\n"
    "An input the page refuses (a duty cycle out of range, say) ends with exit code 2.\n";

namespace {

const QStringList kCoreLossConverterNames{"sinusoidal", "pushpull", "cont-flyback", "discont-flyback", "zcs", "zvs"};

// A value of one of the page's fixed lists, as the list writes it.
QString ListValue(const Options& o, const QString& name, const QStringList& items) {
  if (!o.Has(name)) return items.first();
  const double v = *o.Number(name);
  const QString text = QString::fromStdString(gb::magnetics::FormatGeneral(v));
  if (!items.contains(text))
    throw Refused(QStringLiteral("coreloss: --%1 must be one of %2").arg(name, items.join(QStringLiteral(", "))));
  return text;
}

QJsonValue CurveJson(const std::optional<gb::calc::TCurve>& curve, const QString& x, const QString& y) {
  if (!curve) return QJsonValue(QJsonValue::Null);
  QJsonArray points;
  for (const auto& p : curve->points) points.append(QJsonArray{p.X, p.Y});
  return QJsonObject{{"title", curve->title}, {"tag", curve->tag}, {"x", x}, {"y", y}, {"points", points}};
}

}  // namespace

Output CoreLoss(gb::data::TDm& dm, const QStringList& args) {
  Options o("coreloss", args, {"material", "converter", "f", "b", "t", "duty", "extinction", "x"}, {});
  o.SetRanges(gb::calc::kCoreLossRanges);
  gb::calc::TCoreLossInputs in;
  const QString converter = o.Has("converter") ? o.Text("converter") : kCoreLossConverterNames.first();
  in.converter = static_cast<int>(kCoreLossConverterNames.indexOf(converter));
  if (in.converter < 0)
    throw Refused(QStringLiteral("coreloss: --converter must be one of %1").arg(kCoreLossConverterNames.join(", ")));
  if (o.Has("extinction") && in.converter != gb::calc::kDiscontFlyback)
    throw Refused("coreloss: --extinction goes with --converter discont-flyback");
  in.f = ListValue(o, "f", gb::calc::SinFrequencies());
  in.B = ListValue(o, "b", gb::calc::SinFluxDensities());
  in.T = ListValue(o, "t", gb::calc::SinTemperatures());
  in.delta = o.Number("duty", 0.5);
  in.xe = o.Number("extinction", 0.897);
  const QString axis = o.Has("x") ? o.Text("x").toLower() : QStringLiteral("f");
  in.xAxis = static_cast<int>(QStringList{"f", "b", "t"}.indexOf(axis));
  if (in.xAxis < 0) throw Refused("coreloss: --x must be f, b or t");

  const QString name = o.Text("material");
  if (name.isEmpty()) throw Refused("coreloss: no material given (--material NAME)");
  gb::data::TStandingList& materials = *dm.adsMaterialList();
  if (!materials.IsOpen()) throw Refused("the catalogue's material list is not open");
  materials.ApplyFilter(gb::calc::MaterialFilter(7));
  if (!materials.Locate(QStringLiteral("Name"), QVariant(name)))
    throw Refused(QStringLiteral("unknown material '%1' (the page lists: see 'materials --page 7')").arg(name));
  const gb::calc::TRow material = gb::calc::TRow::FromList(materials);
  in.materialName = material.Text("Name");
  in.materialN = static_cast<int>(material.Number("N"));

  o.RefuseInput(gb::calc::CheckCoreLossInput(in));
  const gb::calc::TCoreLossResults r = gb::calc::CalculateCoreLossDensity(dm, in);

  QJsonObject inputs{{"converter", kCoreLossConverterNames[in.converter]},
                     {"converterName", gb::calc::ConverterItems()[in.converter]},
                     {"f", gb::magnetics::dVal(in.f.toStdString())},
                     {"b", gb::magnetics::dVal(in.B.toStdString())},
                     {"t", gb::magnetics::dVal(in.T.toStdString())},
                     {"duty", in.delta},
                     {"x", axis}};
  if (in.converter == gb::calc::kDiscontFlyback) inputs.insert("extinction", in.xe);
  QJsonArray warnings;
  for (const auto& w : r.warnings) warnings.append(w.text);
  const QJsonObject doc{
      {"command", "coreloss"},
      {"material", QJsonObject{{"Name", in.materialName}, {"N", in.materialN}}},
      {"inputs", inputs},
      {"results", QJsonObject{{"r", JsonNumber(r.r)},
                              {"ratio", JsonNumber(r.ratio)},
                              {"pvConverter", JsonNumber(r.pvConverter)},
                              {"pvSine", JsonNumber(r.pvSine)},
                              {"pvIgse", JsonNumber(r.pvIgse)}}},
      {"curves", QJsonObject{{"coreLoss", CurveJson(r.lossCurve, gb::calc::SinXAxisItems()[in.xAxis], "Pv [kW/m3]")},
                             {"dutyCycle", CurveJson(r.dutyCurve, "Duty cycle", "r^x-1")}}},
      {"warnings", warnings}};
  return {JsonText(doc), kExitOk};
}

}  // namespace gb::cli
