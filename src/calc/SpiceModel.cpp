#include "SpiceModel.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

#include "calc/Adviser.h"
#include "calc/DcBias.h"
#include "calc/PowerLoss.h"
#include "calc/TRow.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/Constants.h"
#include "magnetics/CoreFormulas.h"

namespace gb::calc {

namespace m = gb::magnetics;

namespace {

// A value in the netlist: 12 significant digits, "." and "e" whatever the
// locale (SPICE reads "1e-05" as 1e-5; no scale suffixes are written).
QString Netlist(double v) { return QString::number(v, 'g', 12); }
// A component value: 15 digits, the double's own precision.
QString Exact(double v) { return QString::number(v, 'g', 15); }
// A value in a comment line.
QString Short(double v) { return QString::number(v, 'g', 6); }

// Text from the catalogue or the user in a comment line: printable ASCII only,
// so that no character can end the comment (a line break would start a
// netlist line) or upset a simulator that reads the file as 8-bit text.
QString Ascii(const QString& text) {
  QString out;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0x7f)
      out += c;
    else if (u == 0x00b5 || u == 0x03bc)  // micro sign, Greek mu
      out += QLatin1Char('u');
    else if (u == 0x00b2)
      out += QStringLiteral("^2");
    else if (u == 0x00b3)
      out += QStringLiteral("^3");
    else if (u == 0x00b0)
      out += QStringLiteral("deg");
    else if (u == 0x2126 || u == 0x03a9)
      out += QStringLiteral("Ohm");
    else
      out += QLatin1Char('?');
  }
  return out;
}

// Comment text as "* " lines of at most about 78 characters, continued
// with "*   ".
void Comment(QStringList& lines, const QString& text) {
  QString line;
  bool first = true;
  for (const QString& w : Ascii(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (!line.isEmpty() && line.size() + 1 + w.size() > 78) {
      lines << line;
      line.clear();
    }
    if (line.isEmpty()) {
      line = (first ? QStringLiteral("* ") : QStringLiteral("*   ")) + w;
      first = false;
    } else {
      line += QLatin1Char(' ') + w;
    }
  }
  if (!line.isEmpty()) lines << line;
}

// "uramp(i(VL)-0.5)", "uramp(-i(VL)-0.5)" (no shift at 0).
QString Ramp(bool negative, double x) {
  QString arg = negative ? QStringLiteral("-i(VL)") : QStringLiteral("i(VL)");
  if (x != 0) arg += QLatin1Char('-') + Netlist(x);
  return QStringLiteral("uramp(%1)").arg(arg);
}

}  // namespace

QString SpiceSubcktName(const QString& core, const QString& material) {
  QString name;
  bool separate = false;
  for (const QChar c : core + QLatin1Char(' ') + material) {
    const char16_t u = c.unicode();
    const bool keep = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (!keep) {
      separate = true;
      continue;
    }
    if (separate && !name.isEmpty()) name += QLatin1Char('_');
    name += c;
    separate = false;
  }
  if (name.isEmpty()) name = QStringLiteral("INDUCTOR");
  if (!(name.front() >= QLatin1Char('A') && name.front() <= QLatin1Char('Z')) &&
      !(name.front() >= QLatin1Char('a') && name.front() <= QLatin1Char('z')))
    name.prepend(QStringLiteral("L_"));
  // Some simulators cut names; keep them short enough to stay distinct.
  name.truncate(40);
  while (name.endsWith(QLatin1Char('_'))) name.chop(1);
  return name;
}

TWarnings CheckSpiceOptions(const TSpiceOptions& o) {
  for (const auto& [range, value] : {std::pair{&kSpiceRacFRange, o.racF}, std::pair{&kSpiceLayersRange, o.layers},
                                     std::pair{&kSpiceLossFRange, o.lossF}, std::pair{&kSpiceLossBRange, o.lossB}})
    if (auto refused = RangeRefusal(*range, value)) return {*refused};
  if ((o.lossF > 0) != (o.lossB > 0))
    return {{kSpiceLossNeedsBoth, QString::fromLatin1(o.lossF > 0 ? kSpiceLossBRange.box : kSpiceLossFRange.box)}};
  if (o.layers > 0 && !(o.racF > 0)) return {{kSpiceLayersNeedRac, QString::fromLatin1(kSpiceRacFRange.box)}};
  return {};
}

