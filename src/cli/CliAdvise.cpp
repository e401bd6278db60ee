#include "CliAdvise.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>

#include "CliSelection.h"
#include "calc/Adviser.h"
#include "calc/SpiceModel.h"
#include "data/DataErrors.h"
#include "magnetics/Numeric.h"

namespace gb::cli {

namespace {

using gb::calc::TAdviserMode;
using gb::magnetics::RoundHalfEven;

// Shown figures: rounded as the adviser's table shows them.
QJsonValue Rounded(double v, int decimals) { return RoundHalfEven(v, decimals); }
QJsonValue Rounded(const std::optional<double>& v, int decimals) {
  return v ? QJsonValue(RoundHalfEven(*v, decimals)) : QJsonValue(QJsonValue::Null);
}

QStringList List(const Options& o, const QString& name) {
  QStringList items;
  for (const QString& item : o.Text(name).split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!item.trimmed().isEmpty()) items << item.trimmed();
  if (o.Has(name) && items.isEmpty()) throw Refused(QStringLiteral("advise: --%1 needs a list such as %2")
                                                        .arg(name, name == "families" ? "E,ETD" : "KX3,KX4"));
  return items;
}

double RequiredFor(const Options& o, const QString& mode, const QString& name) {
  const std::optional<double> v = o.Number(name);
  if (!v) throw Refused(QStringLiteral("advise %1: --%2 is required (see advise --help)").arg(mode, name));
  return *v;
}

QString Csv(QString text) {
  if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')))
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
  return text;
}

QString CsvCell(const QJsonValue& v) {
  if (v.isNull()) return QString();
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.isDouble()) return QString::fromStdString(gb::magnetics::FormatGeneral(v.toDouble()));
  return Csv(v.toString());
}

// The table columns: JSON key and CSV header.
struct Column {
  const char* key;
  const char* header;
};
const Column kInductorColumns[] = {
    {"rank", "rank"},       {"core", "core"},         {"grade", "grade"},       {"s", "s [mm]"},
    {"n", "N"},             {"al", "AL [nH]"},        {"mue", "µe"},            {"wire", "wire d [mm]"},
    {"layers", "layers"},   {"fcu", "fCu"},           {"rdc", "Rdc [Ω]"},       {"racRdc", "Rac/Rdc"},
    {"rac", "Rac [Ω]"},     {"bdc", "Bdc [mT]"},      {"bac", "Bac [mT]"},      {"bpk", "Bpk [mT]"},
    {"bs", "Bs100 [mT]"},   {"pvSine", "Pv sine [kW/m3]"}, {"pv", "Pv [kW/m3]"},     {"pcore", "Pcore [W]"},   {"pcoreIgse", "Pcore iGSE [W]"},
    {"pcu", "Pcu [W]"},     {"ptotal", "Ptotal [W]"}, {"dt", "ΔT [K]"},         {"ve", "Ve [mm3]"},
    {"pareto", "pareto"}};
const Column kTransformerColumns[] = {{"rank", "rank"},         {"core", "core"},       {"grade", "grade"},
                                      {"ptrans", "Ptrans [W]"}, {"margin", "margin"},   {"dB", "dB [mT]"},
                                      {"J", "J [A/mm2]"},       {"rth", "Rth [K/W]"},   {"ve", "Ve [mm3]"},
                                      {"pareto", "pareto"}};

QJsonObject InductorRow(int rank, const gb::calc::TInductorDesign& d) {
  return QJsonObject{{"rank", rank},
                     {"core", d.kerntyp},
                     {"grade", d.gradeName},
                     {"s", d.s},
                     {"n", d.n},
                     {"al", d.al},
                     {"mue", d.mue},
                     {"wire", d.wire},
                     {"awg", d.awg},
                     {"d", d.d},
                     {"layers", d.layers},
                     {"fcu", Rounded(d.fCu, 3)},
                     {"rdc", Rounded(d.rdc, 4)},
                     {"racRdc", Rounded(d.racRdc, 2)},
                     {"rac", Rounded(d.rac, 4)},
                     {"bdc", Rounded(d.bdc, 1)},
                     {"bac", Rounded(d.bac, 1)},
                     {"bpk", Rounded(d.bpk, 1)},
                     {"bs", d.bs},
                     {"pvSine", Rounded(d.pvSine, 2)},
                     {"pv", Rounded(d.pv, 1)},
                     {"pcore", Rounded(d.pCore, 3)},
                     {"pcoreIgse", Rounded(d.pCoreIgse, 3)},
                     {"pcu", Rounded(d.pCu, 3)},
                     {"ptotal", Rounded(d.pTotal, 3)},
                     {"dt", Rounded(d.dT, 1)},
                     {"ve", d.ve},
                     {"pareto", d.pareto}};
}

QJsonObject TransformerRow(int rank, const gb::calc::TTransformerDesign& d) {
  return QJsonObject{{"rank", rank},           {"core", d.kerntyp},  {"grade", d.gradeName},
                     {"ptrans", d.ptrans},     {"margin", Rounded(d.margin, 2)},
                     {"dB", d.dB},             {"J", d.J},           {"rth", d.rth},
                     {"ve", d.ve},             {"pareto", d.pareto}};
}

// The SPICE models of the listed chokes, one file each in `folder`
// ("1-ER_25_8_18_KX4.lib": the rank, zero-padded to the digits of the
// count, and the subcircuit name), each written whole
// under a temporary name and renamed.  Sets each row's "spice" to its file
// (null where no model could be made) and adds what the models say to
// `warnings`.
void WriteSpiceModels(gb::data::TDm& dm, const QString& folder, const gb::calc::TInductorRequirement& req,
                      const std::vector<gb::calc::TInductorDesign>& designs, QJsonArray& rows, QJsonArray& warnings) {
  if (!QDir().mkpath(folder))
    throw Refused(QStringLiteral("advise inductor: --spice-dir: cannot make the folder %1").arg(Excerpt(folder)));
  const QDir dir(folder);
  const int width = static_cast<int>(QString::number(designs.size()).size());
  const QString date = QDate::currentDate().toString(Qt::ISODate);
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const gb::calc::TInductorDesign& d = designs[i];
    const QString which = QStringLiteral("rank %1 (%2, %3)").arg(i + 1).arg(d.kerntyp, d.gradeName);
    QJsonObject row = rows[static_cast<qsizetype>(i)].toObject();
    row.insert("spice", QJsonValue::Null);
    gb::calc::TSpiceModel model;
    try {
      const Selection sel = SelectOnPage(dm, 4, d.kerntyp, false, false, d.gradeName);
      model = gb::calc::AdviserSpiceModel(dm, req, d, sel.core, sel.material, QStringLiteral(GB_VERSION), date);
    } catch (const Refused& refused) {  // the type or grade is not on "DC-BIAS"
      model.warnings.push_back({QString::fromStdString(refused.what()), {}});
    }
    for (const auto& w : model.warnings) warnings.append(QStringLiteral("SPICE model of %1: %2").arg(which, w.text));
    if (!model.text.isEmpty()) {
      const QString path =
          dir.filePath(QStringLiteral("%1-%2.lib").arg(i + 1, width, 10, QLatin1Char('0')).arg(model.name));
      QSaveFile file(path);
      if (!file.open(QIODevice::WriteOnly) || file.write(model.text) != model.text.size() || !file.commit())
        throw Refused(QStringLiteral("advise inductor: --spice-dir: cannot write %1: %2")
                          .arg(Excerpt(path), file.errorString()));
      row.insert("spice", path);
    }
    rows[static_cast<qsizetype>(i)] = row;
  }
}

}  // namespace

