// The user's own materials: stored beside the catalogue, read by every
// lookup by name as a grade, their names kept out of SQL, a refused one
// writing nothing, and a rebuilt catalogue keeping them.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "calc/ComplexPermeability.h"
#include "calc/CoreLoss.h"
#include "calc/HarmDist.h"
#include "calc/MaterialExchange.h"
#include "calc/MaterialCurves.h"
#include "calc/PageFilters.h"
#include "calc/PowerLoss.h"
#include "calc/UserMaterialData.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "data/UserMaterials.h"
#include "magnetics/Constants.h"

namespace {

using gb::calc::SaveUserMaterial;
using gb::calc::TMaterialRefused;
using gb::data::TDm;
using gb::data::TUserMaterial;

// A small synthetic ferrite, not any maker's: round figures a reader can
// check by hand.  Its Steinmetz law gives exactly 100 kW/m³ at 100 kHz,
// 100 mT, 100 °C: 1e-6 · 100^1.4 · 100^2.6 · (2.5 − 0.03·100 + 0.00015·100²).
TUserMaterial Synthetic(const QString& name = QStringLiteral("Mine")) {
  TUserMaterial m;
  m.name = name;
  m.maker = QStringLiteral("test bench");
  m.mui = 2000;
  m.Bs25 = 480;
  m.Bs100 = 390;
  m.Hc25 = 15;
  m.Hc100 = 10;
  m.Tc = 220;
  m.Dichte = 4800;
  m.dcresist = 5;
  m.dT = 40;
  m.fmin = 25;
  m.fmax = 300;
  m.muiT = {{25, 2000}, {50, 2400}, {100, 3000}, {150, 2500}};
  m.muaB25 = {{0, 2000}, {100, 2600}, {200, 3000}, {300, 2500}, {400, 1200}};
  m.muaB100 = {{0, 3000}, {100, 3500}, {200, 3200}, {300, 1500}};
  m.loop25 = {{1200, 480}, {100, 330}, {-15, 0}, {-1200, -480}, {-100, -330}, {15, 0}, {1200, 480}};
  m.complex = {{1, 2000, 10}, {10, 2000, 20}, {100, 1990, 100}, {1000, 1500, 900}, {10000, 100, 400}};
  m.hbT = {{25, 0.8}, {100, 1.2}};
  m.steinmetz = {{20, 500, 1e-6, 1.4, 2.6, 2.5, 0.03, 0.00015}};
  return m;
}

// The file with its write-ahead log, where committed writes go first.
QByteArray Hash(const QString& path) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const QString& p : {path, path + QStringLiteral("-wal")}) {
    QFile file(p);
    hash.addData(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
  }
  return hash.result();
}

// The delivered catalogue copied into a folder of its own.
class UserMaterials : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(QStringLiteral(GB_DELIVERED_CATALOGUE))) GTEST_SKIP() << "no delivered catalogue in this build";
    ASSERT_TRUE(QFile::copy(QStringLiteral(GB_DELIVERED_CATALOGUE), Catalogue()));
    QFile(Catalogue()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    dm.Open(dir.path());
  }
  QString Catalogue() const { return dir.filePath(QStringLiteral("gbx.db")); }
  QString UserFile() const { return dir.filePath(QStringLiteral("gbx-user.db")); }

  QTemporaryDir dir;
  TDm dm;
};

