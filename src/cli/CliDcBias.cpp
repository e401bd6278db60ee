#include "CliDcBias.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>

#include "CliSelection.h"
#include "calc/DcBias.h"
#include "calc/SpiceModel.h"
#include "magnetics/Numeric.h"

namespace gb::cli {

namespace {

double Required(const Options& o, const QString& name) {
  const std::optional<double> v = o.Number(name);
  if (!v) throw Refused(QStringLiteral("dcbias: --%1 is required (see dcbias --help)").arg(name));
  return *v;
}

int Choice(const Options& o, const QString& name, const QStringList& words, int fallback) {
  if (!o.Has(name)) return fallback;
  const int i = static_cast<int>(words.indexOf(o.Text(name).toLower()));
  if (i < 0) throw Refused(QStringLiteral("dcbias: --%1 takes one of %2").arg(name, words.join(QStringLiteral(", "))));
  return i;
}

// The accepted ranges of the command's numbers: the page's and the export's.
const gb::calc::TInputRange* const kRanges[] = {
    &gb::calc::kBiasLRange,       &gb::calc::kBiasIdcRange,     &gb::calc::kBiasDropRange,
    &gb::calc::kBiasPlotAlRange,  &gb::calc::kBiasPlotNRange,   &gb::calc::kSpiceRacFRange,
    &gb::calc::kSpiceLayersRange, &gb::calc::kSpiceLossFRange,  &gb::calc::kSpiceLossBRange};

// Writes the model under a temporary name beside the file and renames it
// over the file when complete: an existing file is replaced whole or not at all.
void WriteModel(const QString& path, const QByteArray& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
    throw Refused(QStringLiteral("dcbias: --spice: cannot write %1: %2").arg(Excerpt(path), file.errorString()));
}

}  // namespace

const char* const kDcBiasHelp =
    "Usage: gaussbench-cli dcbias --core NAME --material NAME [--low-profile] [--with-hole]\n"
    "                             --l MH --idc A --drop PERCENT [--t100]\n"
    "                             [--plot-al NH --plot-n N] [--x hdc|idc]\n"
    "                             [--y murev|lrev|energy|rolloff] [--csv]\n"
    "                             [--spice FILE [--spice-rac-f KHZ [--spice-layers M]]\n"
    "                                           [--spice-loss-f KHZ --spice-loss-b MT]]\n\n"
    "Gapped inductor under DC bias, as the \"DC-BIAS\" page designs it: air gap s [mm], AL [nH],\n"
    "turns N, µe and the thickest wire whose N turns fit the winding window, then the curve\n"
    "of the plotted core (100 points at most, up to the end of the µa(B) table).\n\n"
    "  --l MH           wanted inductance [mH], 0.0001 to 10000\n"
    "  --idc A          DC current [A], 0.000001 to 10000\n"
    "  --drop PERCENT   allowed drop of the reversible permeability dµrev [%], 0.1 to 95\n"
    "  --t100           material data at 100 °C (default 25 °C)\n"
    "  --plot-al NH     plot this AL [nH] with --plot-n N turns instead of the design\n"
    "                   (the wire then fits --plot-n turns, as on the page)\n"
    "  --x hdc|idc      abscissa: Hdc [A/m] or Idc [A] (default idc)\n"
    "  --y murev|lrev|energy|rolloff\n"
    "                   ordinate: µrev, Lrev [mH] (default), Lrev·Idc²/2 [mJ], µrev/µe [%]\n"
    "  --csv            print the curve points as CSV instead of JSON (warnings on standard\n"
    "                   error; without a curve the first warning is a refusal, exit code 2)\n"
    "  --spice FILE     also write the design (not a --plot-al core) as a SPICE subcircuit that\n"
    "                   ngspice and LTspice run: L over the DC current from the curve, exact Rdc\n"
    "                   of the wire; the file is replaced only when complete (exit code 2 and no\n"
    "                   file when there is no design)\n"
    "  --spice-rac-f KHZ  series resistance rising to Rac at this frequency, 0.001 to 100000\n"
    "  --spice-layers M   winding layers for Rac, 1 to 1000 (default: as many as the turns need)\n"
    "  --spice-loss-f KHZ, --spice-loss-b MT\n"
    "                   core loss as a parallel resistance at this frequency and sinusoidal flux\n"
    "                   amplitude [mT], 0.1 to 1000, from the grade's loss table\n";

Output DcBias(gb::data::TDm& dm, const QStringList& args) {
  Options o("dcbias", args,
            {"core", "material", "l", "idc", "drop", "plot-al", "plot-n", "x", "y", "spice", "spice-rac-f",
             "spice-layers", "spice-loss-f", "spice-loss-b"},
            {"low-profile", "with-hole", "t100", "csv"});
  o.SetRanges(kRanges);
  if (o.Has("plot-al") != o.Has("plot-n")) throw Refused("dcbias: --plot-al and --plot-n go together");
  const bool spice = o.Has("spice");
  for (const char* name : {"spice-rac-f", "spice-layers", "spice-loss-f", "spice-loss-b"})
    if (o.Has(name) && !spice) throw Refused(QStringLiteral("dcbias: --%1 needs --spice FILE").arg(name));
  if (spice && o.Text("spice").isEmpty()) throw Refused("dcbias: --spice needs a file name");
  gb::calc::TSpiceOptions spiceOptions;
  spiceOptions.racF = o.Number("spice-rac-f", 0);
  spiceOptions.layers = o.Number("spice-layers", 0);
  spiceOptions.lossF = o.Number("spice-loss-f", 0);
  spiceOptions.lossB = o.Number("spice-loss-b", 0);
  o.RefuseInput(gb::calc::CheckSpiceOptions(spiceOptions));
  gb::calc::TDcBiasInputs in;
  in.L = Required(o, "l");
  in.Idc = Required(o, "idc");
  in.dmurev = Required(o, "drop");
  in.temperature = o.Flag("t100") ? 1 : 0;
  in.copyToPlot = !o.Has("plot-al");
  in.plotAl = o.Number("plot-al", 0);
  in.plotN = o.Number("plot-n", 0);
  in.xAxis = Choice(o, "x", {"hdc", "idc"}, 1);
  in.yAxis = Choice(o, "y", {"murev", "lrev", "energy", "rolloff"}, 1);
  o.RefuseInput(gb::calc::CheckDcBiasInput(in));

  const Selection sel = SelectOnPage(dm, 4, o.Text("core"), o.Flag("low-profile"), o.Flag("with-hole"),
                                     o.Text("material"));
  in.SetSelection(sel.core, sel.material);
  const gb::calc::TDcBiasResults r = gb::calc::CalculateDCBias(dm, in);
  const QString xTitle = gb::calc::DcBiasXTitle(in.xAxis);
  const QString yTitle = gb::calc::DcBiasYTitle(in.yAxis);

  QStringList warnings;
  for (const auto& w : r.warnings) warnings << w.text;

  // The model of the design, written before anything is printed: no file, no output.
  QJsonValue spiceJson(QJsonValue::Null);
  if (spice) {
    const gb::calc::TSpiceModel model =
        gb::calc::DcBiasSpiceModel(dm, in, sel.core, sel.kerntyp, spiceOptions, QStringLiteral(GB_VERSION),
                                   QDate::currentDate().toString(Qt::ISODate));
    if (model.text.isEmpty())
      throw Refused(QStringLiteral("dcbias: --spice: %1").arg(model.warnings.empty() ? QStringLiteral("no model")
                                                                                      : model.warnings.front().text));
    WriteModel(o.Text("spice"), model.text);
    for (const auto& w : model.warnings) warnings << w.text;
    QJsonObject s{{"file", o.Text("spice")},
                  {"name", model.name},
                  {"l0", model.l0},
                  {"rdc", model.rdc},
                  {"lastCurrent", model.lastCurrent},
                  {"rac", JsonNumber(model.rac)},
                  {"rp", JsonNumber(model.rp)},
                  {"notes", QJsonArray::fromStringList(model.notes)}};
    spiceJson = s;
  }
  if (o.Flag("csv")) {
    // CSV has no room for warnings: a withheld curve is a refusal, the
    // warnings beside a curve go to standard error.
    if (!r.curve && !warnings.isEmpty()) {
      QStringList given;
      for (const char* name : {"l", "idc", "drop", "plot-al", "plot-n"})
        if (o.Has(name)) given << QStringLiteral("--%1 %2").arg(name, Excerpt(o.Text(name)));
      throw Refused(QStringLiteral("dcbias: no curve for %1: %2").arg(given.join(QStringLiteral(", ")), warnings.front()));
    }
    QByteArray csv = (xTitle + QLatin1Char(',') + yTitle + QLatin1Char('\n')).toUtf8();
    if (r.curve)
      for (const auto& p : r.curve->points)
        csv += QByteArray::fromStdString(gb::magnetics::FormatGeneral(p.X) + "," + gb::magnetics::FormatGeneral(p.Y) +
                                         "\n");
    return {csv, 0, warnings};
  }

  QJsonObject results;
  const auto& d = r.design;
  results.insert("s", d ? QJsonValue(d->s) : QJsonValue(QJsonValue::Null));
  results.insert("al", d ? QJsonValue(d->al) : QJsonValue(QJsonValue::Null));
  results.insert("n", d ? QJsonValue(d->n) : QJsonValue(QJsonValue::Null));
  results.insert("mue", d ? QJsonValue(d->mue) : QJsonValue(QJsonValue::Null));
  results.insert("wire", d ? QJsonValue(d->wire) : QJsonValue(QJsonValue::Null));
  results.insert("plotAl", in.copyToPlot ? JsonNumber(r.plotAl) : QJsonValue(in.plotAl));
  results.insert("plotN", in.copyToPlot ? JsonNumber(r.plotN) : QJsonValue(in.plotN));
  results.insert("plotL", JsonNumber(r.plotL));

  QJsonValue curve(QJsonValue::Null);
  if (r.curve) {
    QJsonArray points;
    for (const auto& p : r.curve->points) points.append(QJsonArray{p.X, p.Y});
    curve = QJsonObject{{"title", r.curve->title},
                        {"tag", r.curve->tag},
                        {"chartTitle", gb::calc::DcBiasChartTitle(in.yAxis)},
                        {"x", xTitle},
                        {"y", yTitle},
                        {"points", points}};
  }
  QJsonObject inputs{{"l", in.L}, {"idc", in.Idc}, {"drop", in.dmurev}, {"temperature", in.temperature ? 100 : 25}};
  if (!in.copyToPlot) {
    inputs.insert("plotAl", in.plotAl);
    inputs.insert("plotN", in.plotN);
  }
  QJsonObject core{{"Kerntyp", sel.kerntyp}, {"lowProfile", sel.lowProfile}, {"withHole", sel.withHole}};
  for (const char* f : {"N", "Ae", "le", "An"}) core.insert(f, sel.core.Number(f));
  QJsonObject material{{"Name", sel.material.Text("Name")}};
  for (const char* f : {"N", "mui", "Bs25", "Bs100"}) material.insert(f, sel.material.Number(f));

  QJsonObject doc{{"command", "dcbias"}, {"core", core},   {"material", material}, {"inputs", inputs},
                  {"results", results},  {"curve", curve}, {"warnings", QJsonArray::fromStringList(warnings)}};
  if (spice) doc.insert("spice", spiceJson);
  return {JsonText(doc), 0};
}

}  // namespace gb::cli
