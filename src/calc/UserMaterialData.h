// The user's own materials between what is entered and what is stored: the
// scalar fields with their units and ranges, the checks of a material (a
// fault refuses it, naming the field and the row; a warning is shown before
// it is saved), and the tables the pages read that follow from it (the loss
// table on the catalogue's grid from Steinmetz coefficients, the loss
// exponents, µa over H from µa over B).
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

#include "data/UserMaterials.h"

namespace gb::data {
class TDm;
}

namespace gb::calc {

using gb::data::TMaterialTables;
using gb::data::TUserMaterial;

// One scalar figure as the form shows it.  0 is "not given"; any other
// value must lie in [minimum, maximum].
struct TScalarField {
  const char* column;  // as in table Material
  double TUserMaterial::*member;
  const char* caption;
  const char* unit;
  double minimum;
  double maximum;
  int decimals;
};
const std::vector<TScalarField>& ScalarFields();
const TScalarField* FindScalarField(const QString& column);

// The catalogue's loss grid (kHz, mT, °C): the loss table made from
// Steinmetz coefficients lies on it, and the loss pages offer its values.
const std::vector<double>& LossGridF();
const std::vector<double>& LossGridB();
const std::vector<double>& LossGridT();

struct TMaterialCheck {
  QStringList faults;    // each names the field (and row): the material is refused
  QStringList warnings;  // plausibility: shown, the user decides
  bool ok() const { return faults.isEmpty(); }
};

// Checks a material as entered (not its name: see data::UserMaterialNameFault).
TMaterialCheck CheckUserMaterial(const TUserMaterial& m);

// The tables the pages read, from the material as entered.
TMaterialTables MakeMaterialTables(const TUserMaterial& m);

// Where the loss reference point (Pv at f, B, T) is not given but the loss
// table holds it, it is read from the table: at the f, B, T given, or else
// at 100 kHz, 100 mT, 100 °C.  Without it the loss pages and "Ptrans" do not
// list the material, as for a grade without loss figures.  Returns a note
// for the user (empty when nothing was done).
QString CompleteLossReference(TUserMaterial& m, const TMaterialTables& tables);

// A material as the editor and the exports take it: a user material as
// entered, a grade from its catalogue row and curves (its loss table as a
// table).  Throws NoDataError for an unknown name.
TUserMaterial ReadMaterialAsEntered(const gb::data::TDm& dm, const QString& name);

// Checks, completes and writes a user material in one transaction (see
// data::WriteUserMaterial).  Faults (of the material or its name) throw
// TMaterialRefused, and nothing is written; the notes and plausibility
// warnings are returned.
class TMaterialRefused : public std::runtime_error {
 public:
  explicit TMaterialRefused(const QStringList& faults)
      : std::runtime_error(faults.join(QLatin1Char('\n')).toStdString()), faults_(faults) {}
  const QStringList& faults() const { return faults_; }

 private:
  QStringList faults_;
};
// A material checked and completed as it would be saved, with the tables
// the pages read and the notes and warnings for the user; nothing written.
struct TPreparedMaterial {
  TUserMaterial material;
  TMaterialTables tables;
  QStringList notes;
};
TPreparedMaterial PrepareUserMaterial(const gb::data::TDm& dm, TUserMaterial m, const QString& replacing = QString());
QStringList SaveUserMaterial(gb::data::TDm& dm, TUserMaterial m, const QString& replacing = QString());

}  // namespace gb::calc
