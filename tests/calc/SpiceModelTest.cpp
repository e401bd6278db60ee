#include "calc/SpiceModel.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestCatalogue.h"
#include "calc/DcBias.h"
#include "calc/TRow.h"
#include "data/TDm.h"

using namespace gb::calc;
using gb::magnetics::TRealPoint;
using gb::test::OpenCatalogue;

namespace {

QStringList Lines(const QByteArray& text) { return QString::fromLatin1(text).split('\n', Qt::SkipEmptyParts); }

// The comments as one text (wrapped lines joined by a blank).
QString CommentText(const QByteArray& text) {
  QStringList words;
  for (const QString& line : Lines(text))
    if (line.startsWith('*')) words << line.mid(1).trimmed();
  return words.join(' ');
}

// The netlist lines (neither comments nor continuations), first word only.
QStringList Elements(const QByteArray& text) {
  QStringList out;
  for (const QString& line : Lines(text))
    if (!line.startsWith('*') && !line.startsWith('+')) out << line.section(' ', 0, 0);
  return out;
}

// The value of a two-node element ("RDC 1 3 0.04") or of the last field of a line.
double Value(const QByteArray& text, const QString& element) {
  for (const QString& line : Lines(text))
    if (line.startsWith(element + ' ')) return line.section(' ', -1).toDouble();
  ADD_FAILURE() << "no " << element.toStdString();
  return 0;
}

// The flux terms of the B source, c·(uramp(I − x)² − uramp(−I − x)²), read
// back from the file: the model the simulator evaluates.
struct TFluxTerm {
  double c = 0;
  double x = 0;
};
std::vector<TFluxTerm> FluxTerms(const QByteArray& text) {
  static const QRegularExpression term(
      R"(^\+ \+?(-?[0-9.eE+-]+)\*\(uramp\(i\(VL\)(?:-([0-9.eE+-]+))?\)\*uramp\(i\(VL\)(?:-[0-9.eE+-]+)?\)-)"
      R"(uramp\(-i\(VL\)(?:-[0-9.eE+-]+)?\)\*uramp\(-i\(VL\)(?:-[0-9.eE+-]+)?\)\)$)");
  std::vector<TFluxTerm> terms;
  bool inB = false;
  for (const QString& line : Lines(text)) {
    if (line.startsWith("BPHI phi 0 V=i(VL)")) {
      inB = true;
      continue;
    }
    if (!inB) continue;
    if (!line.startsWith('+')) break;
    const auto match = term.match(line);
    EXPECT_TRUE(match.hasMatch()) << line.toStdString();
    terms.push_back({match.captured(1).toDouble(), match.captured(2).isEmpty() ? 0 : match.captured(2).toDouble()});
  }
  return terms;
}
double Ramp(double v) { return std::max(v, 0.0); }
// Φ(I)/L(0) [A] as the B source gives it.
double PhiOverL0(const std::vector<TFluxTerm>& terms, double I) {
  double v = I;
  for (const auto& t : terms) v += t.c * (Ramp(I - t.x) * Ramp(I - t.x) - Ramp(-I - t.x) * Ramp(-I - t.x));
  return v;
}
// The small-signal inductance [mH] the simulator sees at bias I: dΦ/dI.
double SmallSignalL(const QByteArray& text, double l0, double I) {
  const auto terms = FluxTerms(text);
  const double h = 1e-7;
  return (PhiOverL0(terms, I + h) - PhiOverL0(terms, I - h)) / (2 * h) * l0;
}

// A design with a curve worked by hand: N = 10, AL = 100 nH, L(0) = 0.01 mH.
TSpiceInputs Design() {
  TSpiceInputs in;
  in.core = "E 25/13/7";
  in.material = "KX3";
  in.temperature = 25;
  in.gap = 0.25;
  in.al = 100;
  in.n = 10;
  in.asked = "L = 0.01 mH at Idc = 2 A";
  in.wire = "0.5 (AWG 24)";
  in.rdc = 0.123456789012345;
  in.ln = 50;
  in.curve = {{1, 0.0099}, {2, 0.009}, {3, 0.006}, {4, 0.003}};
  in.curveEnd = "the table ends";
  in.version = "9.9.9";
  in.date = "2024-05-06";
  return in;
}

// The curve of Design() with L(0), linear between the points, flat past the last.
double CurveL(double I) {
  const std::vector<TRealPoint> p{{0, 0.01}, {1, 0.0099}, {2, 0.009}, {3, 0.006}, {4, 0.003}};
  I = std::fabs(I);
  if (I >= p.back().X) return p.back().Y;
  for (std::size_t k = 0; k + 1 < p.size(); ++k)
    if (I <= p[k + 1].X) return p[k].Y + (I - p[k].X) / (p[k + 1].X - p[k].X) * (p[k + 1].Y - p[k].Y);
  return 0;
}

}  // namespace

