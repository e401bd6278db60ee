// Curve rows for the material window's tests, added to the small test
// catalogue: loss tables for KX1 on a power law Pv = 0.75e-6 · f² · B² at
// 100 °C (so the log-bilinear estimate is exact between grid points and a
// straight line is not), fits and Steinmetz rows, complex permeability, and
// two extra grades: MA (µa = 2000 flat, Hc100 = 0, Tc empty) and KX7.
#pragma once

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "TestCatalogue.h"
#include "data/TDm.h"

namespace gb::test {

inline void AddMaterialCurves(const TestCatalogue& catalogue) {
  const QStringList statements{
      "INSERT INTO Material (N, Name, Aktuell, mui, Bs25, Bs100, Hc25, Hc100, Tc, Dichte, Pv, mua) "
      "VALUES (5, 'MA', 1, 2000, 400, 300, 10, 0, NULL, 0, 0, 1)",
      "INSERT INTO Material (N, Name, Aktuell, mui, Dichte, Pv, mua) VALUES (6, 'KX7', 1, 2300, 4800, 100, 0)",
      "ALTER TABLE MUAB ADD COLUMN MAT25 float",
      "INSERT INTO MUAB (B, MAT25) VALUES (300, 2000), (400, 2000)",
      "UPDATE MUAB SET MAT25 = 2000 WHERE B IN (0, 200)",
      "ALTER TABLE MUAH ADD COLUMN MAT25 float",
      "INSERT INTO MUAH (H, MAT25) VALUES (40, 2000), (80, 2000), (160, 2000)",
      "ALTER TABLE PVT ADD COLUMN KX1 float",
      "ALTER TABLE PVT ADD COLUMN KX7 float",
      "INSERT INTO PVT (F, B, T, KX1, KX7) VALUES (100, 100, 100, 75, 10), (100, 200, 100, 300, NULL), "
      "(200, 100, 100, 300, NULL), (200, 200, 100, 1200, NULL), (100, 300, 100, 0, NULL), "
      "(100, 200, 25, 600, NULL), (100, 200, 30, 550, NULL), (100, 100, 30, 60, NULL)",
      "ALTER TABLE PVEXPO ADD COLUMN KX1X float",
      "ALTER TABLE PVEXPO ADD COLUMN KX1C float",
      "INSERT INTO PVEXPO (F, T, KX1X, KX1C) VALUES (100, 100, 2.5, 0), (200, 100, 2, 0), (300, 100, 0, 0)",
      "ALTER TABLE PV_STEINMETZ ADD COLUMN KX1_pvsin float",
      "ALTER TABLE PV_STEINMETZ ADD COLUMN KX1_a float",
      "ALTER TABLE PV_STEINMETZ ADD COLUMN KX1_b float",
      "INSERT INTO PV_STEINMETZ (T, F, B, KX1_pvsin, KX1_a, KX1_b) VALUES (100, 100, 200, 300, 1.4, 2.5), "
      "(25, 100, 200, 600, 1.3, 2.6), (30, 100, 200, 550, 1.35, 2.55), (100, 200, 200, 1200, 1.5, 2.4), "
      "(100, 100, 100, 0, 1, 2)",
      "ALTER TABLE MU_MU__F ADD COLUMN mu_KX1 float",
      "ALTER TABLE MU_MU__F ADD COLUMN mu__KX1 float",
      "INSERT INTO MU_MU__F (F, mu_KX1, mu__KX1) VALUES (1000, 1000, 2000), (10, 2000, 10), (100, 3000, 4000), "
      "(0, 5, 5)",
  };
  for (const QString& s : statements) catalogue.Exec(s);
}

// The test catalogue with these rows, opened.
class MaterialCurvesCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    AddMaterialCurves(catalogue_);
    dm_.Open(catalogue_.Folder());
  }
  TestCatalogue catalogue_;
  gb::data::TDm dm_;
};

}  // namespace gb::test
