// Complex permeability of KX1 for the impedance tests, and a toroid with
// Ae = 50 mm² and le = 100 mm (the worked example: N = 10 at 100 kHz with
// µ' = 2000, µ'' = 100 gives |Z| = 79.06 Ω).
#pragma once

#include "TestCatalogue.h"

namespace gb::test {

inline void AddImpedanceData(const TestCatalogue& catalogue) {
  catalogue.Exec("ALTER TABLE MU_MU__F ADD COLUMN mu_KX1 float");
  catalogue.Exec("ALTER TABLE MU_MU__F ADD COLUMN mu__KX1 float");
  // F = 0 is not a frequency; the row at 5000 kHz has no data.
  catalogue.Exec(
      "INSERT INTO MU_MU__F (F, mu_KX1, mu__KX1) VALUES (1000, 1500, 800), (0, 9999, 9999), (10, 2000, 10), "
      "(100, 2000, 100), (5000, NULL, NULL)");
  catalogue.Exec(
      "INSERT INTO Kernform (N, Kerntyp, Ae, le, Ve, Amin, An, Ln, Anzeige, RthAnzeige, CORE_SOURCE_ID) "
      "VALUES (30, 'R 50/100', 50, 100, 5000, 50, 40, 50, 1, 0, 1)");
}

}  // namespace gb::test