TEST(SpiceModel, SmallSignalInductanceIsTheCurveAndTheFluxItsIntegral) {
  const TSpiceModel m = BuildSpiceModel(Design());
  ASSERT_FALSE(m.text.isEmpty());
  EXPECT_DOUBLE_EQ(m.l0, 0.01);
  // On the points, between them, at zero bias, past the end (flat) and for
  // negative currents (symmetric).
  for (const double I : {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.7, 4.0, 4.5, 9.0, -0.5, -2.5, -6.0})
    EXPECT_NEAR(SmallSignalL(m.text, m.l0, I), CurveL(I), 1e-9) << "I = " << I;
  // Φ(4 A) by the trapezoids of the table: (0.00995 + 0.00945 + 0.0075 + 0.0045) mH·A,
  // not the chord L(4 A)·4 A = 0.012 mH·A.
  const auto terms = FluxTerms(m.text);
  EXPECT_NEAR(PhiOverL0(terms, 4) * m.l0, 0.0314, 1e-12);
  EXPECT_NEAR(PhiOverL0(terms, -4) * m.l0, -0.0314, 1e-12);
  EXPECT_NEAR(CurveL(4) * 4, 0.012, 1e-15);
  // The capacitor that turns Φ/L(0) into dΦ/dt is L(0) in farads.
  EXPECT_DOUBLE_EQ(Value(m.text, "CPHI"), 1e-5);
}

TEST(SpiceModel, HeaderNamesTheDesignAndTheNetlistIsTheExpectedOne) {
  const TSpiceModel m = BuildSpiceModel(Design());
  EXPECT_EQ(m.name, QStringLiteral("E_25_13_7_KX3"));
  for (const char* shown :
       {"Gaussbench 9.9.9 on 2024-05-06", "Core E 25/13/7, grade KX3, material data at 25 degC",
        "Air gap s = 0.25 mm, N = 10 turns, AL = 100 nH: L(0) = N^2*AL = 0.01 mH",
        "Designed for L = 0.01 mH at Idc = 2 A", "Wire 0.5 (AWG 24): Rdc = 0.123456789012345 Ohm",
        "mean length of turn 50 mm", "use as: X1 a b E_25_13_7_KX3"})
    EXPECT_TRUE(CommentText(m.text).contains(shown)) << shown;
  const QString text = QString::fromLatin1(m.text);
  for (const char* row : {"\n*   0  0.01\n", "\n*   3  0.006\n", "\n*   4  0.003\n"})
    EXPECT_TRUE(text.contains(row)) << row;
  // Plain ASCII, LF line ends.
  for (const char c : m.text) EXPECT_TRUE((c >= 0x20 && c < 0x7f) || c == '\n') << int(c);
  // Rdc exactly as given, then the inductance; no L element.
  EXPECT_EQ(Elements(m.text), (QStringList{".subckt", "RDC", "VL", "HL", "BPHI", "CPHI", "VC", ".ends"}));
  EXPECT_TRUE(text.contains(".subckt E_25_13_7_KX3 1 2\nRDC 1 3 0.123456789012345\n"));
  EXPECT_TRUE(text.endsWith(".ends E_25_13_7_KX3\n"));
  // No "^": it is XOR in one simulator's expressions, power in the other's.
  EXPECT_FALSE(text.section(".subckt", 1).contains('^'));
}