TEST_F(UserMaterials, EveryLookupReadsAUserMaterialByNameAsAGrade) {
  // What the grades give before: a user material must not change it.
  const double kx3Pv = gb::calc::GetSinePv(dm, QStringLiteral("KX3"), 100, 100, 100);
  const double kx3Mui = dm.GetMuiT(QStringLiteral("KX3"), 80);
  const auto kx3Complex = gb::calc::ComplexRows(dm, QStringLiteral("KX3"));

  EXPECT_FALSE(QFile::exists(UserFile()));
  const QStringList notes = SaveUserMaterial(dm, Synthetic());
  EXPECT_TRUE(QFile::exists(UserFile()));
  // The loss reference point is read from the table made from the law.
  EXPECT_TRUE(notes.join('\n').contains(QStringLiteral("Pv = 100 kW/m3 at 100 kHz, 100 mT, 100 °C"))) << notes.join('\n').toStdString();

  // Listed after the grades, marked as the user's, keyed above them.
  auto& list = *dm.adsMaterialList();
  list.ApplyFilter(QString());
  const int last = list.RecordCount() - 1;
  EXPECT_EQ(list.TextAt(last, QStringLiteral("Name")), QStringLiteral("Mine"));
  EXPECT_EQ(list.TextAt(last, QStringLiteral("Caption")), QStringLiteral("Mine (user)"));
  EXPECT_EQ(list.TextAt(last - 1, QStringLiteral("Caption")), QStringLiteral("KX11"));
  EXPECT_GT(list.ValueAt(last, QStringLiteral("N")).toDouble(), list.ValueAt(last - 1, QStringLiteral("N")).toDouble());
  EXPECT_EQ(list.TextAt(last, QStringLiteral("mua")), QStringLiteral("True"));
  EXPECT_EQ(list.TextAt(last, QStringLiteral("Leistung")), QStringLiteral("True"));
  EXPECT_EQ(list.ValueAt(last, QStringLiteral("dt2")).toDouble(), 20);
  EXPECT_EQ(dm.GetMaterialData(QStringLiteral("Mine"), QStringLiteral("Bs25")), QStringLiteral("480"));
  // On the non-sinusoidal loss page beside KX2 … KX6.
  list.ApplyFilter(gb::calc::MaterialFilter(7));
  EXPECT_EQ(list.RecordCount(), 6);
  EXPECT_EQ(list.TextAt(5, QStringLiteral("Name")), QStringLiteral("Mine"));

  // µi(T), µa over B and over H (made from B), the loop, ηB(T), µ', µ''.
  EXPECT_DOUBLE_EQ(dm.GetMuiT(QStringLiteral("Mine"), 75), 2700);
  EXPECT_DOUBLE_EQ(dm.GetMuiT(QStringLiteral("Mine"), 200), 0);
  EXPECT_DOUBLE_EQ(dm.FasterGetMuaB(QStringLiteral("MineT25"), 150, true), 2800);
  EXPECT_DOUBLE_EQ(dm.FasterGetMuaB(QStringLiteral("MineT100"), 250, true), 2350);
  const double h100 = 0.1 / (gb::magnetics::Mu0 * 2600);  // B = 100 mT at µa = 2600
  EXPECT_NEAR(dm.GetMuaH(QStringLiteral("MineT25"), h100, true), 2600, 1e-6);
  EXPECT_EQ(gb::calc::MuaCurve(dm, QStringLiteral("Mine"), 1, false, true).points.size(), 5u);
  const auto loop = gb::calc::HysteresisCurve(dm, QStringLiteral("Mine"), 1, false);
  EXPECT_EQ(loop.points.size(), 7u);
  EXPECT_DOUBLE_EQ(gb::calc::GetHysteresisConstant(dm, QStringLiteral("Mine"), 62.5), 1.0);
  const auto complex = gb::calc::ComplexRows(dm, QStringLiteral("Mine"));
  ASSERT_EQ(complex.size(), 5u);
  EXPECT_EQ(complex[3].mu2, 900);

  // Losses: the table on the catalogue's grid, α and β as entered, the exponent.
  EXPECT_DOUBLE_EQ(gb::calc::GetSinePv(dm, QStringLiteral("Mine"), 100, 100, 100), 100);
  EXPECT_DOUBLE_EQ(gb::calc::GetSinePv(dm, QStringLiteral("Mine"), 100, 1000, 100), 0);  // above 500 kHz
  EXPECT_DOUBLE_EQ(gb::calc::GetLossExponent(dm, QStringLiteral("Mine"), 100, 100), 1.4);
  const auto s = gb::calc::GetSteinmetz(dm, QStringLiteral("Mine"), 200, 50, 60);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->alpha, 1.4);
  EXPECT_DOUBLE_EQ(s->beta, 2.6);
  const auto table = gb::calc::SteinmetzCoefficients(dm, QStringLiteral("Mine"), gb::calc::kPvB, "100", "", "100");
  ASSERT_FALSE(table.rows.empty());
  EXPECT_DOUBLE_EQ(table.rows.front()[2], 1.4);
  EXPECT_DOUBLE_EQ(table.rows.back()[0], 300);
  // B stops below 0.85·Bs(T): at 150 °C Bs is 330 mT (linear from 25 and 100 °C), so 300 mT is out.
  EXPECT_GT(gb::calc::GetSinePv(dm, QStringLiteral("Mine"), 300, 100, 100), 0);
  EXPECT_DOUBLE_EQ(gb::calc::GetSinePv(dm, QStringLiteral("Mine"), 300, 100, 150), 0);
  EXPECT_GT(gb::calc::PvReading(dm, QStringLiteral("Mine"), gb::calc::kPvVolume, 150, 75, 100).value, 0);

  // The grades read as before.
  EXPECT_EQ(gb::calc::GetSinePv(dm, QStringLiteral("KX3"), 100, 100, 100), kx3Pv);
  EXPECT_EQ(dm.GetMuiT(QStringLiteral("KX3"), 80), kx3Mui);
  EXPECT_EQ(gb::calc::ComplexRows(dm, QStringLiteral("KX3")).size(), kx3Complex.size());

  // What a material does not have stays absent: "no data", as for a grade.
  TUserMaterial bare;
  bare.name = QStringLiteral("Bare");
  bare.mui = 1500;
  SaveUserMaterial(dm, bare);
  EXPECT_THROW(dm.aqMuiT(QStringLiteral("Bare")), gb::data::NoDataError);
  EXPECT_THROW(dm.FasterGetMuaB(QStringLiteral("BareT25"), 100, true), gb::data::NoDataError);
  EXPECT_THROW(gb::calc::GetSinePv(dm, QStringLiteral("Bare"), 100, 100, 100), gb::data::NoDataError);
  EXPECT_THROW(dm.FasterGetMuaB(QStringLiteral("MineT25T25"), 100, true), gb::data::NoDataError);

  // Read back as entered; deleted, gone from lists and lookups.
  const auto back = gb::data::ReadUserMaterial(dm, QStringLiteral("Mine"));
  ASSERT_TRUE(back);
  TUserMaterial expected = Synthetic();
  expected.Pv = 100;
  expected.f = expected.B = expected.T = 100;
  EXPECT_TRUE(*back == expected);
  gb::data::DeleteUserMaterial(dm, QStringLiteral("Mine"));
  EXPECT_THROW(dm.GetMuiT(QStringLiteral("Mine"), 75), gb::data::NoDataError);
  list.ApplyFilter(QString());
  EXPECT_EQ(list.TextAt(list.RecordCount() - 1, QStringLiteral("Name")), QStringLiteral("Bare"));
}

