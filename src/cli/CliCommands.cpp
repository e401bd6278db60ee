#include "CliCommands.h"

#include <QJsonArray>
#include <QJsonObject>

#include "CliAdvise.h"
#include "CliPtrans.h"
#include "CliDcBias.h"
#include "CliImpedance.h"
#include "CliCoreLoss.h"
#include "CliK3c.h"
#include "CliComplex.h"
#include "CliHysteresis.h"
#include "CliMua.h"
#include "CliMuiT.h"
#include "CliPv.h"
#include "CliSelection.h"
#include "CliUserMaterials.h"
#include "CliWire.h"
#include "calc/AlValue.h"
#include "calc/PageFilters.h"
#include "calc/UeT.h"
#include "data/TDm.h"
#include "magnetics/Numeric.h"

namespace gb::cli {

namespace {

const QStringList kSelectionOptions{"core", "material"};
const QStringList kVariantFlags{"low-profile", "with-hole"};

QJsonArray Warnings(const gb::calc::TWarnings& warnings) {
  QJsonArray array;
  for (const auto& w : warnings) array.append(w.text);
  return array;
}

// A catalogue value as JSON: numbers as numbers, yes/no as booleans, empty as null.
QJsonValue FieldJson(const gb::data::TStandingList& list, int index, const QString& field) {
  const QVariant v = list.ValueAt(index, field);
  if (v.isNull()) return QJsonValue(QJsonValue::Null);
  if (list.IsBooleanField(field)) return v.toLongLong() != 0;
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
      return v.toDouble();
    default:
      return v.toString();
  }
}

QJsonObject RowJson(const gb::data::TStandingList& list, int index, const QStringList& fields) {
  QJsonObject row;
  for (const QString& f : fields) row.insert(f, FieldJson(list, index, f));
  return row;
}

int PageOption(const Options& o) {
  const double page = o.Number(QStringLiteral("page"), 0);
  if (page < 0 || page >= gb::calc::kCorePageCount || page != static_cast<int>(page))
    throw Refused(QStringLiteral("--page must be a page number from 0 to 8"));
  return static_cast<int>(page);
}

double NonNegative(const Options& o, const QString& name, double fallback) {
  const double v = o.Number(name, fallback);
  if (v < 0) throw Refused(QStringLiteral("--%1 must not be negative").arg(name));
  return v;
}

void OneOf(const Options& o, const QString& a, const QString& b) {
  if (o.Has(a) && o.Has(b)) throw Refused(QStringLiteral("give either --%1 or --%2, not both").arg(a, b));
}

QJsonObject SelectionJson(const Selection& sel, const QStringList& coreFields, const QStringList& materialFields) {
  QJsonObject core{{"Kerntyp", sel.kerntyp}, {"lowProfile", sel.lowProfile}, {"withHole", sel.withHole}};
  for (const QString& f : coreFields) core.insert(f, sel.core.Number(f));
  QJsonObject material{{"Name", sel.material.Text("Name")}};
  for (const QString& f : materialFields) material.insert(f, sel.material.Number(f));
  return QJsonObject{{"core", core}, {"material", material}};
}

Selection Select(gb::data::TDm& dm, int page, const Options& o) {
  return SelectOnPage(dm, page, o.Text("core"), o.Flag("low-profile"), o.Flag("with-hole"), o.Text("material"));
}

// ---- look-ups ------------------------------------------------------------

Output Cores(gb::data::TDm& dm, const QStringList& args) {
  const Options o("cores", args, {"page"}, {});
  const int page = PageOption(o);
  gb::data::TStandingList& head = *dm.adsCoreHeadList();
  head.ApplyFilter(gb::calc::CoreTypeFilter(page).isEmpty() ? gb::calc::kDisplayFilter : gb::calc::CoreTypeFilter(page));
  QJsonArray cores;
  for (int i = 0; i < head.RecordCount(); ++i) {
    QJsonObject core = RowJson(head, i, {"N", "Kerntyp", "Ae", "le", "Ve", "Amin", "An", "Ln", "Rth", "CORE_SOURCE_ID"});
    const gb::data::TDataSet variants = dm.adsGetCoreData(head.TextAt(i, "Kerntyp"));
    bool lp = false, hole = false;
    for (int r = 0; r < variants.RowCount(); ++r) {
      lp = lp || variants.Value(r, "Lp").toBool();
      hole = hole || variants.Value(r, "Loch").toBool();
    }
    core.insert("lowProfileVariant", lp);
    core.insert("withHoleVariant", hole);
    cores.append(core);
  }
  return {JsonText(QJsonObject{{"command", "cores"}, {"page", page}, {"cores", cores}}), kExitOk};
}

Output Materials(gb::data::TDm& dm, const QStringList& args) {
  const Options o("materials", args, {"page"}, {});
  const int page = PageOption(o);
  gb::data::TStandingList& list = *dm.adsMaterialList();
  list.ApplyFilter(gb::calc::MaterialFilter(page).isEmpty() ? QStringLiteral("Aktuell = true")
                                                        : gb::calc::MaterialFilter(page));
  QJsonArray materials;
  for (int i = 0; i < list.RecordCount(); ++i) {
    QJsonObject row = RowJson(list, i,
                              {"N", "Name", "Aktuell", "mui", "Bs25", "Bs100", "Tc", "fmin", "fmax", "Pv", "f", "B",
                               "T", "dT", "Leistung", "mua"});
    row.insert("user", list.ValueAt(i, "UserMaterial").toInt() == 1);
    materials.append(row);
  }
  return {JsonText(QJsonObject{{"command", "materials"}, {"page", page}, {"materials", materials}}), kExitOk};
}

Output Core(gb::data::TDm& dm, const QStringList& args) {
  const Options o("core", args, {}, kVariantFlags, 1);
  if (o.Positional().size() != 1) throw Refused("core: give one core name (quote names with blanks)");
  const QString name = o.Positional().first();
  gb::data::TStandingList& variants = *dm.adsCoreList();
  variants.ApplyFilter(gb::calc::CoreVariantFilter(name, o.Flag("low-profile"), o.Flag("with-hole"), 0));
  if (variants.IsEmpty()) {
    variants.ApplyFilter(gb::calc::CoreVariantFilter(name, false, false, 0));
    if (variants.IsEmpty()) throw Refused(QStringLiteral("unknown core '%1'").arg(Excerpt(name)));
    throw Refused(QStringLiteral("core '%1' has no such variant").arg(Excerpt(name)));
  }
  return {JsonText(QJsonObject{{"command", "core"}, {"core", RowJson(variants, 0, variants.FieldNames())}}),
          kExitOk};
}

Output Material(gb::data::TDm& dm, const QStringList& args) {
  const Options o("material", args, {}, {}, 1);
  if (o.Positional().size() != 1) throw Refused("material: give one material name");
  gb::data::TStandingList& list = *dm.adsMaterialList();
  list.ApplyFilter(QString());
  if (!list.Locate("Name", QVariant(o.Positional().first())))
    throw Refused(QStringLiteral("unknown material '%1'").arg(Excerpt(o.Positional().first())));
  return {JsonText(QJsonObject{{"command", "material"},
                                   {"material", RowJson(list, list.CurrentIndex(), list.FieldNames())}}),
          kExitOk};
}

// ---- calculations --------------------------------------------------------

Output Al(gb::data::TDm& dm, const QStringList& args) {
  const Options o("al", args, kSelectionOptions + QStringList{"al", "gap", "fringe-al", "fringe-gap", "al-n", "l-n", "turns"},
                  kVariantFlags);
  OneOf(o, "al", "gap");
  OneOf(o, "fringe-al", "fringe-gap");
  OneOf(o, "al-n", "l-n");
  gb::calc::TAlInputs in;
  in.rgAlInput1 = o.Has("gap") ? 1 : 0;
  in.neAl1 = o.Has("gap") ? NonNegative(o, "gap", 0) : NonNegative(o, "al", 1);
  in.rgAlInput2 = o.Has("fringe-gap") ? 1 : 0;
  in.neAlFringeFlux = o.Has("fringe-gap") ? NonNegative(o, "fringe-gap", 0) : NonNegative(o, "fringe-al", 0);
  in.rgAlInput3 = o.Has("l-n") ? 1 : 0;
  in.neAlL = o.Has("l-n") ? NonNegative(o, "l-n", 0) : NonNegative(o, "al-n", 0);
  in.neLN = NonNegative(o, "turns", 0);
  // The page computes a group only for an input above 0; here a group asked
  // for is computed or refused.
  const bool fringeAsked = o.Has("fringe-al") || o.Has("fringe-gap");
  const bool inductanceAsked = o.Has("al-n") || o.Has("l-n") || o.Has("turns");
  if (fringeAsked && !(in.neAlFringeFlux > 0))
    throw Refused(QStringLiteral("al: --%1 must be greater than 0").arg(o.Has("fringe-al") ? "fringe-al" : "fringe-gap"));
  if (inductanceAsked && !(in.neLN > 0))
    throw Refused(QStringLiteral("al: --turns must be greater than 0 (it goes with --al-n or --l-n)"));

  const Selection sel = Select(dm, 1, o);
  in.SetSelection(sel.core, sel.material);
  const gb::calc::TAlResults r = gb::calc::CalculateAl(in);

  QJsonObject inputs{
      {"withoutFringeFlux", in.rgAlInput1 == 0 ? QJsonObject{{"al", in.neAl1}} : QJsonObject{{"gap", in.neAl1}}},
      {"withFringeFlux",
       in.rgAlInput2 == 0 ? QJsonObject{{"al", in.neAlFringeFlux}} : QJsonObject{{"gap", in.neAlFringeFlux}}},
      {"inductance", in.rgAlInput3 == 0 ? QJsonObject{{"al", in.neAlL}, {"turns", in.neLN}}
                                        : QJsonObject{{"l", in.neAlL}, {"turns", in.neLN}}}};
  auto group = [](const gb::calc::TAlGroupResult& g, const char* resultName) -> QJsonValue {
    if (!g.result && !g.mue) return QJsonValue(QJsonValue::Null);
    return QJsonObject{{resultName, JsonNumber(g.result)}, {"mue", JsonNumber(g.mue)}};
  };
  // A group is listed when it was asked for; a null group has its reason
  // under "warnings".
  QJsonObject results{{"withoutFringeFlux", group(r.gbAl1, in.rgAlInput1 == 0 ? "gap" : "al")}};
  if (fringeAsked) results.insert("withFringeFlux", group(r.gbAl2, in.rgAlInput2 == 0 ? "gap" : "al"));
  if (inductanceAsked) results.insert("inductance", group(r.gbAl3, in.rgAlInput3 == 0 ? "l" : "al"));
  QJsonObject doc = SelectionJson(sel, {"N", "Ae", "le", "K1", "K2"}, {"N", "mui"});
  doc.insert("command", "al");
  doc.insert("inputs", inputs);
  doc.insert("results", results);
  doc.insert("warnings", Warnings(r.warnings));
  return {JsonText(doc), kExitOk};
}

Output UeT(gb::data::TDm& dm, const QStringList& args) {
  const Options o("uet", args, kSelectionOptions + QStringList{"gap", "t1"}, kVariantFlags + QStringList{"relative", "csv"});
  if (o.Has("t1") && !o.Flag("relative")) throw Refused("uet: --t1 goes with --relative");
  gb::calc::TUeTInputs in;
  in.s = NonNegative(o, "gap", 0);
  in.sText = QString::fromStdString(gb::magnetics::FormatGeneral(in.s));
  in.relative = o.Flag("relative");
  in.T1 = o.Number("t1", 25);

  const Selection sel = Select(dm, 2, o);
  in.SetSelection(sel.core, sel.material);
  const gb::calc::TUeTResults r = gb::calc::CalculateUeT(dm, in);
  const QString yName = in.relative ? QStringLiteral("dµe/µe [%]") : QStringLiteral("µe [-]");

  if (o.Flag("csv")) {
    // CSV has no room for warnings: a withheld curve is a refusal.
    if (!r.curve && !r.warnings.empty()) {
      const QString& text = r.warnings.front().text;
      // The option behind the refusal: T1 outside the material's table, or the gap.
      const char* option = r.warnings.front().focus == QLatin1String("neUeTemp") ? "t1" : "gap";
      if (text.startsWith(gb::calc::kInvalidCoreInputData) || !o.Has(option)) throw Refused(QStringLiteral("uet: ") + text);
      throw Refused(QStringLiteral("uet: --%1 %2: %3").arg(QLatin1String(option), Excerpt(o.Text(option)), text));
    }
    QByteArray csv = QStringLiteral("T [°C],%1\n").arg(yName).toUtf8();
    if (r.curve)
      for (const auto& p : r.curve->points)
        csv += QByteArray::fromStdString(gb::magnetics::FormatGeneral(p.X) + "," + gb::magnetics::FormatGeneral(p.Y) + "\n");
    return {csv, kExitOk};
  }

  QJsonValue curve(QJsonValue::Null);
  if (r.curve) {
    QJsonArray points;
    for (const auto& p : r.curve->points) points.append(QJsonArray{p.X, p.Y});
    curve = QJsonObject{{"title", r.curve->title}, {"tag", r.curve->tag}, {"x", "T [°C]"}, {"y", yName},
                        {"points", points}};
  }
  QJsonObject inputs{{"gap", in.s}, {"mode", in.relative ? "relative" : "mue"}};
  if (in.relative) inputs.insert("t1", in.T1);
  QJsonObject doc = SelectionJson(sel, {"N", "le"}, {"N"});
  doc.insert("command", "uet");
  doc.insert("inputs", inputs);
  doc.insert("results",
             QJsonObject{{"mue25", JsonNumber(r.mue25)}, {"chartTitle", gb::calc::UeTChartTitle(in.relative)}});
  doc.insert("curve", curve);
  doc.insert("warnings", Warnings(r.warnings));
  return {JsonText(doc), kExitOk};
}

struct CommandInfo {
  const char* name;
  Output (*run)(gb::data::TDm&, const QStringList&);
  const char* help;
};

const CommandInfo kCommands[] = {
    {"cores", Cores,
     "Usage: gaussbench-cli cores [--page N]\n\n"
     "Lists the displayed core types with their key figures (Ae, le, Ve, Amin, An, Ln, Rth)\n"
     "and which variants they have.\n\n"
     "  --page N   apply the core-type filter of page N of the core window (0-8)\n"},
    {"materials", Materials,
     "Usage: gaussbench-cli materials [--page N]\n\n"
     "Lists the current materials with their key figures, the catalogue's grades first,\n"
     "then your own (\"user\": true; see material-import).\n\n"
     "  --page N   apply the material filter of page N of the core window (0-8)\n"},
    {"core", Core,
     "Usage: gaussbench-cli core NAME [--low-profile] [--with-hole]\n\n"
     "Shows one core variant with all its catalogue columns. Without a flag: the\n"
     "standard (displayed) variant of the type.\n\n"
     "  --low-profile   the low-profile variant\n"
     "  --with-hole     the variant with a centre hole\n"},
    {"material", Material,
     "Usage: gaussbench-cli material NAME\n\n"
     "Shows one material with all its catalogue columns.\n"},
    {"al", Al,
     "Usage: gaussbench-cli al --core NAME --material NAME [--low-profile] [--with-hole]\n"
     "                         [--al AL | --gap S] [--fringe-al AL | --fringe-gap S]\n"
     "                         [--al-n AL | --l-n L] [--turns N]\n\n"
     "AL value and air gap, as the \"Al value\" page computes them (results rounded as shown there).\n\n"
     "  --al AL          air gap without fringe flux for AL [nH] (default 1)\n"
     "  --gap S          AL and µe without fringe flux for the air gap S [mm]\n"
     "  --fringe-al AL   air gap with fringe flux (E cores, KX1/KX3) for AL [nH]\n"
     "  --fringe-gap S   AL with fringe flux for S [mm], 0.1 to 3.5\n"
     "  --al-n AL        inductance L [mH] of --turns N on AL [nH]\n"
     "  --l-n L          AL [nH] for the inductance L [mH] with --turns N\n"
     "  --turns N        number of turns for --al-n / --l-n\n"},
    {"uet", UeT,
     "Usage: gaussbench-cli uet --core NAME --material NAME [--low-profile] [--with-hole]\n"
     "                          [--gap S] [--relative [--t1 T]] [--csv]\n\n"
     "Effective permeability over temperature, as the \"µe vs. T\" page draws it, and µe at 25 °C.\n\n"
     "  --gap S      air gap [mm] (default 0)\n"
     "  --relative   (µe(T) - µe(T1)) / µe(T) in % instead of µe\n"
     "  --t1 T       reference temperature T1 [°C] for --relative (default 25)\n"
     "  --csv        print the curve points as CSV instead of JSON\n"},
    {"ptrans", Ptrans, kPtransHelp},
    {"wire", Wire, kWireHelp},
    {"dcbias", DcBias, kDcBiasHelp},
    {"impedance", Impedance, kImpedanceHelp},
    {"k3c", K3c, kK3cHelp},
    {"coreloss", CoreLoss, kCoreLossHelp},
    {"hysteresis", HysteresisCommand, kHysteresisHelp},
    {"muit", MuiTCommand, kMuiTHelp},
    {"pv", PvCommand, kPvHelp},
    {"mua", MuaCommand, kMuaHelp},
    {"complex", ComplexCommand, kComplexHelp},
    {"advise", Advise, kAdviseHelp},
    {"material-import", MaterialImport, kMaterialImportHelp},
    {"material-export", MaterialExport, kMaterialExportHelp},
    {"material-delete", MaterialDelete, kMaterialDeleteHelp},
};

}  // namespace