TEST(SpiceModel, WhereTheCurveEndsTheFileSaysSoAndKeepsLFlat) {
  const TSpiceModel m = BuildSpiceModel(Design());
  EXPECT_DOUBLE_EQ(m.lastCurrent, 4);
  ASSERT_EQ(m.notes.size(), 1);
  EXPECT_TRUE(m.notes[0].startsWith("The roll-off table ends at I = 4 A (L = 0.003 mH): the table ends."));
  EXPECT_TRUE(CommentText(m.text).contains("WARNING: The roll-off table ends at I = 4 A (L = 0.003 mH): the table ends."));
  EXPECT_TRUE(m.warnings.empty());  // not a failure: the file says it
  EXPECT_NEAR(SmallSignalL(m.text, m.l0, 20), 0.003, 1e-9);

  // A curve that stops rising in current ends there.
  TSpiceInputs turning = Design();
  turning.curve = {{1, 0.0099}, {2, 0.009}, {2, 0.008}, {3, 0.007}};
  turning.curveEnd.clear();
  const TSpiceModel t = BuildSpiceModel(turning);
  ASSERT_FALSE(t.text.isEmpty());
  EXPECT_DOUBLE_EQ(t.lastCurrent, 2);
  EXPECT_TRUE(t.notes[0].contains("stops rising in current")) << t.notes[0].toStdString();
  EXPECT_NEAR(SmallSignalL(t.text, t.l0, 2.5), 0.009, 1e-9);
}

TEST(SpiceModel, RefusesWhatCannotBeAModel) {
  struct Case {
    const char* what;
    void (*spoil)(TSpiceInputs&);
  };
  const Case cases[] = {
      {"no turns", [](TSpiceInputs& in) { in.n = 0; }},
      {"no AL", [](TSpiceInputs& in) { in.al = 0; }},
      {"AL not a number", [](TSpiceInputs& in) { in.al = std::nan(""); }},
      {"no winding resistance", [](TSpiceInputs& in) { in.rdc = 0; }},
      {"infinite resistance", [](TSpiceInputs& in) { in.rdc = INFINITY; }},
      {"no curve", [](TSpiceInputs& in) { in.curve.clear(); }},
      {"no valid first point", [](TSpiceInputs& in) { in.curve = {{1, std::nan("")}, {2, 0.009}}; }},
  };
  for (const Case& c : cases) {
    TSpiceInputs in = Design();
    c.spoil(in);
    const TSpiceModel m = BuildSpiceModel(in);
    EXPECT_TRUE(m.text.isEmpty()) << c.what;
    ASSERT_FALSE(m.warnings.empty()) << c.what;
    EXPECT_TRUE(m.warnings.front().text.startsWith("No SPICE model")) << c.what;
  }
}

TEST(SpiceModel, SafeSubcircuitNames) {
  const struct {
    const char* core;
    const char* material;
    const char* name;
  } cases[] = {
      {"ETD 34", "KX3", "ETD_34_KX3"},
      {"E 25/13/7", "KX1", "E_25_13_7_KX1"},
      {"RM 10 (low profile)", "KX10", "RM_10_low_profile_KX10"},
      {"3C core", "KX1", "L_3C_core_KX1"},
      {"µ-Kern Ü", "KX1", "Kern_KX1"},
      {"", "", "INDUCTOR"},
      {"*\n.include /etc/passwd\nR1 1 0 1", "KX1", "include_etc_passwd_R1_1_0_1_KX1"},
      {"A very long user core name that goes on and on", "KX1", "A_very_long_user_core_name_that_goes_on"},
  };
  for (const auto& c : cases) {
    const QString name = SpiceSubcktName(QString::fromUtf8(c.core), c.material);
    EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.core;
    EXPECT_LE(name.size(), 40);
    EXPECT_TRUE(QRegularExpression("^[A-Za-z][A-Za-z0-9_]*[A-Za-z0-9]$").match(name).hasMatch()) << c.core;
  }
}

