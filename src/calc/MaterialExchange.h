// A user material in and out of files and the clipboard: text pasted from a
// spreadsheet, one CSV file per curve, and MAS material JSON (the open
// exchange format of the field, see the README's "Bring your own ferrite").
//
// Nothing here writes the user database; a file that cannot be read is a
// TMaterialRefused naming what is wrong (and where: the field, the row).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "UserMaterialData.h"

namespace gb::calc {

// ---- tables: pasted text and CSV -----------------------------------------

// The curves a material holds, as tables.
enum class TCurveKind { MuiT, MuaB25, MuaB100, Loop25, Loop100, Complex, Losses, Steinmetz, HbT };
struct TCurveInfo {
  TCurveKind kind;
  const char* id;       // file-name part and option value: "muiT", "muaB25", ...
  const char* title;    // as the editor and the messages name it
  QStringList headers;  // one per column, quantity and unit: "T [°C]", "µi [-]"
};
const std::vector<TCurveInfo>& CurveInfos();
const TCurveInfo& CurveInfo(TCurveKind kind);

// The rows of a curve of a material, and the curve set from rows.
std::vector<std::vector<double>> CurveRows(const TUserMaterial& m, TCurveKind kind);
void SetCurveRows(TUserMaterial& m, TCurveKind kind, const std::vector<std::vector<double>>& rows);

// Text with `columns` numbers a row, as a spreadsheet copies it: columns
// separated by tabs or semicolons (a decimal point or a decimal comma), or
// by commas (a decimal point).  Blank lines are skipped, and a first line
// that is not numbers (a header).  Throws TMaterialRefused naming `field`,
// the row and the column of anything that is not a number.
std::vector<std::vector<double>> ParseTable(const QString& text, int columns, const QString& field);

// One curve as a CSV file: a header line naming each column's quantity and
// unit, then the rows (decimal point, comma-separated).
QByteArray CurveCsv(const TUserMaterial& m, TCurveKind kind);
// Reads a CSV file of one curve; its header line tells which curve it is.
struct TCsvCurve {
  TCurveKind kind;
  std::vector<std::vector<double>> rows;
};
TCsvCurve ReadCurveCsv(const QByteArray& bytes);

// ---- MAS -----------------------------------------------------------------

// The largest file an import reads.
inline constexpr qint64 kLargestImport = 8 * 1024 * 1024;

struct TMasImport {
  TUserMaterial material;
  QStringList unused;  // what the file holds that the program cannot use, one line each
};
// Reads one MAS material (a JSON object).  Refuses (TMaterialRefused) a file
// that is no JSON, is truncated, or holds no material.
TMasImport ReadMasMaterial(const QByteArray& bytes);
// Writes the material as MAS JSON; what the format requires but the
// material lacks goes to `missing` (the file is then not a complete MAS
// material, though this program reads it back the same).
QByteArray WriteMasMaterial(const TUserMaterial& m, QStringList* missing = nullptr);

// Reads a file for an import: refuses a missing, empty or oversized one.
QByteArray ReadImportFile(const QString& path);

}  // namespace gb::calc
