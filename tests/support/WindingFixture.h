// Catalogue rows for the wire and transferable-power examples, added to a
// test catalogue before it is opened:
//   core "PQ 100": Ae = le = 100, An = 50 mm², Ln = 60 mm, hWickel = 12 mm, Rth = 20 K/W;
//   grade "PT9": Pv = 100 kW/m³ at 100 kHz and 200 mT, Bs25 = 490 mT, dT = 40 K;
//   the wire table replaced by four wires, ascending AWG = thinner:
//     AWG 18  d = 1.0  FCU 0.81  overall 1.111
//     AWG 20  d = 0.8  FCU 0.64  overall 1.0 (exactly)
//     AWG 24  d = 0.5  FCU 0.8   overall 0.559
//     AWG 30  d = 0.25 FCU 0.64  overall 0.3125
// With N = 20 turns in one layer the pitch is 0.6 mm, so AWG 24 is chosen.
#pragma once

#include "TestCatalogue.h"

namespace gb::test {

inline void AddWindingFixture(const TestCatalogue& catalogue) {
  catalogue.Exec(
      "INSERT INTO Kernform (N, Kerntyp, Ae, le, Ve, Amin, An, Ln, hWickel, Rth, RthAnzeige, Anzeige, Lp, Loch, "
      "CORE_SOURCE_ID) VALUES (120, 'PQ 100', 100, 100, 10000, 100, 50, 60, 12, 20, 1, 1, 0, 0, 1)");
  catalogue.Exec(
      "INSERT INTO Material (N, Name, Aktuell, mui, Bs25, Bs100, Tc, Pv, f, B, T, dT, Leistung, mua) "
      "VALUES (120, 'PT9', 1, 2000, 490, 390, 220, 100, 100, 200, 100, 40, 1, 0)");
  catalogue.Exec("DELETE FROM DRAHT");
  catalogue.Exec(
      "INSERT INTO DRAHT (AWG, GROESSE, N_PRO_MM2, FCU) VALUES "
      "(30, 0.25, 8, 0.64), (18, 1.0, 0.65, 0.81), (24, 0.5, 2.6, 0.8), (20, 0.8, 0.8, 0.64)");
}

}  // namespace gb::test
