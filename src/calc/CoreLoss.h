// Core loss density of a ferrite under the flux waveform of a switching
// converter, from the catalogue's loss density under sinusoidal flux.
//
// Equivalent-frequency estimate: the converter's waveform is replaced by a
// sine of the frequency r·f with the same mean square of dB/dt, and
//   Pv(converter) = Pv(sine at f, B, T) · r^(x−1),
// x the grade's loss exponent (table PVD) at B and T.  r by converter
// (δ duty cycle, xe extinction cycle of the discontinuous flyback):
//   Sinusoidal 1 · Pushpull 8/(π²δ) · Cont. flyback 2/(π²δ(1−δ)) ·
//   Discont. flyback 2xe/(π²δ(xe−δ)) · ZCS 1/δ · ZVS 0.903/δ.
//
// Beside it, the iGSE estimate (magnetics/Igse.h) from the grade's Steinmetz
// coefficients at f, B, T (table PV_STEINMETZ: Pv sine, α, β; k =
// Pv/(f^α·B^β)) for the flux waveform assumed for each converter type.
// B is the peak flux density, half the peak-to-peak swing ΔB = 2B, also for
// the unipolar flux of a flyback.  Over one period T = 1/f:
//   Sinusoidal        a sine.
//   Pushpull          the flux rises linearly by ΔB in δT/2, rests (1−δ)T/2,
//                     falls by ΔB in δT/2, rests (1−δ)T/2 (δ: the share of the
//                     period in which either switch applies the voltage).
//   Cont. flyback     rises linearly in δT, falls linearly in (1−δ)T.
//   Discont. flyback  rises linearly in δT, falls linearly in (xe−δ)T and
//                     rests at zero for the remaining (1−xe)T.
//   Zero current      a full resonant (sinusoidal) flux cycle in δT: up by ΔB
//   resonant switch   along a half cosine in δT/2, down the same way, then
//                     rest for (1−δ)T.
//   Zero voltage      up by ΔB linearly in δT/2 (the switch conducts), down
//   resonant switch   along a resonant half cosine in δT/2, rest (1−δ)T.
// The first five have exactly the mean square of dB/dt behind the r above;
// the zero-voltage shape gives r = (1/2 + 4/π²)/δ = 0.905/δ against 0.903/δ.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "calc/Curve.h"
#include "calc/InputRange.h"
#include "calc/Warning.h"
#include "magnetics/Igse.h"

namespace gb::data {
class TDm;
}

namespace gb::calc {

enum TConverter {
  kSinusoidal = 0,
  kPushpull = 1,
  kContFlyback = 2,
  kDiscontFlyback = 3,
  kZeroCurrentSwitch = 4,
  kZeroVoltageSwitch = 5,
};

// The converter list, in identifier order.
const QStringList& ConverterItems();
// The fixed lists of the operating point and of the x-axis choice.
const QStringList& SinFrequencies();    // kHz
const QStringList& SinFluxDensities();  // mT
const QStringList& SinTemperatures();   // °C
const QStringList& SinXAxisItems();     // "f [kHz]", "B [mT]", "T [°C]"

struct TCoreLossInputs {
  QString materialName;
  int materialN = 0;
  int converter = kSinusoidal;
  // The operating point as the lists show it.
  QString f = QStringLiteral("50");
  QString B = QStringLiteral("25");
  QString T = QStringLiteral("25");
  double delta = 0.5;  // duty cycle δ
  double xe = 0.897;   // extinction cycle (discontinuous flyback only)
  int xAxis = 0;       // core-loss curve over 0 = f, 1 = B, 2 = T
};

struct TCoreLossResults {
  std::optional<double> r;            // rounded to 2 decimals
  std::optional<double> ratio;        // r^(x−1), rounded to 2 decimals
  std::optional<double> pvConverter;  // kW/m³, 1 decimal
  std::optional<double> pvSine;       // kW/m³, 2 decimals
  std::optional<double> pvIgse;       // kW/m³, 1 decimal
  std::optional<TCurve> lossCurve;    // over f, B or T
  std::optional<TCurve> dutyCurve;    // r(δ)^(x−1) over δ (not for the sine)
  TWarnings warnings;
};

// Accepted inputs (the page's boxes, the options of `gaussbench-cli coreloss`);
// each converter narrows δ further (a push-pull below 1, …):
//   Duty-Cycle [δ] 0.01 … 1: below 1 % the equivalent frequency is a hundred
//     times the operating one and more, far outside the frequencies the loss
//     exponent and the Steinmetz coefficients were measured at;
//   Extin. cycle [x] 0.01 … 0.999: the flux must be back at zero before the
//     period ends (three decimals, as the box shows them).
inline constexpr TInputRange kSinDeltaRange{"neSinDelta", "duty", "Duty-Cycle [δ]", 0.01, 1};
inline constexpr TInputRange kSinExtinctionRange{"neSinCicle", "extinction", "Extin. cycle [x]", 0.01, 0.999};
inline constexpr const TInputRange* kCoreLossRanges[] = {&kSinDeltaRange, &kSinExtinctionRange};

// The input check; an empty list passes.
TWarnings CheckCoreLossInput(const TCoreLossInputs& in);

// r for a converter, unrounded; nothing where the formula has no value
// (δ = 0, δ = 1 for the continuous flyback, δ = xe).
std::optional<double> EquivalentFrequencyRatio(int converter, double delta, double xe);

// The flux waveform assumed for a converter (see above), B the peak flux.
std::vector<gb::magnetics::TFluxStretch> ConverterFlux(int converter, double delta, double xe, double B);

// Catalogue look-ups at one operating point (values as numbers; 0 when the
// table has no figure there).  A grade without columns in the table throws
// gb::data::NoDataError.
double GetSinePv(const gb::data::TDm& dm, const QString& name, double B, double f, double T);
double GetLossExponent(const gb::data::TDm& dm, const QString& name, double B, double T);
struct TSteinmetz {
  double pvSine = 0;  // kW/m³
  double alpha = 0;
  double beta = 0;
};
std::optional<TSteinmetz> GetSteinmetz(const gb::data::TDm& dm, const QString& name, double f, double B, double T);

// "Calculate".
TCoreLossResults CalculateCoreLossDensity(const gb::data::TDm& dm, const TCoreLossInputs& in);

// Texts of the data-point readers.
QStringList SinPvReaderTexts(int xAxis, double x, double y);  // "f = 100.00[kHz]", "Pv = 245.10[kW/m3]"
QStringList DutyCycleReaderTexts(double x, double y);         // "d = 0.30", "r^x-1 = 1.25"

inline const QString kInvalidDutyCycle = QStringLiteral("Invalid duty cycle!");
// The second line of a refused duty cycle: its range for the converter chosen.
QString DutyCycleHelp(const TCoreLossInputs& in);
inline const QString kValueGreaterThanZero = QStringLiteral("Value must be greater than zero!");
// No iGSE estimate: the catalogue has no Steinmetz coefficients at this point.
QString NoSteinmetzText(const TCoreLossInputs& in);
inline const QString kExtinctionCycleRange =
    QStringLiteral("The extinction cycle must be less than 1 (the flux must be back at zero before the period ends)!");

}  // namespace gb::calc
