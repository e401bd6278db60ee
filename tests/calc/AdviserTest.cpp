// The design adviser over the delivered catalogue: every design it ranks,
// recomputed through the page units one by one, meets every test it
// claims; the Pareto flags are exactly the non-dominated set; relaxing a
// requirement keeps the designs; a requirement nobody meets gives the
// failure counts.
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "calc/Adviser.h"
#include "calc/CoreLoss.h"
#include "calc/DcBias.h"
#include "calc/PowerLoss.h"
#include "calc/Ptrans.h"
#include "calc/TRow.h"
#include "calc/WireCalc.h"
#include "data/TDm.h"
#include "magnetics/Constants.h"
#include "magnetics/CoreFormulas.h"
#include "magnetics/Numeric.h"

using namespace gb::calc;
namespace m = gb::magnetics;

namespace {

class Adviser : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QFile::exists(QStringLiteral(GB_DELIVERED_CATALOGUE))) return;
    dm = new gb::data::TDm;
    dm->Open(QFileInfo(QStringLiteral(GB_DELIVERED_CATALOGUE)).absolutePath());
    catalogue = new TAdviserCatalogue(ReadAdviserCatalogue(*dm));
  }
  static void TearDownTestSuite() {
    delete catalogue;
    delete dm;
    catalogue = nullptr;
    dm = nullptr;
  }
  void SetUp() override {
    if (!dm) GTEST_SKIP() << "no delivered catalogue in this build";
  }

  // The displayed core row of a type and a grade's row, as the pages get them.
  static TRow Core(const QString& kerntyp) {
    static std::map<QString, TRow> rows;
    auto it = rows.find(kerntyp);
    if (it == rows.end()) {
      const auto set = dm->Query("SELECT * FROM Kernform WHERE Anzeige = 1 AND Kerntyp = :k", {{"k", kerntyp}});
      it = rows.emplace(kerntyp, TRow::FromDataSet(set, 0)).first;
    }
    return it->second;
  }
  static TRow Material(const QString& name) {
    const auto set = dm->Query("SELECT *, dT / 2 AS dt2 FROM Material WHERE Name = :n", {{"n", name}});
    return TRow::FromDataSet(set, 0);
  }

  static TAdviserInputs Choke(double L, double idc, double ripple, double f) {
    TAdviserInputs in;
    in.inductor.L = L;
    in.inductor.Idc = idc;
    in.inductor.ripple = ripple;
    in.inductor.f = f;
    return in;
  }
  static TAdviserInputs Transformer(double P, double f, int converter) {
    TAdviserInputs in;
    in.mode = TAdviserMode::kTransformer;
    in.transformer.P = P;
    in.transformer.f = f;
    in.transformer.converter = converter;
    return in;
  }

  static std::set<std::pair<QString, QString>> Keys(const TAdviserResults& r) {
    std::set<std::pair<QString, QString>> keys;
    for (const auto& d : r.inductors) keys.insert({d.kerntyp, d.gradeName});
    for (const auto& d : r.transformers) keys.insert({d.kerntyp, d.gradeName});
    return keys;
  }

  static gb::data::TDm* dm;
  static TAdviserCatalogue* catalogue;
};
gb::data::TDm* Adviser::dm = nullptr;
TAdviserCatalogue* Adviser::catalogue = nullptr;

}  // namespace

#ifdef GB_SANITIZED
constexpr std::size_t kSpread = 20;
#else
constexpr std::size_t kSpread = 100;
#endif