// A user core's name is text from outside: in the file it stays inside comments.
TEST(SpiceModel, UserTextNeverBecomesANetlistLine) {
  TSpiceInputs in = Design();
  in.core = "Evil\n.include /etc/passwd\r\nR9 1 0 1 \u00b5";
  in.material = "KX3\n.end";
  in.wire = "0.5\n+ 1";
  const TSpiceModel m = BuildSpiceModel(in);
  ASSERT_FALSE(m.text.isEmpty());
  EXPECT_EQ(Elements(m.text), (QStringList{".subckt", "RDC", "VL", "HL", "BPHI", "CPHI", "VC", ".ends"}));
  EXPECT_TRUE(CommentText(m.text).contains("Core Evil?.include /etc/passwd??R9 1 0 1 u, grade KX3?.end,"));
  for (const char c : m.text) EXPECT_TRUE((c >= 0x20 && c < 0x7f) || c == '\n') << int(c);
}

TEST(SpiceModel, RacRisesFromRdcAtDcToRacAtItsFrequency) {
  TSpiceInputs in = Design();
  in.rac = TSpiceRac{100, 0.5, 2};
  const TSpiceModel m = BuildSpiceModel(in);
  ASSERT_FALSE(m.text.isEmpty());
  EXPECT_EQ(Elements(m.text), (QStringList{".subckt", "VT", "RDC", "EAC", "HI", "RLP", "CLP", "VL", "HL", "BPHI",
                                           "CPHI", "VC", ".ends"}));
  EXPECT_TRUE(CommentText(m.text).contains("Rac = 0.5 Ohm at f = 100 kHz (Dowell, 2 layers)"));
  // EAC adds Rx times the high-passed current (RLP·CLP): zero at DC, and
  // Re = Rx·q²/(1 + q²) at f with q = ωτ, so Rdc + Re = Rac exactly at f.
  const double rx = Value(m.text, "EAC");
  const double q = 2 * M_PI * 100e3 * Value(m.text, "RLP") * Value(m.text, "CLP");
  EXPECT_NEAR(q, 10, 1e-9);
  EXPECT_NEAR(Value(m.text, "RDC") + rx * q * q / (1 + q * q), 0.5, 1e-12);

  // Rac below Rdc is no Rac: the model keeps Rdc and says why.
  in.rac = TSpiceRac{100, 0.1, 2};
  const TSpiceModel low = BuildSpiceModel(in);
  ASSERT_FALSE(low.text.isEmpty());
  EXPECT_FALSE(Elements(low.text).contains("EAC"));
  ASSERT_EQ(low.warnings.size(), 1u);
  EXPECT_TRUE(low.notes.contains(low.warnings[0].text));
}

TEST(SpiceModel, CoreLossIsAParallelResistanceAtItsOperatingPoint) {
  // ETD 34 (Ae 97.3 mm², le 80.1 mm), N = 49, KX3 at 100 kHz, 50 mT, 25 °C:
  // U = 2π·100 kHz·49·97.3 mm²·50 mT/√2 = 105.91 V, Pcore = 16.04 kW/m³·7793.7 mm³
  // = 0.12501 W, Rp = U²/Pcore = 89730 Ω.
  TSpiceInputs in = Design();
  in.n = 49;
  in.coreLoss = TSpiceCoreLoss{100, 50, 16.04, 97.3 * 80.1, 97.3};
  const TSpiceModel m = BuildSpiceModel(in);
  ASSERT_TRUE(m.rp);
  EXPECT_NEAR(*m.rp, 89730.04, 0.01);
  EXPECT_NEAR(Value(m.text, "RP"), 89730.04, 0.01);
  // Across the inductance (node 3 to pin 2), not across Rdc: the DC resistance stays Rdc.
  EXPECT_TRUE(QString::fromLatin1(m.text).contains("\nRP 3 2 "));
  EXPECT_TRUE(CommentText(m.text).contains("valid only at f = 100 kHz and a sinusoidal flux of amplitude B = 50 mT"));
}

