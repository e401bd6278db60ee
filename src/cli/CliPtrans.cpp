/*
 * Runs the ptrans command. It checks the options against the calculation unit's ranges, then
 * selects a core variant and a material as the Ptrans page filters them. Next it fills the page's
 * inputs from the options or their presets and refuses input the unit's check rejects. Finally it
 * prints the computed dB, J and P as JSON.
 */
#include "CliPtrans.h"

#include <QJsonArray>
#include <QJsonObject>

#include "CliSelection.h"
#include "calc/Ptrans.h"
#include "data/TDm.h"

namespace gb::cli {

namespace {

// The page index handed to SelectOnPage's filters; refusals for unknown names print it in their
// 'cores --page' or 'materials --page' hint.
constexpr int kPtransPage = 3;

// Returns an item index into kTransformerConverterNames. An absent option gives 0, which is
// push-pull and the default. Matching is exact, so 'Flyback' is refused.
int ConverterItem(const Options& o) {
  if (!o.Has("converter")) return 0;
  const QString name = o.Text("converter");
  if (const int item = TransformerConverterItem(name); item >= 0) return item;
  throw Refused(QStringLiteral("ptrans: --converter must be push-pull, single-ended or flyback, not '%1'").arg(name));
}

}  // namespace

const char* const kPtransHelp =
    "Usage: gaussbench-cli ptrans --core NAME --material NAME [--low-profile] [--with-hole]\n"
    "                             [--rth KW] [--f KHZ] [--converter push-pull|single-ended|flyback]\n"
    "                             [--fcu X] [--rac-rdc R] [--dtcu K] [--dtfe K]\n\n"
    "Flux density sweep dB, current density J and transferable power P, as the \"Ptrans\"\n"
    "page computes them. The page lists cores with a thermal resistance and materials with\n"
    "a temperature-rise limit dT.\n\n"
    "  --rth KW       thermal resistance [K/W], 0.01 to 1000 (default: Rth of the core type)\n"
    "  --f KHZ        converter frequency [kHz], 0.001 to 100000 (default 25)\n"
    "  --converter T  converter type (default push-pull)\n"
    "  --fcu X        copper space factor, 0.01 to 1 (default 0.4)\n"
    "  --rac-rdc R    AC-to-DC resistance ratio of the winding, 1 to 1000, 0 = ignore (default 1)\n"
    "  --dtcu K       temperature rise of the copper [K], 0 to 200 (default: dT/2 of the material)\n"
    "  --dtfe K       temperature rise of the ferrite [K], 0 to 200 (default: dT/2 of the material)\n";

Output Ptrans(gb::data::TDm& dm, const QStringList& args) {
  Options o("ptrans", args, {"core", "material", "rth", "f", "converter", "fcu", "rac-rdc", "dtcu", "dtfe"},
            {"low-profile", "with-hole"});
  // Set before any Number call, so that an unparsable magnitude and RefuseInput can name the
  // option's accepted range.
  o.SetRanges(gb::calc::kPtransRanges);
  gb::calc::TPtransInputs in;
  // Done before the selection, so a bad converter name is refused even when the core or material
  // is also wrong.
  in.rgPConverterType = ConverterItem(o);
  const Selection sel =
      SelectOnPage(dm, kPtransPage, o.Text("core"), o.Flag("low-profile"), o.Flag("with-hole"), o.Text("material"));
  in.SetSelection(sel.core, sel.material);
  // Read after SelectOnPage has located the core type on the head list, so the Rth preset belongs
  // to the chosen type.
  const gb::calc::TRow coreType = gb::calc::TRow::FromList(*dm.adsCoreHeadList());
  in.nePRth = o.Number("rth", gb::calc::PresetRth(coreType));
  in.nePFreq = o.Number("f", 25);
  in.nePTfCu = o.Number("fcu", 0.4);
  in.neRacRdc = o.Number("rac-rdc", 1);
  in.nePTCu = o.Number("dtcu", gb::calc::PresetTemperatureRise(sel.material));
  in.nePTFe = o.Number("dtfe", gb::calc::PresetTemperatureRise(sel.material));
  // Throws for the first refusal only; CalculatePtrans runs only on input that passed this check.
  o.RefuseInput(gb::calc::CheckPtransInput(in));
  const gb::calc::TPtransResults r = gb::calc::CalculatePtrans(in);

  QJsonArray warnings;
  for (const auto& w : r.warnings) warnings.append(w.text);
  QJsonObject core{{"Kerntyp", sel.kerntyp}, {"lowProfile", sel.lowProfile}, {"withHole", sel.withHole}};
  for (const char* f : {"N", "Ae", "le", "An", "Ln"}) core.insert(f, sel.core.Number(f));
  QJsonObject material{{"Name", sel.material.Text("Name")}};
  for (const char* f : {"N", "Pv", "f", "B", "Bs25", "dT"}) material.insert(f, sel.material.Number(f));
  const QJsonObject inputs{
      {"rth", in.nePRth},  {"f", in.nePFreq},       {"converter", kTransformerConverterNames[in.rgPConverterType]},
      {"fcu", in.nePTfCu}, {"racRdc", in.neRacRdc}, {"dtcu", in.nePTCu},
      {"dtfe", in.nePTFe}};
  const QJsonObject doc{
      {"command", "ptrans"},
      {"core", core},
      {"material", material},
      {"inputs", inputs},
      {"results", QJsonObject{{"dB", JsonNumber(r.dB)}, {"J", JsonNumber(r.J)}, {"P", JsonNumber(r.P)}}},
      {"warnings", warnings}};
  return {JsonText(doc), kExitOk};
}

}  // namespace gb::cli
