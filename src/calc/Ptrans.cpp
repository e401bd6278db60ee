#include "Ptrans.h"

#include <cmath>
#include <stdexcept>

#include "calc/GapLimits.h"
#include "calc/TRow.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

using gb::magnetics::RoundHalfEven;

namespace {
constexpr double kFrequencyExponent = 1.3;
constexpr double kFluxExponent = 0.37037037037037035;  // 10/27
constexpr double kLossFactor = 0.8;
constexpr double kRhoCopper = 2.1e-08;  // Ω·m, copper at winding temperature
}  // namespace

void TPtransInputs::SetSelection(const TRow& core, const TRow& material) {
  Ae = core.Number(QStringLiteral("Ae"));
  le = core.Number(QStringLiteral("le"));
  An = core.Number(QStringLiteral("An"));
  Ln = core.Number(QStringLiteral("Ln"));
  Pv = material.Number(QStringLiteral("Pv"));
  fRef = material.Number(QStringLiteral("f"));
  B = material.Number(QStringLiteral("B"));
  Bs25 = material.Number(QStringLiteral("Bs25"));
  dTmax = material.Number(QStringLiteral("dT"));
  fmin = material.Number(QStringLiteral("fmin"));
  fmax = material.Number(QStringLiteral("fmax"));
  materialName = material.Text(QStringLiteral("Name"));
}

double ConverterFactor(int item) {
  switch (item) {
    case 0: return 1;
    case 1: return 0.71;
    case 2: return 0.62;
    default: return 0;
  }
}

double PresetRth(const TRow& coreType) { return coreType.Number(QStringLiteral("Rth")); }

double PresetTemperatureRise(const TRow& material) { return material.Number(QStringLiteral("dt2")); }

std::optional<double> RacRdcFromWire(std::optional<double> racRdc) {
  if (!racRdc || !(*racRdc > 0) || !std::isfinite(*racRdc)) return std::nullopt;
  return RoundHalfEven(*racRdc, 2);
}

TWarnings CheckPtransInput(const TPtransInputs& in) {
  const std::pair<const TInputRange&, double> typed[] = {
      {kPtransRthRange, in.nePRth},        {kPtransFrequencyRange, in.nePFreq},
      {kPtransCopperRange, in.nePTfCu},    {kPtransRacRdcRange, in.neRacRdc},
      {kPtransCopperRiseRange, in.nePTCu}, {kPtransFerriteRiseRange, in.nePTFe}};
  for (const auto& [range, value] : typed)
    if (auto refused = RangeRefusal(range, value)) return {*refused};
  return {};
}

TWarnings PtransPlausibility(const TPtransInputs& in) {
  TWarnings out;
  const auto text = [](double v) { return QString::number(v, 'g', 6); };
  // Both rises heat the same core set: together they are its rise, which the
  // material permits up to dT (the presets split it in halves).
  const double rise = in.nePTCu + in.nePTFe;
  if (in.dTmax > 0 && rise > in.dTmax)
    out.push_back({QStringLiteral("dTCu + dTFe = %1 K is more than dTmax = %2 K of %3: the core set would run hotter "
                                  "than the material permits.\nKeep dTCu [K] + dTFe [K] at most %2 K.")
                       .arg(text(rise), text(in.dTmax), in.materialName),
                   QString::fromLatin1(kPtransCopperRiseRange.box)});
  // The flux density sweep scales the material's reference loss to f; below
  // the range of use the grade still works, with a sweep the model only
  // estimates (FrequencyAboveUse refuses the other side).
  const double f = in.nePFreq;
  if (in.fmin > 0 && f < in.fmin)
    out.push_back({QStringLiteral("f = %1 kHz lies below the range of use of %2, %3 to %4 kHz: the flux density "
                                  "sweep rests on its core loss at %5 kHz, scaled beyond its data.\n"
                                  "Choose f [kHz] from %3 to %4, or another material.")
                       .arg(text(f), in.materialName, text(in.fmin), text(in.fmax), text(in.fRef)),
                   QString::fromLatin1(kPtransFrequencyRange.box)});
  return out;
}

std::optional<TWarning> FrequencyAboveUse(const TPtransInputs& in) {
  if (!(in.fmax > 0) || !(in.nePFreq > in.fmax)) return std::nullopt;
  const auto text = [](double v) { return QString::number(v, 'g', 6); };
  return TWarning{QStringLiteral("f = %1 kHz lies above the range of use of %2 (%3 to %4 kHz): there its core loss "
                                 "rises far faster than this model scales it, and the power would be overstated.\n"
                                 "f [kHz] must be at most %4 for %2; choose another material for a higher frequency.")
                      .arg(text(in.nePFreq), in.materialName, text(in.fmin), text(in.fmax)),
                  QString::fromLatin1(kPtransFrequencyRange.box)};
}

TPtransResults CalculatePtrans(const TPtransInputs& in) {
  TPtransResults out;
  const double k = ConverterFactor(in.rgPConverterType);
  if (k == 0) throw std::invalid_argument(kInvalidConverter.toStdString());

  const double volume = in.Ae * in.le;
  if (in.Ae == 0 || volume == 0) {
    out.warnings.push_back({InvalidCoreInputData(kCoreAeLe), {}});
    return out;
  }
  // Out of range, a typed value has no meaning here (a negative rise would
  // end in the root of a negative number); it is refused at its box.
  out.warnings = CheckPtransInput(in);
  if (!out.warnings.empty()) return out;
  const double rth = in.nePRth;
  const double f = in.nePFreq;
  const double fCu = in.nePTfCu;
  if (!(in.An > 0) || !(in.Ln > 0)) {
    out.warnings.push_back(
        {InvalidCoreInputData(QStringLiteral("winding cross-section An [mm²] or mean length of turn Ln [mm]")), {}});
    return out;
  }
  if (!(in.Pv > 0) || !(in.fRef > 0) || !(in.B > 0) || !(in.Bs25 > 0)) {
    out.warnings.push_back({kNoReferenceLoss, QStringLiteral("dblkcbbMaterial")});
    return out;
  }
  if (auto refused = FrequencyAboveUse(in)) {
    out.warnings.push_back(*refused);
    return out;
  }

  const double pRef = kLossFactor * rth * in.Pv * volume / 1e6;
  const double x = (in.nePTFe / pRef) * std::pow(in.fRef / f, kFrequencyExponent);
  double dB = 2 * in.B * std::pow(x, kFluxExponent);
  if (in.Bs25 < dB) dB = in.Bs25;

  const double j = std::sqrt(10 * in.nePTCu / (rth * fCu * kRhoCopper * in.An * in.Ln)) / 100;

  double p = fCu * f * (k / 1e6 * dB) * in.Ae * in.An * j;
  if (in.neRacRdc != 0) p = p / std::sqrt(in.neRacRdc);

  if (!std::isfinite(dB) || !std::isfinite(j) || !std::isfinite(p)) {
    out.warnings.push_back({ResultOutOfRangeWarning(), {}});
    return out;
  }
  out.dB = RoundShown(dB, 2);
  out.J = RoundShown(j, 1);
  out.P = RoundShown(p, 1);
  out.warnings = PtransPlausibility(in);
  return out;
}

}  // namespace gb::calc
