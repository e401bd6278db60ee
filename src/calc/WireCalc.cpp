#include "WireCalc.h"

#include <QLocale>

#include "Readout.h"
#include <cmath>

#include "calc/TRow.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/Constants.h"
#include "magnetics/CoreFormulas.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

using gb::magnetics::FormatGeneral;
using gb::magnetics::RoundHalfEven;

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

namespace {

// Picks the wire and shows fill factor and wire text; false when no wire is chosen.
bool ChooseWire(const gb::data::TDm& dm, const TWireInputs& in, TWireResults& out) {
  out.wireLength = 0;
  if (in.An == 0 || in.hWickel == 0) {
    out.warnings.push_back({kInvalidCoreInputData, {}});
    return false;
  }
  const double n = in.neNTotal;
  if (!(n > 0)) {
    if (in.interactive) out.warnings.push_back({kInsertN, QStringLiteral("neNTotal")});
    out.focus = QStringLiteral("neNTotal");
    return false;
  }
  const double m = in.neLayer;
  if (!(m > 0)) {
    if (in.interactive) out.warnings.push_back({kInvalidLayers, QStringLiteral("neLayer")});
    out.focus = QStringLiteral("neLayer");
    return false;
  }
  const double pitch = m * in.hWickel / n;

  gb::data::TDataSet wires;
  try {
    wires = dm.Query(QStringLiteral("SELECT AWG, GROESSE, FCU FROM DRAHT\nORDER BY AWG"));
  } catch (const gb::data::DataError&) {
    throw gb::data::NoDataError();
  }
  for (int r = 0; r < wires.RowCount(); ++r) {
    const double awg = wires.Number(r, QStringLiteral("AWG"));
    const double d = wires.Number(r, QStringLiteral("GROESSE"));
    const double fcu = wires.Number(r, QStringLiteral("FCU"));
    if (!(d > 0) || !(fcu > 0)) {
      out.warnings.push_back({InvalidWireRowText(awg), {}});
      return false;
    }
    if (!(d / std::sqrt(fcu) < pitch)) continue;

    const double fw = 100 * n * gb::magnetics::Pi * d * d / (4 * fcu * in.An);
    out.fw = RoundHalfEven(fw, 0);
    out.wireLength = d;
    out.wire = QString::fromStdString(FormatGeneral(d)) + QStringLiteral(" (AWG ") +
               QString::fromStdString(FormatGeneral(awg)) + QLatin1Char(')');
    if (fw > 100) {
      out.error = kFillFactorSurpassed;
      return false;
    }
    return true;
  }
  return false;  // no wire thin enough: nothing to report
}

}  // namespace

TWireResults CalculateWire(const gb::data::TDm& dm, const TWireInputs& in) {
  TWireResults out;
  if (!ChooseWire(dm, in, out)) return out;
  const double n = in.neNTotal;
  const double d = out.wireLength;

  // DC resistance.  Without Ln there is none, and no Rac either: an Rac from
  // an earlier core's Rdc would not belong to the wire shown.
  bool haveRdc = false;
  if (in.Ln == 0) {
    out.warnings.push_back({kInvalidCoreInputData, {}});
    out.rdc = 0;
    out.rac = 0;
  } else {
    const double rdc = gb::magnetics::RhoCopper * (in.Ln * 0.001) * n / (gb::magnetics::Pi / 4 * (d * 0.001) * (d * 0.001));
    out.rdc = RoundHalfEven(rdc, 3);
    haveRdc = true;
  }

  out.curve = RacRdcCurve(d, in.neLayer, in.layerText, in.materialN);

  if (!haveRdc) return out;
  const double f = in.neWireFreq;
  if (!in.interactive || !(f > 0)) {
    out.rac = 0;  // the new Rdc has no Rac yet
    return out;
  }
  out.dp = RoundHalfEven(gb::magnetics::GetSkin(f), 3);
  out.rac = RoundHalfEven(gb::magnetics::GetFr(d, f, in.neLayer) * *out.rdc, 2);
  return out;
}

}  // namespace gb::calc