TEST_F(UserMaterials, NamesAreCheckedAndNeverPartOfSql) {
  SaveUserMaterial(dm, Synthetic(QStringLiteral("a")));
  struct Case {
    const char* name;
    const char* fault;  // part of the message; empty: accepted
  };
  const Case cases[] = {
      {"KX3", "grade of the catalogue"},
      {"kx1", "grade of the catalogue"},
      {"T", "column T of the curve table MUIT"},        // the abscissa of MUIT
      {"_a", "column mu__a of the curve table MU_MU__F"},  // µ'' of "a" is µ' of "_a"
      {"A", "already"},
      {" Mine", "blanks"},
      {"", "name"},
      {"Mi\tne", "control"},
      {"x\"; DROP TABLE Kernform; --", ""},
      {"Ferrit 95 (µ ≈ 3000) 'neu'", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromUtf8(c.name);
    if (*c.fault) {
      try {
        SaveUserMaterial(dm, Synthetic(name));
        ADD_FAILURE() << "accepted";
      } catch (const TMaterialRefused& e) {
        EXPECT_TRUE(e.faults().join('\n').contains(QString::fromUtf8(c.fault))) << e.what();
      }
      continue;
    }
    SaveUserMaterial(dm, Synthetic(name));
    EXPECT_DOUBLE_EQ(dm.GetMuiT(name, 75), 2700);
    EXPECT_DOUBLE_EQ(dm.FasterGetMuaB(name + QStringLiteral("T25"), 150, true), 2800);
    EXPECT_DOUBLE_EQ(gb::calc::GetSinePv(dm, name, 100, 100, 100), 100);
    EXPECT_EQ(gb::calc::HysteresisCurve(dm, name, 1, false).points.size(), 7u);
  }
  EXPECT_EQ(dm.adsCoreList()->RecordCount() > 0, true);  // Kernform is still there
  EXPECT_EQ(dm.UserMaterials().size(), 3u);
}

TEST_F(UserMaterials, ARefusedMaterialWritesNothing) {
  struct Case {
    const char* what;
    void (*spoil)(TUserMaterial&);
    const char* fault;
  };
  const Case cases[] = {
      {"x not rising", [](TUserMaterial& m) { m.muiT[2].X = 40; }, "µi(T), row 3: T must rise"},
      {"negative µa", [](TUserMaterial& m) { m.muaB25[1].Y = -5; }, "µa(B) at 25 °C, row 2: µa must be above 0"},
      {"a scalar out of range", [](TUserMaterial& m) { m.Bs25 = 5000; }, "Bs at 25 °C: 5000 is outside"},
      {"table and law", [](TUserMaterial& m) { m.losses = {{100, 100, 100, 80}}; }, "not both"},
      {"negative µ''", [](TUserMaterial& m) { m.complex[1].mu2 = -1; }, "Complex permeability, row 2: µ''"},
  };
  for (bool fileExists : {false, true}) {
    if (fileExists) SaveUserMaterial(dm, Synthetic(QStringLiteral("First")));
    const QByteArray before = Hash(UserFile());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      TUserMaterial m = Synthetic();
      c.spoil(m);
      try {
        SaveUserMaterial(dm, m);
        ADD_FAILURE() << "accepted";
      } catch (const TMaterialRefused& e) {
        EXPECT_TRUE(e.faults().join('\n').contains(QString::fromUtf8(c.fault))) << e.what();
      }
      EXPECT_EQ(Hash(UserFile()), before);
    }
  }
  // Warnings, not faults: data can do it.
  TUserMaterial m = Synthetic();
  m.Bs100 = 500;
  m.Tc = 400;
  m.muaB25.front().Y = 900;
  const auto check = gb::calc::CheckUserMaterial(m);
  EXPECT_TRUE(check.ok());
  EXPECT_EQ(check.warnings.size(), 3) << check.warnings.join('\n').toStdString();
}