TSpiceModel BuildSpiceModel(const TSpiceInputs& in) {
  TSpiceModel out;
  out.name = SpiceSubcktName(in.core, in.material);
  auto refuse = [&out](const QString& text) {
    out.warnings.push_back({text, {}});
    out.text.clear();
    return out;
  };
  if (!(in.n > 0) || !(in.al > 0) || !std::isfinite(in.n) || !std::isfinite(in.al))
    return refuse(QStringLiteral("No SPICE model: the design has no turns or no AL value!"));
  if (!(in.rdc > 0) || !std::isfinite(in.rdc))
    return refuse(QStringLiteral("No SPICE model: the winding has no resistance to model (no wire, or the core has "
                                 "no mean length of turn Ln)!"));

  // The table: L(0) = N²·AL, then the curve's points while the current rises
  // and L is a positive number.
  const double l0 = in.n * in.n * in.al * 1e-6;  // mH
  std::vector<m::TRealPoint> table{{0, l0}};
  QString turnsBack;
  for (const auto& p : in.curve) {
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !(p.Y > 0) || !(p.X > table.back().X)) {
      turnsBack = QStringLiteral("the curve stops rising in current (or has no valid inductance) after I = %1 A")
                      .arg(Short(table.back().X));
      break;
    }
    table.push_back(p);
  }
  if (table.size() < 2) return refuse(QStringLiteral("No SPICE model: the design has no roll-off curve!"));
  out.l0 = l0;
  out.rdc = in.rdc;
  out.lastCurrent = table.back().X;

  // Slopes of L [H/A] between the points, 0 past the last one, and their
  // changes c_k at each point.
  const std::size_t count = table.size();
  std::vector<double> slope(count, 0.0);
  for (std::size_t k = 0; k + 1 < count; ++k)
    slope[k] = (table[k + 1].Y - table[k].Y) * 1e-3 / (table[k + 1].X - table[k].X);
  const double l0H = l0 * 1e-3;

  // Notes (warning lines of the file).
  const QString end = in.curveEnd.isEmpty() ? turnsBack : in.curveEnd;
  out.notes << QStringLiteral(
                   "The roll-off table ends at I = %1 A (L = %2 mH)%3. Beyond it this model keeps L flat at that "
                   "value, while a real core goes on saturating: do not trust it past %1 A.")
                   .arg(Short(table.back().X), Short(table.back().Y),
                        end.isEmpty() ? QString() : QStringLiteral(": ") + end);

  // Rac: a series element that is zero at DC and Rac - Rdc at f: a high-pass
  // of the current (corner fc = f/10) times Rx, so that
  // Re Z = Rx·q²/(1 + q²) = Rac − Rdc at q = f/fc = 10.
  std::optional<double> rx;
  double fc = 0;
  if (in.rac) {
    if (!(in.rac->rac >= in.rdc) || !std::isfinite(in.rac->rac) || !(in.rac->f > 0)) {
      out.warnings.push_back({QStringLiteral("No Rac in the SPICE model: Rac must be at least Rdc!"), {}});
      out.notes << out.warnings.back().text;
    } else {
      out.rac = in.rac->rac;
      constexpr double q = 10;
      fc = in.rac->f / q;
      if (in.rac->rac > in.rdc) rx = (in.rac->rac - in.rdc) * (1 + q * q) / (q * q);
    }
  }
  // Core loss: Rp = U²/Pcore for a sinusoidal flux of amplitude B̂ at f.
  double urms = 0, pcore = 0;
  if (in.coreLoss) {
    const TSpiceCoreLoss& c = *in.coreLoss;
    urms = 2 * m::Pi * c.f * 1e3 * in.n * c.ae * 1e-6 * c.bPeak * 1e-3 / std::sqrt(2.0);
    pcore = c.pv * 1e3 * c.ve * 1e-9;
    const double rp = urms * urms / pcore;
    if (!(rp > 0) || !std::isfinite(rp)) {
      out.warnings.push_back({QStringLiteral("No core loss in the SPICE model: the loss figure is not valid!"), {}});
      out.notes << out.warnings.back().text;
    } else {
      out.rp = rp;
    }
  }

  QStringList lines;
  const QString name = out.name;
  lines << QStringLiteral("* %1: SPICE model of a gapped inductor under DC bias").arg(name);
  Comment(lines, QStringLiteral("Made by Gaussbench %1 on %2.").arg(in.version, in.date));
  lines << QStringLiteral("*");
  Comment(lines, QStringLiteral("Core %1, grade %2, material data at %3 degC.")
                     .arg(in.core, in.material, Short(in.temperature)));
  Comment(lines, QStringLiteral("Air gap s = %1 mm, N = %2 turns, AL = %3 nH: L(0) = N^2*AL = %4 mH.")
                     .arg(Short(in.gap), Short(in.n), Short(in.al), Netlist(l0)));
  if (!in.asked.isEmpty()) Comment(lines, QStringLiteral("Designed for %1.").arg(in.asked));
  Comment(lines, QStringLiteral("Wire %1: Rdc = %2 Ohm (copper %3 Ohm*m, mean length of turn %4 mm).")
                     .arg(in.wire, Exact(in.rdc), Short(m::RhoCopper), Short(in.ln)));
  if (out.rac) {
    // The high-pass also adds (Rac − Rdc)/q of reactance at f: a small inductance.
    const double extra = rx ? (*out.rac - in.rdc) / 10 / (2 * m::Pi * in.rac->f * 1e3) : 0;
    // Well below the corner the high-pass is an inductance Rx/(2π·fc).
    const double low = rx ? *rx / (2 * m::Pi * fc * 1e3) : 0;
    Comment(lines, QStringLiteral("Rac = %1 Ohm at f = %2 kHz (Dowell, %3 layers). The series resistance is Rdc at "
                                  "DC and rises to Rac at %2 kHz (first order, corner at %4 kHz, adding %5 nH "
                                  "at %2 kHz, but up to %6 uH well below %4 kHz, where L reads that much high); "
                                  "Rac is valid at %2 kHz only.")
                       .arg(Netlist(*out.rac), Short(in.rac->f), Short(in.rac->layers), Short(fc), Short(extra * 1e9),
                            Short(low * 1e6)));
  }
  if (out.rp) {
    const TSpiceCoreLoss& c = *in.coreLoss;
    Comment(lines, QStringLiteral("Core loss: Rp = U^2/Pcore = %1 Ohm across the inductance, valid only at f = %2 "
                                  "kHz and a sinusoidal flux of amplitude B = %3 mT: U = %4 V rms, Pcore = Pv*Ve = "
                                  "%5 W (Pv = %6 kW/m^3 at %7 degC, from loss data without DC bias).")
                       .arg(Netlist(*out.rp), Short(c.f), Short(c.bPeak), Short(urms), Short(pcore), Short(c.pv),
                            Short(in.temperature)));
  }
  lines << QStringLiteral("*");
  Comment(lines, QStringLiteral("Pins 1 and 2; use as: X1 a b %1").arg(name));
  Comment(lines, QStringLiteral(
                     "The inductance is the small-signal (reversible) inductance L(I) = dPhi/dI over the DC current "
                     "I, as the DC-bias page draws it (Lrev over Idc), linear between the table's points and "
                     "symmetric in +-I. The flux linkage Phi(I) is its exact integral: Phi(I) = L(0)*I + sum "
                     "c_k/2*(uramp(I-I_k)^2 - uramp(-I-I_k)^2), c_k the change of slope of L at I_k. BPHI gives "
                     "Phi(I)/L(0) (in A), CPHI = L(0) turns it into dPhi/dt, HL puts that across the terminals."));
  Comment(lines, QStringLiteral(
                     "Constructs: R, C, zero-volt V sources, H and E sources and one B source V= using only + - *, "
                     "numbers, i() of a V source and uramp(): the common subset of ngspice and LTspice. No L "
                     "element, no table() or pwl() function (the two simulators differ there)."));
  out.notes << in.warnings;
  for (const QString& note : out.notes) Comment(lines, QStringLiteral("WARNING: ") + note);
  lines << QStringLiteral("*");
  lines << QStringLiteral("* Roll-off table: I [A], L [mH]");
  for (const auto& p : table) lines << QStringLiteral("*   %1  %2").arg(Netlist(p.X), Netlist(p.Y));
  lines << QStringLiteral("*");

  lines << QStringLiteral(".subckt %1 1 2").arg(name);
  // The winding resistance (and the rise to Rac).
  if (rx) {
    lines << QStringLiteral("VT 1 10 0");
    lines << QStringLiteral("RDC 10 11 %1").arg(Exact(in.rdc));
    lines << QStringLiteral("EAC 11 3 ni nlp %1").arg(Exact(*rx));
    lines << QStringLiteral("HI ni 0 VT 1");
    lines << QStringLiteral("RLP ni nlp 1");
    lines << QStringLiteral("CLP nlp 0 %1").arg(Netlist(1 / (2 * m::Pi * fc * 1e3)));
  } else {
    lines << QStringLiteral("RDC 1 3 %1").arg(Exact(in.rdc));
  }
  // The inductance.
  lines << QStringLiteral("VL 3 4 0");
  lines << QStringLiteral("HL 4 2 VC 1");
  lines << QStringLiteral("BPHI phi 0 V=i(VL)");
  for (std::size_t k = 0; k < count; ++k) {
    const double c = slope[k] - (k > 0 ? slope[k - 1] : 0.0);
    if (c == 0) continue;
    const double x = table[k].X;
    const QString pos = Ramp(false, x), neg = Ramp(true, x);
    lines << QStringLiteral("+ %1%2*(%3*%3-%4*%4)")
                 .arg(c / (2 * l0H) >= 0 ? QStringLiteral("+") : QString(), Netlist(c / (2 * l0H)), pos, neg);
  }
  lines << QStringLiteral("CPHI phi pc %1").arg(Exact(l0H));
  lines << QStringLiteral("VC pc 0 0");
  if (out.rp) lines << QStringLiteral("RP 3 2 %1").arg(Exact(*out.rp));
  lines << QStringLiteral(".ends %1").arg(name);
  out.text = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1();
  return out;
}

