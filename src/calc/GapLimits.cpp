#include "GapLimits.h"

#include "magnetics/Constants.h"

namespace gb::calc {

namespace {
// Values in warnings: whole nH for AL, up to four significant digits otherwise.
QString Nh(double al) { return al >= 10 ? QString::number(al, 'f', 0) : QString::number(al, 'g', 3); }
QString Brief(double v) { return QString::number(v, 'g', 4); }
}  // namespace

double UngappedAl(double Ae, double le, double mui) {
  return le > 0 ? gb::magnetics::Mu0 * mui * Ae / le * 1e6 : 0.0;
}

double AirPathAl(double Ae, double le) { return UngappedAl(Ae, le, 1.0); }

QString AlAboveUngappedWarning(double ungappedAl) {
  return QStringLiteral("No air gap gives this AL: the core without gap has AL = %1 nH.").arg(Nh(ungappedAl));
}

QString AlBelowAirPathWarning(double airPathAl) {
  return QStringLiteral("No air gap gives this AL: below AL = %1 nH the effective permeability µe would be "
                        "less than 1.")
      .arg(Nh(airPathAl));
}

QString GapTooLongWarning(double le) {
  return QStringLiteral("The air gap must be shorter than the magnetic path length le = %1 mm.").arg(Brief(le));
}

QString NegativeGapWarning() { return QStringLiteral("The air gap must not be negative."); }

QString FringeAlRangeWarning(double alAtMaxGap, double alAtMinGap) {
  return QStringLiteral(
             "This AL needs an air gap outside the fringe-flux model's range %1 to %2 mm "
             "(AL = %3 to %4 nH).")
      .arg(Brief(kFringeGapMin), Brief(kFringeGapMax), Nh(alAtMaxGap), Nh(alAtMinGap));
}

QString GapBeyondModelsWarning(double s) {
  return QStringLiteral(
             "The air gap s = %1 mm is longer than %2 mm, the longest gap the fringe-flux model holds: "
             "the gap formula of this design leaves the fringe flux out, and at such a gap the real AL "
             "is far higher. Take a larger core or a larger drop dµrev!")
      .arg(Brief(s), Brief(kFringeGapMax));
}

QString MueOutOfRangeWarning(double mue, double mui) {
  return QStringLiteral("No air gap gives this AL: µe = %1 lies outside 1 to µi = %2.").arg(Brief(mue), Brief(mui));
}

QString ResultOutOfRangeWarning() {
  return QStringLiteral("The result is out of range: check the input values.");
}

}  // namespace gb::calc
