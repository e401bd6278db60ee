#include "WireCalc.h"

#include <QLocale>

#include "Readout.h"
#include <cmath>

#include "calc/InputRange.h"
#include "calc/TRow.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/Constants.h"
#include "magnetics/CoreFormulas.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

using gb::magnetics::FormatGeneral;

void TWireInputs::SetSelection(const TRow& core, const TRow& material) {
  An = core.Number(QStringLiteral("An"));
  hWickel = core.Number(QStringLiteral("hWickel"));
  Ln = core.Number(QStringLiteral("Ln"));
  materialN = static_cast<int>(material.Number(QStringLiteral("N")));
}

QString InvalidWireRowText(double awg) {
  return QStringLiteral("Invalid wire data in the catalogue (AWG %1): diameter and copper factor must be positive!")
      .arg(QString::fromStdString(FormatGeneral(awg)));
}

TCurve RacRdcCurve(double wireLength, double layers, const QString& layerText, int tag) {
  TCurve curve;
  curve.title = QStringLiteral("Rac/Rdc") + layerText;
  curve.tag = tag;
  for (int i = 1; i <= 15; ++i) {
    const double f = 0.05 * std::pow(2.0, i);
    curve.points.push_back({f, gb::magnetics::GetFr(wireLength, f, layers)});
  }
  return curve;
}

QString WireReaderXText(const QString& bottomTitle, double x) {
  const qsizetype bracket = bottomTitle.indexOf(QLatin1Char('['));
  if (bracket < 0) return QString();
  return bottomTitle.left(bracket) + QLatin1Char('=') + PlainNumber(x, 2) + bottomTitle.mid(bracket);
}

QString WireReaderYText(double y) { return QStringLiteral("Rac/Rdc=") + PlainNumber(y, 2) + QStringLiteral("[-]"); }

TWarnings CheckWireInput(const TWireInputs& in) {
  if (in.neNTotal == 0) return {{kInsertN + QLatin1Char('\n') + OutOfRangeText(kWireTurnsRange), QStringLiteral("neNTotal")}};
  if (auto refused = RangeRefusal(kWireTurnsRange, in.neNTotal)) return {*refused};
  if (auto refused = RangeRefusal(kWireLayersRange, in.neLayer)) return {*refused};
  if (in.neLayer > in.neNTotal) return {{kLayersAboveTurns, QStringLiteral("neLayer")}};
  if (in.interactive)
    if (auto refused = RangeRefusal(kWireFrequencyRange, in.neWireFreq)) return {*refused};
  return {};
}

QString NoWireFitsText(double pitch, double thinnestOverall) {
  return QStringLiteral("No wire of the wire table fits: the winding leaves a pitch of %1 mm per turn, the thinnest "
                        "wire is %2 mm thick over its insulation. Take fewer turns or more layers!")
      .arg(QString::number(pitch, 'g', 3), QString::number(thinnestOverall, 'g', 3));
}

namespace {

// Picks the wire and shows fill factor and wire text; false when no wire is chosen.
bool ChooseWire(const gb::data::TDm& dm, const TWireInputs& in, TWireResults& out) {
  out.wireLength = 0;
  if (in.An == 0 || in.hWickel == 0) {
    out.warnings.push_back({InvalidCoreInputData(QStringLiteral("winding space (An [mm²] or hWickel [mm])")), {}});
    out.clear = true;
    return false;
  }
  // Entering the page refuses without a word: the box only gets the focus.
  if (const TWarnings refused = CheckWireInput(in); !refused.empty()) {
    if (in.interactive) out.warnings.push_back(refused.front());
    out.focus = refused.front().focus;
    out.clear = true;
    return false;
  }
  const double n = in.neNTotal;
  const double m = in.neLayer;
  const double pitch = m * in.hWickel / n;

  gb::data::TDataSet wires;
  try {
    wires = dm.Query(QStringLiteral("SELECT AWG, GROESSE, FCU FROM DRAHT\nORDER BY AWG"));
  } catch (const gb::data::DataError&) {
    throw gb::data::NoDataError();
  }
  double thinnest = 0;  // overall diameter of the thinnest wire, mm
  for (int r = 0; r < wires.RowCount(); ++r) {
    const double awg = wires.Number(r, QStringLiteral("AWG"));
    const double d = wires.Number(r, QStringLiteral("GROESSE"));
    const double fcu = wires.Number(r, QStringLiteral("FCU"));
    if (!(d > 0) || !(fcu > 0)) {
      out.warnings.push_back({InvalidWireRowText(awg), {}});
      return false;
    }
    const double overall = d / std::sqrt(fcu);
    if (thinnest == 0 || overall < thinnest) thinnest = overall;
    if (!(overall < pitch)) continue;

    const double fw = 100 * n * gb::magnetics::Pi * d * d / (4 * fcu * in.An);
    out.fw = RoundShown(fw, 0);
    out.wireLength = d;
    out.wire = QString::fromStdString(FormatGeneral(d)) + QStringLiteral(" (AWG ") +
               QString::fromStdString(FormatGeneral(awg)) + QLatin1Char(')');
    if (fw > 100) {
      out.error = kFillFactorSurpassed;
      return false;
    }
    return true;
  }
  if (thinnest > 0 && in.interactive) out.warnings.push_back({NoWireFitsText(pitch, thinnest), QStringLiteral("neNTotal")});
  out.clear = true;
  return false;
}

}  // namespace

TWireResults CalculateWire(const gb::data::TDm& dm, const TWireInputs& in) {
  TWireResults out;
  if (!ChooseWire(dm, in, out)) return out;
  const double n = in.neNTotal;
  const double d = out.wireLength;

  // DC resistance.  Without Ln there is none, and no Rac either: an Rac from
  // an earlier core's Rdc would not belong to the wire shown.
  double rdc = 0;
  if (in.Ln == 0) {
    out.warnings.push_back({InvalidCoreInputData(QStringLiteral("mean length of turn Ln [mm]")), {}});
  } else {
    rdc = gb::magnetics::GetRdc(in.Ln, n, d);
    out.rdc = RoundShown(rdc, 3);
  }

  out.curve = RacRdcCurve(d, in.neLayer, in.layerText, in.materialN);

  if (!(rdc > 0)) return out;
  const double f = in.neWireFreq;
  // Entering the page computes no Rac: its box stays empty beside the new Rdc
  // (an Rac of 0 beside an Rdc of 5 Ω would be no number at all).
  if (!in.interactive) return out;
  out.dp = RoundShown(gb::magnetics::GetSkin(f), 3);
  // Rac from the exact Rdc: the shown Rdc has three decimals only, which for
  // a few turns of thick wire is a rounding error of tens of percent.
  const double fr = gb::magnetics::GetFr(d, f, in.neLayer);
  if (!(fr > 0) || !std::isfinite(fr)) {
    out.warnings.push_back({kRacBeyondDowell, QStringLiteral("neWireFreq")});
    return out;
  }
  out.rac = RoundShown(fr * rdc, 2);
  out.racRdc = fr;
  return out;
}

}  // namespace gb::calc