namespace {

struct TWireRow {
  double d = 0;    // bare diameter, mm
  double fcu = 0;  // copper factor
};

// The wire table's row the wire lookup names "GROESSE (AWG n)".
std::optional<TWireRow> WireRow(const gb::data::TDm& dm, const QString& wire) {
  if (wire.isEmpty()) return std::nullopt;
  gb::data::TDataSet rows;
  try {
    rows = dm.Query(QStringLiteral("SELECT AWG, GROESSE, FCU FROM DRAHT\nORDER BY AWG"));
  } catch (const gb::data::DataError&) {
    throw gb::data::NoDataError();
  }
  for (int r = 0; r < rows.RowCount(); ++r) {
    const QString text = rows.Text(r, QStringLiteral("GROESSE")) + QStringLiteral(" (AWG ") +
                         rows.Text(r, QStringLiteral("AWG")) + QLatin1Char(')');
    if (text == wire)
      return TWireRow{rows.Number(r, QStringLiteral("GROESSE")), rows.Number(r, QStringLiteral("FCU"))};
  }
  return std::nullopt;
}

}  // namespace

TSpiceModel SpiceModelOfDesign(gb::data::TDm& dm, const TSpiceDesign& design, const TSpiceOptions& options,
                               const QString& version, const QString& date) {
  TSpiceInputs in;
  in.core = design.core;
  in.material = design.material;
  in.temperature = design.temperature == 1 ? 100 : 25;
  in.gap = design.gap;
  in.al = design.al;
  in.n = design.n;
  in.asked = design.asked;
  in.wire = design.wire;
  in.ln = design.Ln;
  in.curve = design.curve;
  in.curveEnd = design.curveEnd;
  in.warnings = design.warnings;
  in.version = version;
  in.date = date;

  TWarnings warnings;
  const std::optional<TWireRow> wire = WireRow(dm, design.wire);
  // The wire page's DC resistance, unrounded: ρ·Ln·N over the bare cross-section.
  if (wire && wire->d > 0)
    in.rdc = m::RhoCopper * (design.Ln * 1e-3) * design.n / (m::Pi / 4 * (wire->d * 1e-3) * (wire->d * 1e-3));

  if (options.racF > 0 && in.rdc > 0) {
    double layers = options.layers;
    if (!(layers > 0) && wire->fcu > 0 && design.hWickel > 0) {
      // As many layers as N turns of the insulated wire need in the winding height.
      const double perLayer = std::floor(design.hWickel / (wire->d / std::sqrt(wire->fcu)));
      if (perLayer >= 1) layers = std::ceil(design.n / perLayer);
    }
    if (!(layers > 0)) {
      warnings.push_back({QStringLiteral("No Rac in the SPICE model: the core has no winding height to lay out the "
                                         "turns; give the number of layers!"),
                          QString::fromLatin1(kSpiceLayersRange.box)});
    } else {
      const double fr = m::GetFr(wire->d, options.racF, layers);
      if (!(fr > 0) || !std::isfinite(fr))
        warnings.push_back({QStringLiteral("No Rac in the SPICE model at %1 kHz: the wire is thicker than 400 skin "
                                           "depths, beyond the Dowell formula!")
                                .arg(Short(options.racF)),
                            QString::fromLatin1(kSpiceRacFRange.box)});
      else
        in.rac = TSpiceRac{options.racF, fr * in.rdc, layers};
    }
  }

  if (options.lossF > 0 && options.lossB > 0) {
    double pv = 0;
    try {
      pv = LookupPvValue(dm, design.material, options.lossF, options.lossB, in.temperature);
      if (!(pv > 0)) pv = InterpolatePvValue(dm, design.material, kPvVolume, options.lossF, in.temperature, options.lossB);
    } catch (const gb::data::NoDataError&) {
      pv = 0;  // a grade without loss data
    }
    if (pv > 0 && std::isfinite(pv))
      in.coreLoss = TSpiceCoreLoss{options.lossF, options.lossB, pv, design.Ae * design.le, design.Ae};
    else
      warnings.push_back({QStringLiteral("No core loss in the SPICE model: %1 has no loss figure at f = %2 kHz, B = "
                                         "%3 mT, %4 °C!")
                              .arg(design.material, Short(options.lossF), Short(options.lossB),
                                   Short(in.temperature)),
                          QString::fromLatin1(kSpiceLossFRange.box)});
  }

  // What could not be modelled is said in the file too.
  for (const TWarning& w : warnings) in.warnings << w.text;
  TSpiceModel out = BuildSpiceModel(in);
  out.warnings.insert(out.warnings.begin(), warnings.begin(), warnings.end());
  return out;
}