TEST_F(UserMaterials, InstalledTheyShareTheUserDatabaseWithTheUserCores) {
  dm.Disconnect();
  QTemporaryDir home;
  const QString userDb = home.filePath(QStringLiteral("data/gaussbench/gbx-user.db"));
  dm.Open(dir.path(), userDb);
  SaveUserMaterial(dm, Synthetic());
  ASSERT_TRUE(dm.CreateUserCore(dm.adsCoreList()->AsNumber(QStringLiteral("N")), 2).has_value());
  EXPECT_TRUE(QFile::exists(userDb));
  EXPECT_FALSE(QFile::exists(UserFile()));
  dm.Disconnect();
  dm.Open(dir.path(), userDb);
  EXPECT_DOUBLE_EQ(dm.GetMuiT(QStringLiteral("Mine"), 75), 2700);
  EXPECT_EQ(dm.adsUserCoreCount(), 2);
  gb::data::DeleteUserMaterial(dm, QStringLiteral("Mine"));
  EXPECT_TRUE(dm.UserMaterials().empty());
}

#ifdef GB_BUILDER_PATH
TEST_F(UserMaterials, ARebuiltCatalogueKeepsThemAndItsOwnGradeKeepsItsName) {
  SaveUserMaterial(dm, Synthetic());
  SaveUserMaterial(dm, Synthetic(QStringLiteral("KX12")));
  dm.Disconnect();
  const QByteArray before = Hash(UserFile());
  const int rc = QProcess::execute(QStringLiteral(GB_BUILDER_PATH),
                                   {QStringLiteral("--schema"), QStringLiteral(GB_SCHEMA_PATH), QStringLiteral("--sources"),
                                    QStringLiteral(GB_SOURCES_DIR), QStringLiteral("--output"), Catalogue()});
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(Hash(UserFile()), before);
  // A newer catalogue that brings a grade KX12 of its own.
  {
    TDm raw;
    raw.Open(dir.path());
    raw.Execute(QStringLiteral("INSERT INTO main.Material (N, Name, Aktuell, mui) VALUES (99, 'KX12', 1, 1000)"));
  }
  dm.Open(dir.path());
  EXPECT_DOUBLE_EQ(dm.GetMuiT(QStringLiteral("Mine"), 75), 2700);
  EXPECT_DOUBLE_EQ(gb::calc::GetSinePv(dm, QStringLiteral("Mine"), 100, 100, 100), 100);
  ASSERT_NE(dm.FindUserMaterial(QStringLiteral("KX12 (user)")), nullptr);
  EXPECT_DOUBLE_EQ(dm.GetMuiT(QStringLiteral("KX12 (user)"), 75), 2700);
  // Every user key lies above the catalogue's.
  for (const auto& m : dm.UserMaterials()) EXPECT_GT(m.N, 99);
  EXPECT_EQ(Hash(UserFile()), before);  // showing them wrote nothing
}
#endif