bool IsCommand(const QString& command) {
  for (const auto& c : kCommands)
    if (command == QLatin1String(c.name)) return true;
  return false;
}

QString CommandHelp(const QString& command) {
  for (const auto& c : kCommands)
    if (command == QLatin1String(c.name)) return QString::fromUtf8(c.help);
  return QString();
}

QString ProgramHelp() {
  return QStringLiteral(
      "Usage: gaussbench-cli [--catalogue PATH] COMMAND [OPTIONS]\n\n"
      "Ferrite core calculations without a window, on the catalogue gbx.db next to the program\n"
      "(installed: /usr/share/gaussbench/gbx.db).\n\n"
      "Commands:\n"
      "  cores       list the core types\n"
      "  materials   list the materials\n"
      "  core        show one core variant\n"
      "  material    show one material\n"
      "  al          AL value and air gap\n"
      "  uet         effective permeability over temperature\n"
      "  ptrans      transferable power of a transformer\n"
      "  wire        wire size, DC resistance and Rac/Rdc of a winding\n"
      "  dcbias      DC-bias design and reversible permeability curve\n"
      "  impedance   impedance of N turns on a toroid over frequency\n"
      "  k3c         third-harmonic distortion of a transformer\n"
      "  coreloss    core loss density under a converter's flux waveform\n"
      "  advise      design adviser: every core type and grade for an inductor or a transformer\n\n"
      "Material curves:\n"
      "  hysteresis  hysteresis loop of a material\n"
      "  muit        initial permeability over temperature\n"
      "  pv          power loss over T, f or B, Steinmetz coefficients\n"
      "  mua         amplitude permeability over B or H\n"
      "  complex     complex permeability quantities over frequency\n\n"
      "Your own materials (used by name as a grade by every command):\n"
      "  material-import   add one from a MAS material JSON file or a CSV curve\n"
      "  material-export   write one (or a grade) as MAS JSON or CSV curves\n"
      "  material-delete   delete one\n\n"
      "Options:\n"
      "  --catalogue PATH   use the catalogue file PATH instead of the one above\n"
      "  --help             this text; COMMAND --help for the command's options\n\n"
      "Output is JSON (--csv: curve points as CSV). Numbers may be written 2.5 or 2,5.\n"
      "Exit codes: 0 done (warnings are listed in \"warnings\"), 1 catalogue cannot be read\n"
      "(not opened, damaged, locked), 2 input refused, 3 no data for this selection.\n");
}

Output RunCommand(gb::data::TDm& dm, const QString& command, const QStringList& args) {
  for (const auto& c : kCommands)
    if (command == QLatin1String(c.name)) return c.run(dm, args);
  throw Refused(QStringLiteral("unknown command '%1' (see --help)").arg(Excerpt(command)));
}

}  // namespace gb::cli