namespace {

// The model of the DC-bias page's design; with `advised`, of the adviser's
// row for it (its wire, and refused where the page designs otherwise).
TSpiceModel PageDesignModel(gb::data::TDm& dm, TDcBiasInputs in, const TRow& core, const QString& coreName,
                            const TSpiceOptions& options, const QString& version, const QString& date,
                            const TInductorDesign* advised, const QString& requirement) {
  // The design of the input group and its curve, on "Lrev" over "Idc".
  in.copyToPlot = true;
  in.xAxis = 1;
  in.yAxis = 1;
  const TDcBiasResults r = CalculateDCBias(dm, in);
  if (!r.design || !r.curve || r.curve->points.empty()) {
    TSpiceModel refused;
    refused.name = SpiceSubcktName(coreName, in.materialName);
    refused.warnings = r.warnings;
    if (refused.warnings.empty())
      refused.warnings.push_back({QStringLiteral("No SPICE model: the page has no design for these inputs!"), {}});
    return refused;
  }

  if (advised) {
    const auto same = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); };
    if (!same(r.design->s, advised->s) || !same(r.design->al, advised->al) || !same(r.design->n, advised->n)) {
      TSpiceModel refused;
      refused.name = SpiceSubcktName(coreName, in.materialName);
      refused.warnings.push_back(
          {QStringLiteral("No SPICE model: \"DC-BIAS\" designs %1 in %2 with s = %3 mm, AL = %4 nH, N = %5, not as the "
                          "adviser's row!")
               .arg(coreName, in.materialName, Short(r.design->s), Short(r.design->al), Short(r.design->n)),
           {}});
      return refused;
    }
  }

  TSpiceDesign d;
  d.core = coreName;
  d.material = in.materialName;
  d.temperature = in.temperature;
  d.Ae = in.Ae;
  d.le = in.le;
  d.Ln = core.Number(QStringLiteral("Ln"));
  d.hWickel = core.Number(QStringLiteral("hWickel"));
  d.gap = r.design->s;
  d.al = r.design->al;
  d.n = r.design->n;
  d.wire = r.design->wire;
  d.curve = r.curve->points;
  // The curve has a point for each tenth of the Langevin argument up to 10
  // and stops early where the grade's µa(B) table ends.
  const double Bs = in.temperature == 1 ? in.Bs100 : in.Bs25;
  const std::size_t points = r.curve->points.size();
  d.curveEnd = points >= 100
                   ? QStringLiteral("the end of the page's magnetisation model (Langevin argument 10, B = 0.9*Bs = "
                                    "%1 mT)")
                         .arg(Short(m::GetBx(10, Bs)))
                   : QStringLiteral("the grade's amplitude-permeability table ends after B = %1 mT")
                         .arg(Short(m::GetBx(static_cast<double>(points) / 10, Bs)));
  d.asked = QStringLiteral("L = %1 mH at Idc = %2 A with a drop of the reversible permeability of %3 %")
                .arg(Short(in.L), Short(in.Idc), Short(in.dmurev));
  if (advised) {
    d.wire = advised->wire;
    d.asked += QStringLiteral("; design adviser: ") + requirement;
  }

  // The design's own warnings (a gap beyond the fringe-flux model, ...) go into the file.
  for (const TWarning& w : r.warnings) d.warnings << w.text;
  TSpiceModel out = SpiceModelOfDesign(dm, d, options, version, date);
  if (out.text.isEmpty()) out.warnings.insert(out.warnings.begin(), r.warnings.begin(), r.warnings.end());
  return out;
}

}  // namespace