const char* const kAdviseHelp =
    "Usage: gaussbench-cli advise inductor --l MH --idc A [--ripple A] --f KHZ [--duty D]\n"
    "                                      [--drop PCT] [--ta C] [--dt K] [--fcu X] [FILTERS] [--csv]\n"
    "       gaussbench-cli advise transformer --p W --f KHZ --converter push-pull|single-ended|flyback\n"
    "                                      [--ta C] [--dt K] [--fcu X] [FILTERS] [--csv]\n"
    "FILTERS: [--families E,ETD,...] [--grades KX3,...] [--max-ve MM3] [--top N]\n"
    "inductor also: [--spice-dir DIR] (with --top N)\n\n"
    "Searches every displayed core type with every current grade and ranks the designs that\n"
    "meet the requirement: smallest Ve first, then the lowest total loss (inductor) or the\n"
    "largest Ptrans margin (transformer). \"pareto\" marks the designs no other beats in both.\n\n"
    "inductor: the storage choke as \"DC-BIAS\" designs it at 100 °C (air gap s, AL, N, µe),\n"
    "the thickest wire whose N turns fit at fCu, copper and core loss, the peak flux density\n"
    "below Bs at 100 °C and the temperature rise Rth·(Pcu + Pcore) within dT (core types\n"
    "without an Rth, the ring cores, cannot show it and are not offered).\n"
    "  --l MH       inductance as \"DC-BIAS\" takes it [mH], 0.0001 to 10000; at Idc it falls\n"
    "               by at most --drop\n"
    "  --idc A      DC current [A], 0.000001 to 10000\n"
    "  --ripple A   ripple current peak to peak [A], 0 (the default: no core loss) or\n"
    "               0.000001 to 10000\n"
    "  --f KHZ      switching frequency [kHz], 0.001 to 100000\n"
    "  --duty D     duty cycle of the ripple, 0.01 to below 1 (default 0.5)\n"
    "  --drop PCT   allowed drop of the reversible permeability dµrev [%], 0.1 to 95\n"
    "               (default 10)\n"
    "  --spice-dir DIR  also write each listed design (give --top N) as a SPICE subcircuit\n"
    "               that ngspice and LTspice run, one file each: DIR/RANK-CORE_GRADE.lib\n"
    "               (as \"DC-BIAS\" exports its design at 100 °C: L over the DC current, the\n"
    "               row's wire with its exact Rdc, Rac at --f with the row's layers; no core\n"
    "               loss: a resistance for a sine would misstate the ripple's); the folder is\n"
    "               made if missing; each row's \"spice\" names its file\n\n"
    "transformer: the transferable power of \"Ptrans\" (Rth of the core type, Rac/Rdc 1,\n"
    "the temperature rise split half to the copper, half to the ferrite) at least P.\n"
    "  --p W          power to transfer [W], 0.001 to 1000000\n"
    "  --f KHZ        converter frequency [kHz], 0.001 to 100000\n"
    "  --converter T  converter type\n\n"
    "Both:\n"
    "  --ta C         ambient temperature [°C], -55 to 200 (default 40); the core loss is read\n"
    "                 at Ta + dT, which the loss tables must hold (25, 30, 40 ... 150 °C)\n"
    "  --dt K         allowed temperature rise [K], 0 to 200 (default 40)\n"
    "  --fcu X        copper space factor, 0.01 to 1 (default 0.4)\n"
    "  --families L   only these core families (comma-separated, e.g. E,ETD,PQ)\n"
    "  --grades L     only these grades (comma-separated)\n"
    "  --max-ve MM3   only cores with Ve at most MM3 [mm3]\n"
    "  --top N        only the first N designs\n"
    "  --csv          print the designs as CSV instead of JSON\n\n"
    "JSON: the inputs, the number of candidates, how many meet the requirement (\"feasible\"),\n"
    "how many failed on which test first (\"failures\") and the designs in rank order; a core\n"
    "loss outside the loss tables is null (\"loss unknown\"), as are the total loss and dT then.\n";