TEST(SpiceModel, OptionsAreCheckedLikeInputBoxes) {
  const struct {
    TSpiceOptions options;
    const char* refusal;  // start of the refusal; empty = accepted
    const char* focus;
  } cases[] = {
      {{}, "", ""},
      {{100, 0, 0, 0}, "", ""},
      {{100, 3, 100, 50}, "", ""},
      {{0, 0, 100, 0}, "The core loss needs both", "neSpiceLossB"},
      {{0, 0, 0, 50}, "The core loss needs both", "neSpiceLossF"},
      {{0, 4, 0, 0}, "Layers are used only for Rac", "neSpiceRacF"},
      {{-5, 0, 0, 0}, "Rac at f [kHz] must be", "neSpiceRacF"},
      {{1e6, 0, 0, 0}, "Rac at f [kHz] must be", "neSpiceRacF"},
      {{100, 0.5, 0, 0}, "Layers must be", "neSpiceLayers"},
      {{0, 0, 100, 5000}, "Core loss at B [mT] must be", "neSpiceLossB"},
      {{0, 0, std::nan(""), 50}, "Core loss at f [kHz] must be", "neSpiceLossF"},
  };
  for (const auto& c : cases) {
    const TWarnings w = CheckSpiceOptions(c.options);
    if (*c.refusal == 0) {
      EXPECT_TRUE(w.empty()) << w.front().text.toStdString();
      continue;
    }
    ASSERT_EQ(w.size(), 1u) << c.refusal;
    EXPECT_TRUE(w[0].text.startsWith(c.refusal)) << w[0].text.toStdString();
    EXPECT_EQ(w[0].focus, QString::fromLatin1(c.focus)) << c.refusal;
  }
}

namespace {
// The DC-bias worked design of the test catalogue: a core with Ae = le = 100,
// An = 50, Ln = 60 in KX1; 1 mH at 1 A with 10 % gives AL 504, N 45 and AWG 24.
TDcBiasInputs BiasInputs() {
  TDcBiasInputs in;
  in.Ae = 100;
  in.le = 100;
  in.An = 50;
  in.mui = 2000;
  in.Bs25 = 490;
  in.Bs100 = 390;
  in.materialName = "KX1";
  in.materialN = 1;
  return in;
}
gb::calc::TRow BiasCore() {
  gb::calc::TRow core;
  core.Set("Kerntyp", "T 100");
  core.Set("Ln", "60");
  core.Set("hWickel", "10");
  return core;
}
}  // namespace

TEST(SpiceModelOfDcBias, TheDesignItsWireAndWhereItsCurveEnds) {
  OpenCatalogue c;
  TDcBiasInputs in = BiasInputs();
  in.xAxis = 0;  // whatever the chart shows, the model takes L over I
  in.yAxis = 0;
  const TSpiceModel m = DcBiasSpiceModel(*c.dm, in, BiasCore(), "T 100", {}, "1.2.3", "2024-01-02");
  ASSERT_FALSE(m.text.isEmpty()) << m.warnings.front().text.toStdString();
  EXPECT_TRUE(m.warnings.empty());
  EXPECT_EQ(m.name, QStringLiteral("T_100_KX1"));
  EXPECT_DOUBLE_EQ(m.l0, 45 * 45 * 504e-6);
  // ρ·Ln·N/(π/4·d²) = 1.77935e-8 Ω·m · 60 mm · 45 / (π/4 · (0.511 mm)²), unrounded.
  EXPECT_NEAR(m.rdc, 0.234257478969, 1e-11);
  EXPECT_NEAR(Value(m.text, "RDC"), 0.234257478969, 1e-11);
  // The page's curve: 13 points up to 0.7903 A, then the µa(B) table ends.
  EXPECT_NEAR(m.lastCurrent, 0.7903429, 1e-7);
  ASSERT_EQ(m.notes.size(), 1);
  EXPECT_TRUE(m.notes[0].contains("the grade's amplitude-permeability table ends after B = 191.705 mT"))
      << m.notes[0].toStdString();
  const QString text = CommentText(m.text);
  for (const char* shown : {"Core T 100, grade KX1, material data at 25 degC", "Air gap s = 0.2 mm, N = 45 turns, AL = 504 nH",
                            "Designed for L = 1 mH at Idc = 1 A with a drop of the reversible permeability of 10 %",
                            "Wire 0.511 (AWG 24)", "Gaussbench 1.2.3 on 2024-01-02"})
    EXPECT_TRUE(text.contains(shown)) << shown;
  EXPECT_EQ(Lines(m.text).filter(QRegularExpression("^\\*   [0-9]")).size(), 14);  // L(0) and 13 points
  EXPECT_NEAR(SmallSignalL(m.text, m.l0, 0.0714027), 1.0201907, 1e-6);          // the curve's first point

  // At 100 °C the other µa column and Bs.
  in.temperature = 1;
  const TSpiceModel hot = DcBiasSpiceModel(*c.dm, in, BiasCore(), "T 100", {}, "1.2.3", "2024-01-02");
  ASSERT_FALSE(hot.text.isEmpty());
  EXPECT_TRUE(CommentText(hot.text).contains("material data at 100 degC"));
}

