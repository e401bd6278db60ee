#include "CliUserMaterials.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>

#include "CliSelection.h"
#include "calc/MaterialExchange.h"
#include "calc/UserMaterialData.h"
#include "data/DataErrors.h"
#include "data/TDm.h"

namespace gb::cli {

const char kMaterialImportHelp[] =
    "Usage: gaussbench-cli material-import FILE [--name NAME] [--format mas|csv]\n\n"
    "Adds one of your own materials to the user database (made on the first import),\n"
    "where every command and both windows use it by name as a grade.\n\n"
    "  --format mas   a MAS material JSON file (the default for *.json)\n"
    "  --format csv   one curve as CSV (the default for *.csv): its first line names\n"
    "                 the columns, e.g. 'B [mT],µa at 25 °C [-]' (see material-export)\n"
    "  --name NAME    the material's name (MAS: instead of the file's; CSV: the\n"
    "                 material the curve goes to, made when it does not exist;\n"
    "                 default the file's name)\n"
    "  --dry-run      read and check the file, print the report, write nothing\n\n"
    "Prints what was read (the figures in kHz, mT, kW/m3, the number of points of each\n"
    "curve), what the file holds that the program cannot use (\"unused\") and the notes\n"
    "and plausibility warnings. A file that cannot be used is refused (exit 2) and\n"
    "nothing is written.\n";

const char kMaterialExportHelp[] =
    "Usage: gaussbench-cli material-export NAME FILE [--format mas|csv]\n\n"
    "Writes a material (yours or a grade) to FILE.\n\n"
    "  --format mas   MAS material JSON (the default unless FILE ends in .csv)\n"
    "  --format csv   one CSV file per curve: FILE 'dir/base.csv' gives\n"
    "                 dir/base_muiT.csv, dir/base_muaB25.csv, ... (a folder as FILE:\n"
    "                 NAME_muiT.csv, ... in it)\n\n"
    "An existing file is replaced only when the new one is complete.\n";

const char kMaterialDeleteHelp[] =
    "Usage: gaussbench-cli material-delete NAME\n\n"
    "Deletes one of your own materials from the user database.\n";

namespace {

QJsonArray Strings(const QStringList& list) {
  QJsonArray array;
  for (const QString& s : list) array.append(s);
  return array;
}

[[noreturn]] void RefuseMaterial(const gb::calc::TMaterialRefused& e) { throw Refused(e.faults().join(QStringLiteral(" | "))); }

// What a material holds: its figures that are given, and its curves' points.
QJsonObject ReadSummary(const gb::calc::TUserMaterial& m) {
  QJsonObject figures;
  for (const gb::calc::TScalarField& f : gb::calc::ScalarFields())
    if (m.*f.member != 0) figures.insert(QString::fromLatin1(f.column), m.*f.member);
  QJsonObject curves;
  for (const gb::calc::TCurveInfo& c : gb::calc::CurveInfos())
    if (const auto rows = gb::calc::CurveRows(m, c.kind); !rows.empty())
      curves.insert(QString::fromLatin1(c.id), static_cast<int>(rows.size()));
  return {{"figures", figures}, {"curves", curves}};
}

// A material's name as part of a file name in the folder given: every
// character a file name cannot hold, or that would lead out of the folder
// ("/", "..", a leading dot), becomes "_".
QString FileNamePart(const QString& name) {
  QString part = name;
  for (QChar& c : part)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*') ||
        c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
        c == QLatin1Char('|') || c.category() == QChar::Other_Control)
      c = QLatin1Char('_');
  if (part.startsWith(QLatin1Char('.'))) part[0] = QLatin1Char('_');
  return part;
}

QString FormatOf(const Options& o, const QString& file) {
  if (o.Has("format")) {
    const QString f = o.Text("format").toLower();
    if (f != QLatin1String("mas") && f != QLatin1String("csv")) throw Refused("--format is mas or csv");
    return f;
  }
  return file.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? QStringLiteral("csv") : QStringLiteral("mas");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw Refused(QStringLiteral("%1 cannot be written: %2").arg(Excerpt(path), file.errorString()));
}

}  // namespace