TEST_F(Adviser, EveryChokeDesignMeetsItsClaimsOnThePages) {
  TAdviserInputs shortDuty = Choke(0.05, 10, 3, 200);  // a short duty cycle, a hotter ambient
  shortDuty.inductor.duty = 0.3;
  shortDuty.inductor.Ta = 60;
  const TAdviserInputs requirements[] = {
      Choke(0.2, 5, 1, 100),  // the storage choke of a 100 kHz buck
      Choke(1, 2, 0, 50),     // a DC choke: no core loss
      shortDuty,
  };
  const gb::data::TDataSet wires = dm->Query("SELECT AWG, GROESSE, FCU FROM DRAHT ORDER BY AWG");
  int checked = 0, withLoss = 0, lossUnknown = 0, onWirePage = 0;
  for (const TAdviserInputs& in : requirements) {
    const TInductorRequirement& q = in.inductor;
    const TAdviserResults r = Advise(*catalogue, in);
    ASSERT_GT(r.feasible, 50);
    EXPECT_EQ(int(r.inductors.size()), r.feasible);
    const double T = q.Ta + q.dT;
    const double ratio = m::RoundHalfEven(*EquivalentFrequencyRatio(kContFlyback, q.duty, 0), 2);
    // The first hundred designs (what the user looks at) and a spread of
    // about a hundred over the rest of the list.
    const std::size_t stride = std::max<std::size_t>(1, r.inductors.size() / kSpread);
    for (std::size_t i = 0; i < r.inductors.size(); i += i < 100 ? 1 : stride) {
      const TInductorDesign& d = r.inductors[i];
      const std::string where = (d.kerntyp + " / " + d.gradeName).toStdString();
      const TRow core = Core(d.kerntyp), material = Material(d.gradeName);
      const double Ae = core.Number("Ae"), le = core.Number("le"), An = core.Number("An");

      // "DC-BIAS" at 100 °C shows this design, with nothing to warn about.
      TDcBiasInputs bias;
      bias.SetSelection(core, material);
      bias.temperature = 1;
      bias.L = q.L;
      bias.Idc = q.Idc;
      bias.dmurev = q.drop;
      const TDcBiasResults page = CalculateDCBias(*dm, bias);
      ASSERT_TRUE(page.design) << where;
      EXPECT_TRUE(page.warnings.empty()) << where;
      EXPECT_EQ(page.design->s, d.s) << where;
      EXPECT_EQ(page.design->al, d.al) << where;
      EXPECT_EQ(page.design->n, d.n) << where;
      EXPECT_EQ(page.design->mue, d.mue) << where;
      EXPECT_GT(d.s, 0) << where;
      // L: the page's turns and AL are the roundings of a pair with N²·AL = L.
      EXPECT_GE(q.L, m::GetL2(d.al - 0.5, d.n - 0.5) * (1 - 1e-12)) << where;
      EXPECT_LE(q.L, m::GetL2(d.al + 0.5, d.n + 0.5) * (1 + 1e-12)) << where;

      // Winding: the wire is the table's, its copper takes at most fCu of An,
      // its layers fit, and the next thicker wire does not fit.
      int row = -1;
      for (int w = 0; w < wires.RowCount(); ++w)
        if (wires.Number(w, "AWG") == d.awg) row = w;
      ASSERT_GE(row, 0) << where;
      auto fits = [&](int w, double* layers) {
        const double dw = wires.Number(w, "GROESSE"), overall = dw / std::sqrt(wires.Number(w, "FCU"));
        const double perLayer = std::floor(core.Number("hWickel") / overall);
        if (perLayer < 1) return false;
        const double count = std::ceil(d.n / perLayer);
        if (layers) *layers = count;
        return d.n * m::Pi * dw * dw / 4 <= q.fCu * An && count * overall <= An / core.Number("hWickel");
      };
      double layers = 0;
      EXPECT_TRUE(fits(row, &layers)) << where;
      EXPECT_EQ(layers, d.layers) << where;
      EXPECT_LE(d.fCu, q.fCu) << where;
      if (row > 0) {
        EXPECT_FALSE(fits(row - 1, nullptr)) << where << ": a thicker wire fits";
      }
      // Rdc as the wire page computes it for this wire: a pitch between this
      // wire's overall diameter and the next thicker one's makes the page
      // choose it.
      {
        const double overall = d.d / std::sqrt(wires.Number(row, "FCU"));
        const double thicker = row > 0 ? wires.Number(row - 1, "GROESSE") / std::sqrt(wires.Number(row - 1, "FCU"))
                                       : 2 * overall;
        // The page takes a whole number of layers, at least one: where no
        // count gives such a pitch (a few turns of a thick wire in one layer
        // leave room for a thicker one), the page cannot show this wire.
        TWireInputs w;
        w.SetSelection(core, material);
        w.neNTotal = d.n;
        w.neLayer = std::max(1.0, std::ceil(d.n * overall / core.Number("hWickel") - 1e-9));
        w.neWireFreq = q.f;
        if (core.Number("hWickel") * w.neLayer / d.n < thicker) {
          const TWireResults wp = CalculateWire(*dm, w);
          ASSERT_TRUE(wp.rdc) << where;
          EXPECT_EQ(wp.wireLength, d.d) << where;
          EXPECT_EQ(*wp.rdc, RoundShown(d.rdc, 3)) << where;
          ++onWirePage;
        }
      }
      EXPECT_DOUBLE_EQ(d.racRdc, m::GetFr(d.d, q.f, d.layers)) << where;
      const double rms = q.ripple / (2 * std::sqrt(3.0));
      EXPECT_NEAR(d.pCu, q.Idc * q.Idc * d.rdc + rms * rms * d.racRdc * d.rdc, 1e-12 * d.pCu) << where;

      // Flux: the working point of the full scan, the ripple's amplitude,
      // below Bs at 100 °C.
      const double mua0 = dm->FasterGetMuaB(d.gradeName + "T100", 0, true);
      dm->CloseMuaB();
      const double X0 = m::FindXnullScan(material.Number("Bs100"), mua0, q.L, material.Number("mui"), Ae * le, q.Idc,
                                         q.drop);
      const double bpk = m::GetBx(X0, material.Number("Bs100")) + q.L * q.ripple / (2 * d.n * Ae) * 1e6;
      EXPECT_NEAR(d.bpk, bpk, 1e-9 * bpk) << where;
      EXPECT_LT(bpk, material.Number("Bs100")) << where;

      // Core loss: the Pv page's reader at (f, B̂ac, Ta + ΔT), scaled by
      // r^(x−1) with x between the loss exponents of "Non-sinusoidal core
      // loss density" at the flux densities around B̂ac.
      if (q.ripple == 0) {
        EXPECT_EQ(d.pCore, 0.0) << where;
      } else if (d.pCore) {
        ++withLoss;
        const double sine = InterpolatePvValue(*dm, d.gradeName, kPvVolume, q.f, T, d.bac);
        ASSERT_TRUE(d.pvSine) << where;
        EXPECT_DOUBLE_EQ(*d.pvSine, sine) << where;
        std::vector<double> grid{13, 25, 50, 100, 141, 200, 300};
        const auto b = BracketOnGrid(grid, d.bac);
        ASSERT_TRUE(b) << where;
        const double r1 = std::pow(ratio, GetLossExponent(*dm, d.gradeName, b->lo, T) - 1);
        const double r2 = std::pow(ratio, GetLossExponent(*dm, d.gradeName, b->hi, T) - 1);
        EXPECT_GE(*d.pv / sine, std::min(r1, r2) * (1 - 1e-12)) << where;
        EXPECT_LE(*d.pv / sine, std::max(r1, r2) * (1 + 1e-12)) << where;
        EXPECT_NEAR(*d.pCore, *d.pv * core.Number("Ve") * 1e-6, 1e-12) << where;
        // The iGSE beside it tells the same story for this waveform.
        ASSERT_TRUE(d.pCoreIgse) << where;
        EXPECT_NEAR(*d.pCoreIgse / *d.pCore, 1.0, 0.35) << where;
      } else {
        ++lossUnknown;
        EXPECT_FALSE(d.pTotal || d.dT) << where;
      }

      // Temperature rise with the page's Rth.
      const double rth = PresetRth(core);
      ASSERT_GT(rth, 0) << where;
      if (d.pTotal) {
        EXPECT_NEAR(*d.dT, rth * (d.pCu + *d.pCore), 1e-9) << where;
        EXPECT_LE(*d.dT, q.dT) << where;
      } else {
        EXPECT_LE(rth * d.pCu, q.dT) << where;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 350);
  // (The wire page takes whole layers: for some designs no count gives the
  // pitch that makes it choose the adviser's wire: about half of them.)
  EXPECT_GT(onWirePage, checked / 3);
  EXPECT_GT(withLoss, 100);
  EXPECT_GT(lossUnknown, 10);  // the grades without loss tables stay, marked
}

TEST_F(Adviser, EveryTransformerDesignIsWhatPtransShows) {
  for (const TAdviserInputs& in : {Transformer(100, 100, 2), Transformer(20, 250, 0)}) {
    const TAdviserResults r = Advise(*catalogue, in);
    ASSERT_GT(r.feasible, 50);
    for (const TTransformerDesign& d : r.transformers) {
      const std::string where = (d.kerntyp + " / " + d.gradeName).toStdString();
      const TRow core = Core(d.kerntyp), material = Material(d.gradeName);
      TPtransInputs p;
      p.SetSelection(core, material);
      p.nePRth = PresetRth(core);
      p.nePFreq = in.transformer.f;
      p.rgPConverterType = in.transformer.converter;
      p.nePTfCu = in.transformer.fCu;
      p.neRacRdc = 1;
      p.nePTCu = p.nePTFe = in.transformer.dT / 2;
      const TPtransResults page = CalculatePtrans(p);
      ASSERT_TRUE(page.P) << where;
      EXPECT_EQ(*page.P, d.ptrans) << where;
      EXPECT_EQ(*page.dB, d.dB) << where;
      EXPECT_EQ(*page.J, d.J) << where;
      EXPECT_GE(d.ptrans, in.transformer.P) << where;
      EXPECT_DOUBLE_EQ(d.margin, d.ptrans / in.transformer.P) << where;
    }
  }
}

TEST_F(Adviser, ParetoFlagsAreExactlyTheNonDominatedDesigns) {
  auto check = [](const std::vector<std::pair<double, double>>& points, const std::vector<bool>& flags) {
    int front = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      bool dominated = false;
      for (std::size_t j = 0; j < points.size() && !dominated; ++j)
        dominated = points[j].first <= points[i].first && points[j].second <= points[i].second &&
                    (points[j].first < points[i].first || points[j].second < points[i].second);
      EXPECT_EQ(flags[i], !dominated) << i << ": " << points[i].first << ", " << points[i].second;
      front += flags[i];
    }
    return front;
  };
  // Ties in both coordinates and in one, on a small table of points.
  const std::vector<std::pair<double, double>> points{{1, 5}, {1, 5}, {1, 6}, {2, 4}, {2, 5}, {3, 4}, {4, 1}, {5, 1}};
  EXPECT_EQ(check(points, ParetoFront(points)), 4);

  const TAdviserResults choke = Advise(*catalogue, Choke(0.2, 5, 1, 100));
  std::vector<std::pair<double, double>> known;
  std::vector<bool> flags;
  for (const auto& d : choke.inductors) {
    if (!d.pTotal) {
      EXPECT_FALSE(d.pareto);
      continue;
    }
    known.push_back({d.ve, *d.pTotal});
    flags.push_back(d.pareto);
  }
  EXPECT_GE(check(known, flags), 3);

  const TAdviserResults flyback = Advise(*catalogue, Transformer(100, 100, 2));
  std::vector<std::pair<double, double>> margins;
  flags.clear();
  for (const auto& d : flyback.transformers) {
    margins.push_back({d.ve, -d.margin});
    flags.push_back(d.pareto);
  }
  EXPECT_GE(check(margins, flags), 3);
}

TEST_F(Adviser, RankingFiltersAndThreadsAgree) {
  TAdviserInputs in = Choke(0.2, 5, 1, 100);
  in.threads = 1;
  const TAdviserResults one = Advise(*catalogue, in);
  in.threads = 2;
  const TAdviserResults two = Advise(*catalogue, in);
  ASSERT_EQ(one.inductors.size(), two.inductors.size());
  for (std::size_t i = 0; i < one.inductors.size(); ++i) {
    EXPECT_EQ(one.inductors[i].kerntyp, two.inductors[i].kerntyp);
    EXPECT_EQ(one.inductors[i].gradeName, two.inductors[i].gradeName);
  }
  EXPECT_EQ(one.failures, two.failures);
  int failed = 0;
  for (int n : one.failures) failed += n;
  EXPECT_EQ(one.feasible + failed, one.candidates);
  EXPECT_EQ(one.candidates, int(catalogue->cores.size() * catalogue->grades.size()));
  // Smallest Ve first, then the lowest loss, unknown losses last.
  for (std::size_t i = 1; i < one.inductors.size(); ++i) {
    const auto &a = one.inductors[i - 1], &b = one.inductors[i];
    ASSERT_LE(a.ve, b.ve);
    if (a.ve == b.ve && b.pTotal) {
      ASSERT_TRUE(a.pTotal && *a.pTotal <= *b.pTotal);
    }
  }

  // Families, grades and the largest Ve narrow the candidates; the top N
  // are the first N of the full ranking.
  TAdviserInputs narrow = in;
  narrow.filters.families = {"etd", "PQ"};
  narrow.filters.grades = {"KX3", "kx4"};
  narrow.filters.maxVe = 20000;
  const TAdviserResults some = Advise(*catalogue, narrow);
  int cores = 0;
  for (const auto& c : catalogue->cores) cores += (c.family == "ETD" || c.family == "PQ") && c.Ve <= 20000;
  EXPECT_EQ(some.candidates, cores * 2);
  ASSERT_FALSE(some.inductors.empty());
  for (const auto& d : some.inductors) {
    EXPECT_TRUE(d.kerntyp.startsWith("ETD ") || d.kerntyp.startsWith("PQ ")) << d.kerntyp.toStdString();
    EXPECT_TRUE(d.gradeName == "KX3" || d.gradeName == "KX4");
    EXPECT_LE(d.ve, 20000);
  }
  TAdviserInputs top = in;
  top.filters.top = 7;
  const TAdviserResults first = Advise(*catalogue, top);
  EXPECT_EQ(first.feasible, one.feasible);
  ASSERT_EQ(first.inductors.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(first.inductors[i].kerntyp, one.inductors[i].kerntyp);
    EXPECT_EQ(first.inductors[i].pareto, one.inductors[i].pareto);
  }
}

// "DC-BIAS" designs a core from some L on and up to some larger L, not on
// and off along the way: the working point is the first change of sign of
// the balance, which moves with L, not the least deviation anywhere on the
// curve, which can jump between distant points.  Every core type × grade the
// adviser sweeps, L from 10 µH to 5 mH at 5 A.
TEST_F(Adviser, DcBiasDesignsDoNotFlickerAlongL) {
  std::vector<double> ls;
  for (double L = 0.01; L <= 5; L *= 1.25) ls.push_back(L);
  int pairs = 0, shownSomewhere = 0;
  for (const TAdviserCore& core : catalogue->cores)
    for (const TAdviserGrade& grade : catalogue->grades) {
      if (!grade.dcBias || !(grade.mua0 > 0) || !(core.Ae > 0) || !(core.le > 0)) continue;
      ++pairs;
      int runs = 0;
      bool previous = false;
      std::string trail;
      for (double L : ls) {
        const TDcBiasPoint p = DesignDcBias(core.Ae, core.le, grade.mui, grade.Bs100, grade.mua0, L, 5, 10);
        const bool shown = p.verdict == TDcBiasPoint::kShown;
        runs += shown && !previous;
        previous = shown;
        trail += "SOND"[p.verdict];  // shown, overloaded, negative gap, no design
      }
      shownSomewhere += runs > 0;
      EXPECT_LE(runs, 1) << (core.kerntyp + " / " + grade.name).toStdString() << ": " << trail;
    }
  EXPECT_GT(pairs, 5000);
  EXPECT_GT(shownSomewhere, pairs / 2);
}

// A larger allowed rise, a smaller L, a smaller current or ripple, more
// copper: the designs stay.  The one exception is the "DC-BIAS" page's own
// rule: a core that needed almost no gap needs a negative one at a smaller L
// or current (the core without gap keeps the drop), and the page then shows
// no design ("Value s is negative").  That is a gap shrinking through 0 at a
// real working point, not a working point jumping elsewhere on the curve.
TEST_F(Adviser, RelaxingARequirementKeepsItsDesigns) {
  const TAdviserInputs base = Choke(0.2, 5, 1, 100);
  const TAdviserResults before = Advise(*catalogue, base);
  struct Relaxation {
    const char* name;
    void (*apply)(TInductorRequirement&);
  };
  const Relaxation relaxations[] = {
      {"dT 50", [](TInductorRequirement& q) { q.dT = 50; }},
      {"dT 50, Ta 30", [](TInductorRequirement& q) { q.dT = 50, q.Ta = 30; }},
      {"L 0.15", [](TInductorRequirement& q) { q.L = 0.15; }},
      {"Idc 4", [](TInductorRequirement& q) { q.Idc = 4; }},
      {"ripple 0.5", [](TInductorRequirement& q) { q.ripple = 0.5; }},
      {"fCu 0.5", [](TInductorRequirement& q) { q.fCu = 0.5; }},
  };
  int removed = 0;
  for (const auto& relax : relaxations) {
    TAdviserInputs in = base;
    relax.apply(in.inductor);
    const auto after = Keys(Advise(*catalogue, in));
    for (const auto& d : before.inductors) {
      if (after.count({d.kerntyp, d.gradeName})) continue;
      const std::string where = std::string(relax.name) + ": " + (d.kerntyp + " / " + d.gradeName).toStdString();
      const TAdviserCore& core = catalogue->cores[std::size_t(d.core)];
      const TAdviserGrade& grade = catalogue->grades[std::size_t(d.grade)];
      const TDcBiasPoint now = DesignDcBias(core.Ae, core.le, grade.mui, grade.Bs100, grade.mua0, in.inductor.L,
                                            in.inductor.Idc, in.inductor.drop);
      TDcBiasInputs bias;  // the page says so
      bias.SetSelection(Core(d.kerntyp), Material(d.gradeName));
      bias.temperature = 1;
      bias.L = in.inductor.L;
      bias.Idc = in.inductor.Idc;
      bias.dmurev = in.inductor.drop;
      const TDcBiasResults page = CalculateDCBias(*dm, bias);
      EXPECT_FALSE(page.design) << where;
      EXPECT_EQ(page.warnings, (TWarnings{{kNegativeGap + kNegativeGapHelp, "neBiasL"}})) << where << " was removed";
      EXPECT_EQ(now.verdict, TDcBiasPoint::kNegativeGap) << where;
      EXPECT_LT(now.s, 0) << where;  // a working point whose gap is negative
      EXPECT_LT(d.s, 0.1) << where;  // it needed almost no gap before
      EXPECT_LE(std::fabs(now.X0 - d.X0), 0.1) << where << ": the working point moved from " << d.X0 << " to "
                                               << now.X0;
      ++removed;
    }
  }
  EXPECT_LE(removed, 3);
  TAdviserInputs flyback = Transformer(100, 100, 2);
  const auto transformers = Keys(Advise(*catalogue, flyback));
  flyback.transformer.dT = 60;
  flyback.transformer.P = 80;
  flyback.transformer.fCu = 0.5;
  const auto more = Keys(Advise(*catalogue, flyback));
  for (const auto& key : transformers) EXPECT_TRUE(more.count(key)) << key.first.toStdString();
}

TEST_F(Adviser, ARequirementNobodyMeetsGivesTheFailureCounts) {
  struct Case {
    TAdviserInputs in;
    int test;  // a test that must have failed
  };
  TAdviserInputs cool = Choke(0.2, 5, 1, 100);
  cool.inductor.dT = 0.01;
  const Case cases[] = {{cool, kInductorTemperature},
                        {Choke(100, 30, 1, 100), kInductorNoDesign},
                        {Transformer(1e6, 100, 0), kTransformerPower},
                        // above every grade's range of use: "Ptrans" refuses it
                        {Transformer(10, 5000, 2), kTransformerFrequency}};
  for (const auto& c : cases) {
    const TAdviserResults r = Advise(*catalogue, c.in);
    EXPECT_EQ(r.feasible, 0);
    EXPECT_TRUE(r.inductors.empty() && r.transformers.empty());
    int failed = 0;
    for (int n : r.failures) failed += n;
    EXPECT_EQ(failed, r.candidates);
    EXPECT_GT(r.failures[std::size_t(c.test)], 0);
    // Every test that failed is named with its count, in test order.
    QStringList parts;
    for (std::size_t t = 0; t < r.failures.size(); ++t)
      if (r.failures[t]) parts << QStringLiteral("%1 %2").arg(r.failures[t]).arg(AdviserTestText(c.in, int(t)));
    EXPECT_EQ(AdviserFailureSummary(c.in, r),
              QStringLiteral("All %1 candidates fail: %2.").arg(r.candidates).arg(parts.join(", ")));
  }
  EXPECT_EQ(AdviserTestText(cool, kInductorTemperature), "run hotter than 0.01 K");
  EXPECT_EQ(AdviserFailureSummary(cool, Advise(*catalogue, Choke(0.2, 5, 1, 100))), QString());
}

// Core loss is read at Ta + ΔT itself: a temperature between those of the
// loss tables leaves every loss unknown (the designs stay), and says so.
TEST_F(Adviser, CoreTemperatureOffTheLossTablesIsNamed) {
  TAdviserInputs in = Choke(0.2, 5, 1, 100);
  const TAdviserResults held = Advise(*catalogue, in);
  // At 80 °C only designs whose B̂ac or grade lies off the tables lack a loss, and are counted.
  int unknown = 0;
  for (const auto& d : held.inductors) unknown += !d.pCore;
  ASSERT_GT(unknown, 0);
  ASSERT_EQ(held.warnings.size(), 1);
  EXPECT_TRUE(held.warnings[0].startsWith(QStringLiteral("%1 of the %2 designs have no core loss: ")
                                              .arg(unknown)
                                              .arg(held.inductors.size())))
      << held.warnings[0].toStdString();
  in.filters.top = 3;  // the first designs all have their loss: nothing to explain
  EXPECT_TRUE(Advise(*catalogue, in).warnings.isEmpty());
  in.filters.top.reset();
  in.inductor.Ta = 45;
  const TAdviserResults r = Advise(*catalogue, in);
  ASSERT_EQ(r.warnings.size(), 1);
  EXPECT_TRUE(r.warnings[0].startsWith("The loss tables hold no values at Ta + ΔT = 85 °C (they hold 25, 30, 40, "))
      << r.warnings[0].toStdString();
  ASSERT_GT(r.feasible, 100);
  for (const auto& d : r.inductors) EXPECT_FALSE(d.pCore || d.pTotal || d.dT || d.pareto);
  in.inductor.ripple = 0;  // no ripple, no core loss to read
  EXPECT_TRUE(Advise(*catalogue, in).warnings.isEmpty());
}

// A quantity a page unit takes is refused as that unit refuses it (its range
// and its words); the adviser's own inputs in the same way.
// The ripple is a continuous flyback's: its duty cycle's range is said.
QString FlybackDutyHelp() {
  TCoreLossInputs flyback;
  flyback.converter = kContFlyback;
  return DutyCycleHelp(flyback);
}

TEST_F(Adviser, RefusedRequirementsNameTheirInput) {
  struct Case {
    const char* input;
    void (*apply)(TAdviserInputs&);
    QString text;  // empty: not compared
  };
  const Case cases[] = {
      {"l", [](TAdviserInputs& in) { in.inductor.L = 0; }, OutOfRangeText(kBiasLRange)},
      {"l", [](TAdviserInputs& in) { in.inductor.L = 2e4; }, OutOfRangeText(kBiasLRange)},
      {"idc", [](TAdviserInputs& in) { in.inductor.Idc = -1; }, kBiasNeedsCurrent},
      {"idc", [](TAdviserInputs& in) { in.inductor.Idc = 2e4; }, OutOfRangeText(kBiasIdcRange)},
      {"drop", [](TAdviserInputs& in) { in.inductor.drop = 96; }, OutOfRangeText(kBiasDropRange)},
      {"ripple", [](TAdviserInputs& in) { in.inductor.ripple = -0.1; }, OutOfRangeText(kAdviseRippleRange)},
      {"ripple", [](TAdviserInputs& in) { in.inductor.ripple = 1e-9; }, OutOfRangeText(kAdviseRippleRange)},
      {"f", [](TAdviserInputs& in) { in.inductor.f = 0; }, OutOfRangeText(kAdviseFrequencyRange)},
      {"f", [](TAdviserInputs& in) { in.inductor.f = 2e5; }, {}},
      {"duty", [](TAdviserInputs& in) { in.inductor.duty = 1; }, kInvalidDutyCycle + FlybackDutyHelp()},
      {"duty", [](TAdviserInputs& in) { in.inductor.duty = 0.005; }, OutOfRangeText(kSinDeltaRange)},
      {"ta", [](TAdviserInputs& in) { in.inductor.Ta = NAN; }, OutOfRangeText(kAdviseAmbientRange)},
      {"dt", [](TAdviserInputs& in) { in.inductor.dT = -1; }, OutOfRangeText(kAdviseRiseRange)},
      {"dt", [](TAdviserInputs& in) { in.inductor.dT = 250; }, {}},
      {"fcu", [](TAdviserInputs& in) { in.inductor.fCu = 1.5; }, OutOfRangeText(kAdviseCopperRange)},
      {"fcu", [](TAdviserInputs& in) { in.inductor.fCu = 0.005; }, {}},
      {"families", [](TAdviserInputs& in) { in.filters.families = {"E", "XYZ"}; }, {}},
      {"grades", [](TAdviserInputs& in) { in.filters.grades = {"KX11"}; }, {}},  // not current
      {"max-ve", [](TAdviserInputs& in) { in.filters.maxVe = -5; }, {}},
      {"top", [](TAdviserInputs& in) { in.filters.top = 0; }, {}},
      {"p", [](TAdviserInputs& in) { in = Transformer(0, 100, 2); }, OutOfRangeText(kAdvisePowerRange)},
      {"converter", [](TAdviserInputs& in) { in = Transformer(10, 100, 3); }, {}},
      {"f", [](TAdviserInputs& in) { in = Transformer(10, 1e-4, 2); }, OutOfRangeText(kAdviseFrequencyRange)},
      {"dt", [](TAdviserInputs& in) { in = Transformer(10, 100, 2), in.transformer.dT = 201; }, {}},
  };
  for (const auto& c : cases) {
    TAdviserInputs in = Choke(0.2, 5, 1, 100);
    c.apply(in);
    const auto refusal = CheckAdviserInputs(*catalogue, in);
    ASSERT_TRUE(refusal) << c.input;
    EXPECT_EQ(refusal->input, QString::fromLatin1(c.input));
    if (!c.text.isEmpty()) {
      EXPECT_EQ(refusal->text, c.text) << c.input;
    }
    EXPECT_THROW(Advise(*catalogue, in), std::invalid_argument) << c.input;
  }
  EXPECT_FALSE(CheckAdviserInputs(*catalogue, Choke(0.2, 5, 1, 100)));
  // A rise of 0 K is a requirement no core meets, not a refusal.
  TAdviserInputs still = Choke(0.2, 5, 1, 100);
  still.inductor.dT = 0;
  EXPECT_FALSE(CheckAdviserInputs(*catalogue, still));
}

TEST_F(Adviser, ProgressCountsAndCancelStops) {
  TAdviserProgress progress;
  std::size_t reported = 0;
  progress.onInductors = [&](const std::vector<TInductorDesign>& designs) {
    reported += designs.size();
    if (reported > 100) progress.cancel = true;
  };
  TAdviserInputs in = Choke(0.2, 5, 1, 100);
  const TAdviserResults r = Advise(*catalogue, in, &progress);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(progress.total.load(), r.candidates);
  EXPECT_LT(progress.done.load(), r.candidates);
  EXPECT_EQ(r.inductors.size(), reported);

  TAdviserProgress full;
  std::size_t all = 0;
  full.onInductors = [&](const std::vector<TInductorDesign>& designs) { all += designs.size(); };
  const TAdviserResults done = Advise(*catalogue, in, &full);
  EXPECT_FALSE(done.cancelled);
  EXPECT_EQ(full.done.load(), done.candidates);
  EXPECT_EQ(all, std::size_t(done.feasible));
}