Output Advise(gb::data::TDm& dm, const QStringList& args) {
  Options o("advise", args,
                  {"l", "idc", "ripple", "f", "duty", "drop", "p", "converter", "ta", "dt", "fcu", "families", "grades",
                   "max-ve", "top", "spice-dir"},
                  {"csv"}, 1);
  o.SetRanges(gb::calc::kAdviseRanges);
  if (o.Positional().size() != 1)
    throw Refused(QStringLiteral("advise: give the kind of design: advise inductor ... or advise transformer ..."));
  const QString mode = o.Positional().first();
  gb::calc::TAdviserInputs in;
  QJsonObject inputs;
  if (mode == QLatin1String("inductor")) {
    for (const char* name : {"p", "converter"})
      if (o.Has(name)) throw Refused(QStringLiteral("advise inductor: --%1 belongs to advise transformer").arg(name));
    in.mode = TAdviserMode::kInductor;
    auto& r = in.inductor;
    r.L = RequiredFor(o, mode, "l");
    r.Idc = RequiredFor(o, mode, "idc");
    r.ripple = o.Number("ripple", 0);
    r.f = RequiredFor(o, mode, "f");
    r.duty = o.Number("duty", 0.5);
    r.drop = o.Number("drop", 10);
    r.Ta = o.Number("ta", 40);
    r.dT = o.Number("dt", 40);
    r.fCu = o.Number("fcu", 0.4);
    inputs = QJsonObject{{"l", r.L},       {"idc", r.Idc}, {"ripple", r.ripple}, {"f", r.f},  {"duty", r.duty},
                         {"drop", r.drop}, {"ta", r.Ta},   {"dt", r.dT},         {"fcu", r.fCu}};
  } else if (mode == QLatin1String("transformer")) {
    for (const char* name : {"l", "idc", "ripple", "duty", "drop"})
      if (o.Has(name)) throw Refused(QStringLiteral("advise transformer: --%1 belongs to advise inductor").arg(name));
    in.mode = TAdviserMode::kTransformer;
    auto& r = in.transformer;
    r.P = RequiredFor(o, mode, "p");
    r.f = RequiredFor(o, mode, "f");
    if (!o.Has("converter")) throw Refused("advise transformer: --converter is required (see advise --help)");
    r.converter = TransformerConverterItem(o.Text("converter"));
    if (r.converter < 0)
      throw Refused(QStringLiteral("advise transformer: --converter must be push-pull, single-ended or flyback, not '%1'")
                        .arg(Excerpt(o.Text("converter"))));
    r.Ta = o.Number("ta", 40);
    r.dT = o.Number("dt", 40);
    r.fCu = o.Number("fcu", 0.4);
    inputs = QJsonObject{{"p", r.P},   {"f", r.f},   {"converter", kTransformerConverterNames[r.converter]},
                         {"ta", r.Ta}, {"dt", r.dT}, {"fcu", r.fCu}};
  } else {
    throw Refused(QStringLiteral("advise: unknown kind '%1': inductor or transformer").arg(Excerpt(mode)));
  }
  auto& f = in.filters;
  f.families = List(o, "families");
  f.grades = List(o, "grades");
  f.maxVe = o.Number("max-ve");
  if (const auto top = o.Number("top")) {
    if (*top != std::floor(*top) || !(*top >= 1) || *top > 1e9)
      throw Refused(QStringLiteral("advise %1: --top must be a whole number of at least 1").arg(mode));
    f.top = static_cast<int>(*top);
  }
  const bool spice = o.Has("spice-dir");
  if (spice) {
    if (in.mode != TAdviserMode::kInductor)
      throw Refused("advise transformer: --spice-dir writes the models of chokes (advise inductor)");
    if (o.Text("spice-dir").isEmpty()) throw Refused("advise inductor: --spice-dir needs a folder");
    if (!f.top) throw Refused("advise inductor: --spice-dir needs --top N (one file per design listed)");
  }
  inputs.insert("families", QJsonArray::fromStringList(f.families));
  inputs.insert("grades", QJsonArray::fromStringList(f.grades));
  inputs.insert("maxVe", JsonNumber(f.maxVe));
  inputs.insert("top", f.top ? QJsonValue(*f.top) : QJsonValue(QJsonValue::Null));

  // The requirement's numbers are refused before the catalogue is read (all
  // its cores and grades); the filters are checked against it.
  std::optional<gb::calc::TAdviserCatalogue> catalogue;
  auto refusal = gb::calc::CheckAdviserRequirement(in);
  if (!refusal) {
    catalogue = gb::calc::ReadAdviserCatalogue(dm);
    refusal = gb::calc::CheckAdviserInputs(*catalogue, in);
  }
  if (refusal) {
    // As the other commands refuse: the option, the value typed, the unit's
    // words and the accepted range.
    const QString& option = refusal->input;
    // The window's second line names its box; here the option's range is said.
    const QString text = refusal->text.section(QLatin1Char('\n'), 0, 0);
    const QString typed = o.Has(option) ? QLatin1Char(' ') + Excerpt(o.Text(option)) : QStringLiteral(" (default)");
    QString accepted;
    for (const gb::calc::TInputRange* range : gb::calc::kAdviseRanges)
      if (option == QLatin1String(range->option) && !text.contains(gb::calc::RangeText(*range)))
        accepted = QStringLiteral(" (--%1 accepts %2)").arg(option, gb::calc::RangeText(*range));
    throw Refused(QStringLiteral("advise %1: --%2%3: %4%5").arg(mode, option, typed, text, accepted));
  }
  const gb::calc::TAdviserResults r = gb::calc::Advise(*catalogue, in);
  if (r.candidates == 0)
    throw gb::data::DataError(
        QStringLiteral("advise %1: no core type and grade pass the filters (--families, --grades, --max-ve)").arg(mode));

  QJsonArray designs;
  int rank = 0;
  for (const auto& d : r.inductors) designs.append(InductorRow(++rank, d));
  for (const auto& d : r.transformers) designs.append(TransformerRow(++rank, d));
  // The models are written before anything is printed.
  QJsonArray spiceWarnings;
  if (spice) WriteSpiceModels(dm, o.Text("spice-dir"), in.inductor, r.inductors, designs, spiceWarnings);

  if (o.Flag("csv")) {
    QStringList headers;
    QList<const char*> keys;
    if (in.mode == TAdviserMode::kInductor)
      for (const Column& c : kInductorColumns) headers << QString::fromUtf8(c.header), keys << c.key;
    else
      for (const Column& c : kTransformerColumns) headers << QString::fromUtf8(c.header), keys << c.key;
    QString csv = headers.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const QJsonValue& row : designs) {
      QStringList cells;
      for (const char* key : keys) cells << CsvCell(row.toObject().value(QLatin1String(key)));
      csv += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return {csv.toUtf8(), kExitOk};
  }

  QJsonObject failures;
  for (std::size_t t = 0; t < r.failures.size(); ++t)
    failures.insert(gb::calc::AdviserTestKey(in.mode, int(t)), r.failures[t]);
  QJsonArray warnings = QJsonArray::fromStringList(r.warnings);
  if (const QString summary = gb::calc::AdviserFailureSummary(in, r); !summary.isEmpty()) warnings.append(summary);
  for (const QJsonValue& w : spiceWarnings) warnings.append(w);
  const QJsonObject doc{{"command", "advise"},
                        {"mode", mode},
                        {"inputs", inputs},
                        {"candidates", r.candidates},
                        {"feasible", r.feasible},
                        {"failures", failures},
                        {"designs", designs},
                        {"warnings", warnings}};
  return {JsonText(doc), kExitOk};
}

}  // namespace gb::cli