TEST(SpiceModelOfDcBias, OptionsTheCatalogueCanAndCannotServe) {
  OpenCatalogue c;
  // Rac at 100 kHz: 45 turns of AWG 24 (0.561 mm insulated) in 10 mm are 17
  // a layer, 3 layers.  The test catalogue has no loss table.
  const TSpiceModel m =
      DcBiasSpiceModel(*c.dm, BiasInputs(), BiasCore(), "T 100", {100, 0, 100, 50}, "1.2.3", "2024-01-02");
  ASSERT_FALSE(m.text.isEmpty());
  ASSERT_TRUE(m.rac);
  EXPECT_GT(*m.rac, m.rdc);
  EXPECT_TRUE(CommentText(m.text).contains("(Dowell, 3 layers)"));
  EXPECT_FALSE(m.rp);
  ASSERT_EQ(m.warnings.size(), 1u);
  EXPECT_EQ(m.warnings[0].text, QStringLiteral("No core loss in the SPICE model: KX1 has no loss figure at f = 100 kHz, "
                                               "B = 50 mT, 25 °C!"));
  EXPECT_TRUE(CommentText(m.text).contains("WARNING: No core loss in the SPICE model: KX1 has no loss figure at f = 100 "
                                          "kHz, B = 50 mT, 25 degC!"));
  EXPECT_FALSE(Elements(m.text).contains("RP"));

  // Layers given: those.
  const TSpiceModel five =
      DcBiasSpiceModel(*c.dm, BiasInputs(), BiasCore(), "T 100", {100, 5, 0, 0}, "1.2.3", "2024-01-02");
  EXPECT_TRUE(CommentText(five.text).contains("(Dowell, 5 layers)"));
  EXPECT_GT(*five.rac, *m.rac);

  // A core without winding height and no layers given: no Rac, said.
  gb::calc::TRow flat = BiasCore();
  flat.Set("hWickel", "0");
  const TSpiceModel noRac = DcBiasSpiceModel(*c.dm, BiasInputs(), flat, "T 100", {100, 0, 0, 0}, "1.2.3", "2024-01-02");
  ASSERT_FALSE(noRac.text.isEmpty());
  EXPECT_FALSE(noRac.rac);
  ASSERT_EQ(noRac.warnings.size(), 1u);
  EXPECT_EQ(noRac.warnings[0].focus, QStringLiteral("neSpiceLayers"));
}

TEST(SpiceModelOfDcBias, NoDesignNoModel) {
  OpenCatalogue c;
  // The page's own refusal comes back: an overload, an input out of range, no Ln.
  TDcBiasInputs overload = BiasInputs();
  overload.Idc = 1000;
  const TSpiceModel a = DcBiasSpiceModel(*c.dm, overload, BiasCore(), "T 100", {}, "1", "d");
  EXPECT_TRUE(a.text.isEmpty());
  ASSERT_FALSE(a.warnings.empty());
  EXPECT_EQ(a.warnings.front().text, BiasOverloadText(1, 1000, 10));

  TDcBiasInputs zero = BiasInputs();
  zero.dmurev = 0;
  const TSpiceModel b = DcBiasSpiceModel(*c.dm, zero, BiasCore(), "T 100", {}, "1", "d");
  EXPECT_TRUE(b.text.isEmpty());
  EXPECT_EQ(b.warnings.front().focus, QStringLiteral("neBiasDmurev"));

  gb::calc::TRow noLn = BiasCore();
  noLn.Set("Ln", "");
  const TSpiceModel d = DcBiasSpiceModel(*c.dm, BiasInputs(), noLn, "T 100", {}, "1", "d");
  EXPECT_TRUE(d.text.isEmpty());
  EXPECT_TRUE(d.warnings.front().text.contains("no mean length of turn")) << d.warnings.front().text.toStdString();
}