TSpiceModel DcBiasSpiceModel(gb::data::TDm& dm, TDcBiasInputs in, const TRow& core, const QString& coreName,
                             const TSpiceOptions& options, const QString& version, const QString& date) {
  return PageDesignModel(dm, std::move(in), core, coreName, options, version, date, nullptr, QString());
}

TSpiceModel AdviserSpiceModel(gb::data::TDm& dm, const TInductorRequirement& req, const TInductorDesign& design,
                              const TRow& core, const TRow& material, const QString& version, const QString& date) {
  TDcBiasInputs in;
  in.L = req.L;
  in.Idc = req.Idc;
  in.dmurev = req.drop;
  in.temperature = 1;  // the adviser designs at 100 °C
  in.SetSelection(core, material);
  TSpiceOptions options;
  options.racF = req.f;
  options.layers = design.layers;
  const QString requirement =
      QStringLiteral("ripple %1 A at %2 kHz, D = %3, Ta = %4 °C, dT = %5 K, fCu = %6")
          .arg(Short(req.ripple), Short(req.f), Short(req.duty), Short(req.Ta), Short(req.dT), Short(req.fCu));
  return PageDesignModel(dm, std::move(in), core, design.kerntyp, options, version, date, &design, requirement);
}

}  // namespace gb::calc
