// The user's own ferrite materials: kept in the user database (never in the
// catalogue), shown after the catalogue's grades and read by every page by
// name, exactly as a grade.
//
// Storage.  The user database holds a normalised form: table UserMaterial
// (one row per material: its name and the scalar figures of table Material)
// and table UserMaterialCurve (one row per point: material, curve, point
// number and up to eight numbers).  A catalogue rebuild never touches it.
//
// Reading.  On the open connection the catalogue's table Material is
// shadowed by a temporary view of the catalogue's rows followed by the
// user's, so the standing lists and every "from Material" find a user
// material as a grade.  A user material's curves are read through
// TDm::CurveTable: where a page reads a grade from its curve table ("FROM
// PVT"), it reads a user material from a sub-select of the same columns over
// that material's points alone ("MineT25" in MUAB, "HMineT25" in HYSTERESE,
// ...), so a user material's own abscissas never mix with the catalogue's
// rows nor a grade's with the user's.  The column names are the catalogue's
// pattern around the material's name, always quoted as identifiers; the
// material is picked by its integer key; no user text is ever part of SQL.
//
// Keys and names.  A user material's key N is shown as the catalogue's
// largest key plus its own row number, so every user material sorts after
// the grades and a newer catalogue never takes its key.  Its name may equal
// no grade's name, and none of its curve columns may equal another
// column of that curve table (case ignored, as SQLite ignores it): "T" (the
// abscissa of MUIT), "KX1", or "AT25" beside a user's "A" are refused.  When
// a newer catalogue brings a grade of the same name, the user material is
// shown (and can be renamed or exported) as "<name> (user)" until it is
// saved under a name of its own: nothing is written at start-up.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

#include "magnetics/Numeric.h"

namespace gb::data {

class TDm;

using gb::magnetics::TRealPoint;

struct TComplexPoint {
  double f = 0;    // kHz
  double mu1 = 0;  // µ'
  double mu2 = 0;  // µ''
  bool operator==(const TComplexPoint&) const = default;
};

struct TLossPoint {
  double f = 0;   // kHz
  double B = 0;   // mT
  double T = 0;   // °C
  double pv = 0;  // kW/m³
  bool operator==(const TLossPoint&) const = default;
};

// Pv = k·f^α·B^β·(ct0 − ct1·T + ct2·T²) in kW/m³ with f in kHz, B in mT, T in
// °C, valid from fmin to fmax (kHz; 0 = no limit).
struct TSteinmetzRange {
  double fmin = 0, fmax = 0;
  double k = 0, alpha = 0, beta = 0;
  double ct0 = 1, ct1 = 0, ct2 = 0;
  bool operator==(const TSteinmetzRange&) const = default;
};

// A material as the user enters it.  A scalar of 0 and an empty curve are
// "not given", as in the catalogue.
struct TUserMaterial {
  QString name;
  QString maker;  // manufacturer or source, free text
  QString note;
  double mui = 0;             // µi
  double Bs25 = 0, Bs100 = 0; // mT
  double Hc25 = 0, Hc100 = 0; // A/m
  double Tc = 0;              // °C
  double fmin = 0, fmax = 0;  // kHz, the optimum frequency range
  double tandmuei = 0;        // tan δ/µi at fmax, 10⁻⁶
  double hb = 0;              // ηB, 10⁻⁶/mT
  double af = 0;              // αF, 10⁻⁶/K
  double Dichte = 0;          // kg/m³
  double dcresist = 0;        // Ω·m
  double Pv = 0, f = 0, B = 0, T = 0;  // the loss reference point: kW/m³ at kHz, mT, °C
  double dT = 0;              // K, the permitted temperature rise
  std::vector<TRealPoint> muiT;              // T [°C], µi
  std::vector<TRealPoint> muaB25, muaB100;   // B [mT], µa
  std::vector<TRealPoint> loop25, loop100;   // H [A/m], B [mT], in loop order
  std::vector<TComplexPoint> complex;        // at 25 °C
  std::vector<TRealPoint> hbT;               // T [°C], ηB [10⁻⁶/mT]
  std::vector<TLossPoint> losses;            // the loss table as entered, or
  std::vector<TSteinmetzRange> steinmetz;    // the loss law, turned into a table
  double steinmetzBmax = 0;                  // mT; the table from the law stops there (0: see the calc unit)
  double steinmetzTmin = 0, steinmetzTmax = 0;  // °C; both 0: the whole temperature grid
  bool operator==(const TUserMaterial&) const = default;
};

// One scalar figure: its column in table Material and its member.
struct TScalarColumn {
  const char* column;
  double TUserMaterial::*member;
};
const std::vector<TScalarColumn>& ScalarColumns();

// What the pages read besides the entered curves, made by the calc layer
// (calc/UserMaterialTables.h) and stored with the material.
struct TMaterialTables {
  struct Exponent {
    double B, T, x;
  };
  struct Fit {
    double F, T, X, C;
  };
  struct Local {
    double T, F, B, pv, a, b;
  };
  std::vector<TRealPoint> muaH25, muaH100;  // H [A/m], µa
  std::vector<TLossPoint> pvt;              // the loss table on its grid
  std::vector<Exponent> pvd;                // ∂ln Pv/∂ln f at the reference frequency
  std::vector<Fit> pvexpo;                  // Pv = e^C·B^X at each f, T
  std::vector<Local> pvSteinmetz;           // Pv, α, β at each point of pvt
  bool power = false;                       // column Leistung
};

// The user materials as the connection shows them.
struct TUserMaterialEntry {
  qint64 id = 0;      // row of UserMaterial
  double N = 0;       // key shown to the program
  QString name;       // name shown (see "Keys and names")
  QString storedName; // name in the user database
  std::set<QString> curves;  // curves that have points
};

// The name of each user material's curve column in a curve table, as the
// catalogue names a grade's (MUIT: M; MUAB: MT25 and MT100; ...); empty for
// a table that is not a curve table.
QStringList CurveColumnNames(const QString& table, const QString& name);

// For TDm's lookups: the column of `table` named `column` (case ignored)
// that the user material has points for, or empty text; and the sub-select
// of the table's columns over that material's points in `schema`.
QString UserCurveColumn(const TUserMaterialEntry& material, const QString& table, const QString& column);
QString UserCurveSource(const QString& schema, const TUserMaterialEntry& material, const QString& table);

// The statements that make the tables of the user materials in `schema`.
QStringList UserMaterialTablesSql(const QString& schema);

// Why `name` cannot name a new user material (or rename `replacing`), or
// empty text.  Checks the text itself (not empty, no blanks around it, no
// control characters, at most 64 characters) and that no curve column it
// would have is taken in the catalogue or by another user material.
QString UserMaterialNameFault(const TDm& dm, const QString& name, const QString& replacing = QString());

// The material as entered, by its shown name; nothing for a grade or an
// unknown name.
std::optional<TUserMaterial> ReadUserMaterial(const TDm& dm, const QString& name);

// Writes the material (replacing the user material `replacing`, if given)
// with its tables, in one write transaction; the user database is made
// first when missing.  The lists are read again afterwards.  Throws DataError
// (CatalogueReadError for a damaged or locked file) with everything rolled
// back; a name fault is a DataError naming it.
void WriteUserMaterial(TDm& dm, const TUserMaterial& material, const TMaterialTables& tables,
                       const QString& replacing = QString());

// Deletes a user material by its shown name, in one write transaction.
// Throws DataError for a name that is no user material.
void DeleteUserMaterial(TDm& dm, const QString& name);

}  // namespace gb::data