namespace {
class DeliveredSpice : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString path = QStringLiteral(GB_DELIVERED_CATALOGUE);
    if (!QFile::exists(path)) GTEST_SKIP() << "no delivered catalogue in this build";
    dm.Open(QFileInfo(path).absolutePath());
  }
  TSpiceModel Model(const QString& core, const QString& material, double L, double Idc, double drop,
                    const TSpiceOptions& options) {
    const gb::data::TDataSet cores =
        dm.Query("SELECT * FROM Kernform WHERE Kerntyp = :k AND Lp = 0 AND Loch = 0", {{"k", core}});
    const gb::data::TDataSet materials = dm.Query("SELECT * FROM Material WHERE Name = :n", {{"n", material}});
    EXPECT_EQ(cores.RowCount(), 1);
    TDcBiasInputs in;
    in.SetSelection(TRow::FromDataSet(cores, 0), TRow::FromDataSet(materials, 0));
    in.L = L;
    in.Idc = Idc;
    in.dmurev = drop;
    return DcBiasSpiceModel(dm, in, TRow::FromDataSet(cores, 0), core, options, "1", "d");
  }
  gb::data::TDm dm;
};
}  // namespace

// The README's choke: 0.5 mH at 3 A on an ETD 34 in KX3.
TEST_F(DeliveredSpice, TheReadmeChoke) {
  const TSpiceModel m = Model("ETD 34", "KX3", 0.5, 3, 10, {100, 0, 100, 50});
  ASSERT_FALSE(m.text.isEmpty());
  EXPECT_TRUE(m.warnings.empty());
  EXPECT_EQ(m.name, QStringLiteral("ETD_34_KX3"));
  EXPECT_DOUBLE_EQ(m.l0, 49 * 49 * 212e-6);
  // 1.77935e-8 Ω·m · 61.4 mm · 49 / (π/4 · (1.2908 mm)²)
  EXPECT_NEAR(m.rdc, 0.0409089223338, 1e-12);
  // KX3 at 100 kHz, 50 mT, 25 °C: 16.04 kW/m³ (a grid point of the table).
  ASSERT_TRUE(m.rp);
  EXPECT_NEAR(*m.rp, 89730.04, 0.01);
  // 16 turns of 1.347 mm a layer in 21.7 mm: 4 layers.
  EXPECT_TRUE(CommentText(m.text).contains("(Dowell, 4 layers)"));
  // The curve runs to the end of the Langevin range (100 points).
  EXPECT_NEAR(m.lastCurrent, 4.30355, 1e-5);
  EXPECT_TRUE(m.notes[0].contains("Langevin argument 10")) << m.notes[0].toStdString();
}

// Every displayed core in KX3 for a small choke: a model or a refusal, never
// a number that is not one.
TEST_F(DeliveredSpice, EveryDisplayedCoreGivesAModelOrARefusal) {
  const gb::data::TDataSet cores = dm.Query("SELECT * FROM Kernform WHERE Anzeige = 1");
  const gb::data::TDataSet materials = dm.Query("SELECT * FROM Material WHERE Name = 'KX3'");
  int models = 0;
  for (int r = 0; r < cores.RowCount(); ++r) {
    const TRow core = TRow::FromDataSet(cores, r);
    TDcBiasInputs in;
    in.SetSelection(core, TRow::FromDataSet(materials, 0));
    in.L = 0.1;
    in.Idc = 1;
    in.dmurev = 10;
    const TSpiceModel m = DcBiasSpiceModel(dm, in, core, core.Text("Kerntyp"), {100, 0, 100, 50}, "1", "d");
    const std::string where = core.Text("Kerntyp").toStdString();
    if (m.text.isEmpty()) {
      EXPECT_FALSE(m.warnings.empty()) << where;
      continue;
    }
    ++models;
    EXPECT_FALSE(QString::fromLatin1(m.text).contains(QRegularExpression("\\b(nan|inf)\\b",
                                                                        QRegularExpression::CaseInsensitiveOption)))
        << where;
    EXPECT_GT(m.l0, 0) << where;
    EXPECT_GT(m.lastCurrent, 0) << where;
  }
  EXPECT_GT(models, 50);
}