// MAS out and in again: the same material, the law's k and the loss table
// through W/m³, Hz and T and back, the program's own figures included.
TEST(UserMaterialExchange, MasExportReadsBackTheSameMaterial) {
  TUserMaterial withLaw = Synthetic();
  withLaw.note = QStringLiteral("typed from a data sheet; µ, ° and \"quotes\"");
  withLaw.tandmuei = 3.5;
  withLaw.hb = 0.45;
  withLaw.af = 1.2;
  withLaw.Pv = 98.7;
  withLaw.f = 100;
  withLaw.B = 141;
  withLaw.T = 100;
  withLaw.steinmetz = {{20, 200, 3.7e-6, 1.37, 2.61, 2.5, 0.03, 0.00015}, {200, 700, 1.1e-8, 2.3, 2.7, 1, 0, 0}};
  withLaw.steinmetzBmax = 250;
  withLaw.loop100 = {{1200, 390}, {80, 250}, {-10, 0}, {-1200, -390}};
  TUserMaterial withTable = Synthetic(QStringLiteral("Table"));
  withTable.steinmetz.clear();
  withTable.losses = {{25, 100, 100, 12.3}, {100, 100, 100, 98.7}, {100, 200, 100, 611}, {300, 141, 80, 777.7},
                      {700, 13, 25, 4.56}};
  for (const TUserMaterial& m : {withLaw, withTable}) {
    SCOPED_TRACE(m.name.toStdString());
    QStringList missing;
    const QByteArray file = gb::calc::WriteMasMaterial(m, &missing);
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
    const gb::calc::TMasImport back = gb::calc::ReadMasMaterial(file);
    EXPECT_TRUE(back.unused.isEmpty()) << back.unused.join('\n').toStdString();
    EXPECT_TRUE(back.material == m) << file.toStdString();
    EXPECT_EQ(gb::calc::WriteMasMaterial(back.material), file);
  }
}

}  // namespace