Output MaterialImport(gb::data::TDm& dm, const QStringList& args) {
  const Options o("material-import", args, {"name", "format"}, {"dry-run"}, 1);
  if (o.Positional().size() != 1) throw Refused("material-import: give one file");
  const QString path = o.Positional().first();
  const QString format = FormatOf(o, path);
  QJsonObject doc{{"command", "material-import"}, {"file", path}, {"format", format}};
  QStringList unused, warnings;
  try {
    const QByteArray bytes = gb::calc::ReadImportFile(path);
    gb::calc::TUserMaterial m;
    QString replacing;
    if (format == QLatin1String("mas")) {
      gb::calc::TMasImport in = gb::calc::ReadMasMaterial(bytes);
      m = in.material;
      unused = in.unused;
      if (o.Has("name")) m.name = o.Text("name");
      if (dm.FindUserMaterial(m.name))
        throw Refused(QStringLiteral("you have a material called '%1' already: delete it first, or import with --name")
                          .arg(Excerpt(m.name)));
    } else {
      const gb::calc::TCsvCurve curve = gb::calc::ReadCurveCsv(bytes);
      const QString name = o.Has("name") ? o.Text("name") : QFileInfo(path).completeBaseName();
      if (dm.FindUserMaterial(name)) {
        m = gb::calc::ReadMaterialAsEntered(dm, name);
        replacing = name;
      } else {
        m.name = name;
      }
      gb::calc::SetCurveRows(m, curve.kind, curve.rows);
      doc.insert("curve", QString::fromLatin1(gb::calc::CurveInfo(curve.kind).id));
      doc.insert("rows", static_cast<int>(curve.rows.size()));
    }
    const bool dryRun = o.Flag("dry-run");
    const gb::calc::TPreparedMaterial prepared = gb::calc::PrepareUserMaterial(dm, m, replacing);
    if (!dryRun) gb::data::WriteUserMaterial(dm, prepared.material, prepared.tables, replacing);
    warnings = prepared.notes;
    doc.insert("name", m.name);
    doc.insert("replaced", !replacing.isEmpty());
    doc.insert("written", !dryRun);
    doc.insert("read", ReadSummary(prepared.material));
  } catch (const gb::calc::TMaterialRefused& e) {
    RefuseMaterial(e);
  }
  doc.insert("unused", Strings(unused));
  doc.insert("warnings", Strings(warnings));
  return {JsonText(doc), kExitOk};
}

Output MaterialExport(gb::data::TDm& dm, const QStringList& args) {
  const Options o("material-export", args, {"format"}, {}, 2);
  if (o.Positional().size() != 2) throw Refused("material-export: give the material's name and a file");
  const QString name = o.Positional().at(0);
  const QString path = o.Positional().at(1);
  const QString format = FormatOf(o, path);
  gb::calc::TUserMaterial m;
  try {
    m = gb::calc::ReadMaterialAsEntered(dm, name);
  } catch (const gb::data::NoDataError&) {
    throw Refused(QStringLiteral("unknown material '%1'").arg(Excerpt(name)));
  }
  QStringList written, warnings;
  if (format == QLatin1String("mas")) {
    WriteFile(path, gb::calc::WriteMasMaterial(m, &warnings));
    for (QString& w : warnings) w = QStringLiteral("not a complete MAS material: no ") + w;
    written << path;
  } else {
    const QFileInfo info(path);
    const QString base =
        info.isDir() ? QDir(path).filePath(FileNamePart(m.name)) : info.dir().filePath(info.completeBaseName());
    for (const gb::calc::TCurveInfo& c : gb::calc::CurveInfos()) {
      if (gb::calc::CurveRows(m, c.kind).empty()) continue;
      const QString file = base + QLatin1Char('_') + QLatin1String(c.id) + QStringLiteral(".csv");
      WriteFile(file, gb::calc::CurveCsv(m, c.kind));
      written << file;
    }
    if (written.isEmpty()) warnings << QStringLiteral("%1 has no curves: nothing written").arg(m.name);
  }
  return {JsonText(QJsonObject{{"command", "material-export"},
                                   {"name", m.name},
                                   {"format", format},
                                   {"files", Strings(written)},
                                   {"warnings", Strings(warnings)}}),
          kExitOk};
}

Output MaterialDelete(gb::data::TDm& dm, const QStringList& args) {
  const Options o("material-delete", args, {}, {}, 1);
  if (o.Positional().size() != 1) throw Refused("material-delete: give one material name");
  const QString name = o.Positional().first();
  if (!dm.FindUserMaterial(name)) {
    const bool grade =
        !dm.Query(QStringLiteral("SELECT 1 FROM main.Material WHERE Name = :n"), {{QStringLiteral("n"), name}}).IsEmpty();
    throw Refused(grade ? QStringLiteral("%1 is a grade of the catalogue: only your own materials can be deleted")
                              .arg(Excerpt(name))
                        : QStringLiteral("'%1' is none of your materials").arg(Excerpt(name)));
  }
  gb::data::DeleteUserMaterial(dm, name);
  return {JsonText(QJsonObject{{"command", "material-delete"}, {"name", name}}), kExitOk};
}

}  // namespace gb::cli
