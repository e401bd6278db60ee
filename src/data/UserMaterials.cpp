#include "UserMaterials.h"

#include <QSqlError>
#include <QSqlQuery>
#include <array>

#include "DataErrors.h"
#include "SqlStatements.h"
#include "TDm.h"

namespace gb::data {

namespace {

// A value column of a curve table: prefix + name + suffix, read from point
// column `value` of the curve's rows.
struct ValueColumn {
  const char* prefix;
  const char* suffix;
  const char* value;
};

// One curve of the user database and the columns it gives a curve table.
struct CurvePart {
  const char* curve;
  const char* abscissas;  // the table's abscissa columns, from the point columns
  std::vector<ValueColumn> values;
};

struct CurveTableLayout {
  const char* table;
  std::vector<CurvePart> parts;
};

// The catalogue's curve tables as a user material's points fill them.
const std::vector<CurveTableLayout>& CurveTableLayouts() {
  static const std::vector<CurveTableLayout> layouts = {
      {"MUIT", {{"muiT", "Seq AS N, X1 AS T", {{"", "", "X2"}}}}},
      {"MUAB",
       {{"muaB25", "X1 AS B", {{"", "T25", "X2"}}}, {"muaB100", "X1 AS B", {{"", "T100", "X2"}}}}},
      {"MUAH",
       {{"muaH25", "X1 AS H", {{"", "T25", "X2"}}}, {"muaH100", "X1 AS H", {{"", "T100", "X2"}}}}},
      {"HYSTERESE",
       {{"loop25", "Seq AS N", {{"H", "T25", "X1"}, {"B", "T25", "X2"}}},
        {"loop100", "Seq AS N", {{"H", "T100", "X1"}, {"B", "T100", "X2"}}}}},
      {"PVT", {{"PVT", "X1 AS F, X2 AS B, X3 AS T", {{"", "", "X4"}}}}},
      {"PVD", {{"PVD", "X1 AS B, X2 AS T", {{"", "", "X3"}}}}},
      {"PVEXPO", {{"PVEXPO", "X1 AS F, X2 AS T", {{"", "X", "X3"}, {"", "C", "X4"}}}}},
      {"PV_STEINMETZ",
       {{"PV_STEINMETZ", "X1 AS T, X2 AS F, X3 AS B", {{"", "_pvsin", "X4"}, {"", "_a", "X5"}, {"", "_b", "X6"}}}}},
      {"HBT", {{"hbT", "X1 AS T", {{"", "", "X2"}}}}},
      {"MU_MU__F", {{"complex", "X1 AS F", {{"mu_", "", "X2"}, {"mu__", "", "X3"}}}}},
  };
  return layouts;
}

const CurveTableLayout* LayoutOf(const QString& table) {
  for (const CurveTableLayout& layout : CurveTableLayouts())
    if (table.compare(QLatin1String(layout.table), Qt::CaseInsensitive) == 0) return &layout;
  return nullptr;
}

QString ColumnName(const ValueColumn& v, const QString& name) {
  return QLatin1String(v.prefix) + name + QLatin1String(v.suffix);
}

// ---- statements ----------------------------------------------------------

// A write transaction on the user materials' file alone: its write lock is
// taken at once (by a write that changes nothing), so that a second program
// waits for the first to commit.  Rolled back unless committed.
class MaterialTransaction {
 public:
  MaterialTransaction(QSqlDatabase db, const QString& schema) : db_(db) {
    ExecStatement(db_, QStringLiteral("BEGIN"));
    open_ = true;
    ExecStatement(db_, QStringLiteral("DELETE FROM %1.UserMaterial WHERE 0").arg(schema));
  }
  ~MaterialTransaction() {
    if (open_) QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
  }
  MaterialTransaction(const MaterialTransaction&) = delete;
  MaterialTransaction& operator=(const MaterialTransaction&) = delete;
  void Commit() {
    ExecStatement(db_, QStringLiteral("COMMIT"));
    open_ = false;
  }

 private:
  QSqlDatabase db_;
  bool open_ = false;
};

// Inserts the points of the curves of one material through one prepared statement.
class PointWriter {
 public:
  PointWriter(QSqlDatabase db, const QString& schema, qint64 material) : query_(db), material_(material) {
    if (!query_.prepare(QStringLiteral("INSERT INTO %1.UserMaterialCurve (Material, Curve, Seq, X1, X2, X3, X4, X5, X6, "
                                       "X7, X8) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(schema)))
      ThrowStorageError(query_.lastError());
  }
  void Add(const char* curve, int seq, std::initializer_list<double> values) {
    query_.bindValue(0, material_);
    query_.bindValue(1, QString::fromLatin1(curve));
    query_.bindValue(2, seq);
    int i = 3;
    for (double v : values) query_.bindValue(i++, v);
    for (; i < 11; ++i) query_.bindValue(i, QVariant());
    if (!query_.exec()) ThrowStorageError(query_.lastError());
  }
  void Points(const char* curve, const std::vector<TRealPoint>& points) {
    int seq = 1;
    for (const TRealPoint& p : points) Add(curve, seq++, {p.X, p.Y});
  }

 private:
  QSqlQuery query_;
  qint64 material_;
};

const char* const kTextColumns[] = {"Maker", "Note"};

}  // namespace

const std::vector<TScalarColumn>& ScalarColumns() {
  static const std::vector<TScalarColumn> columns = {
      {"mui", &TUserMaterial::mui},         {"Bs25", &TUserMaterial::Bs25},
      {"Bs100", &TUserMaterial::Bs100},     {"Hc25", &TUserMaterial::Hc25},
      {"Hc100", &TUserMaterial::Hc100},     {"Tc", &TUserMaterial::Tc},
      {"fmin", &TUserMaterial::fmin},       {"fmax", &TUserMaterial::fmax},
      {"tandmuei", &TUserMaterial::tandmuei}, {"hb", &TUserMaterial::hb},
      {"af", &TUserMaterial::af},           {"Dichte", &TUserMaterial::Dichte},
      {"dcresist", &TUserMaterial::dcresist}, {"Pv", &TUserMaterial::Pv},
      {"f", &TUserMaterial::f},             {"B", &TUserMaterial::B},
      {"T", &TUserMaterial::T},             {"dT", &TUserMaterial::dT},
      {"SteinmetzBmax", &TUserMaterial::steinmetzBmax},
      {"SteinmetzTmin", &TUserMaterial::steinmetzTmin},
      {"SteinmetzTmax", &TUserMaterial::steinmetzTmax},
  };
  return columns;
}

QStringList CurveColumnNames(const QString& table, const QString& name) {
  QStringList names;
  if (const CurveTableLayout* layout = LayoutOf(table))
    for (const CurvePart& part : layout->parts)
      for (const ValueColumn& v : part.values) names << ColumnName(v, name);
  return names;
}

QString UserCurveColumn(const TUserMaterialEntry& material, const QString& table, const QString& column) {
  const CurveTableLayout* layout = LayoutOf(table);
  if (!layout) return QString();
  for (const CurvePart& part : layout->parts) {
    if (!material.curves.count(QLatin1String(part.curve))) continue;
    for (const ValueColumn& v : part.values) {
      const QString name = ColumnName(v, material.name);
      if (name.compare(column, Qt::CaseInsensitive) == 0) return name;
    }
  }
  return QString();
}

QString UserCurveSource(const QString& schema, const TUserMaterialEntry& material, const QString& table) {
  const CurveTableLayout* layout = LayoutOf(table);
  if (!layout) throw NoDataError();
  std::vector<const CurvePart*> parts;
  for (const CurvePart& part : layout->parts)
    if (material.curves.count(QLatin1String(part.curve))) parts.push_back(&part);
  if (parts.empty()) throw NoDataError();
  // One select per curve, each naming every column of the others as NULL.
  QStringList selects;
  for (const CurvePart* own : parts) {
    QStringList columns{QLatin1String(own->abscissas)};
    for (const CurvePart* part : parts)
      for (const ValueColumn& v : part->values)
        columns << (part == own ? QLatin1String(v.value) : QStringLiteral("NULL")) + QStringLiteral(" AS ") +
                       QuoteIdentifier(ColumnName(v, material.name));
    selects << QStringLiteral("SELECT %1 FROM %2.UserMaterialCurve WHERE Material = %3 AND Curve = '%4'")
                   .arg(columns.join(QStringLiteral(", ")), schema, QString::number(material.id),
                        QLatin1String(own->curve));
  }
  return QLatin1Char('(') + selects.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(')');
}

QString UserMaterialNameFault(const TDm& dm, const QString& name, const QString& replacing) {
  if (name.trimmed().isEmpty()) return QStringLiteral("Name: give the material a name.");
  if (name != name.trimmed()) return QStringLiteral("Name: no blanks before or after the name.");
  if (name.size() > 64) return QStringLiteral("Name: at most 64 characters.");
  for (const QChar c : name)
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
        c.category() == QChar::Other_Surrogate || c.category() == QChar::Other_NotAssigned ||
        c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      return QStringLiteral("Name: no control characters.");
  const TDataSet grades = dm.Query(QStringLiteral("SELECT Name FROM main.Material"));
  for (int r = 0; r < grades.RowCount(); ++r)
    if (grades.Text(r, 0).compare(name, Qt::CaseInsensitive) == 0)
      return QStringLiteral("Name: %1 is a grade of the catalogue; give your material a name of its own.")
          .arg(grades.Text(r, 0));
  for (const TUserMaterialEntry& m : dm.UserMaterials()) {
    if (m.name == replacing) continue;
    if (m.name.compare(name, Qt::CaseInsensitive) == 0)
      return QStringLiteral("Name: you have a material called %1 already.").arg(m.name);
  }
  // No curve column it may have may be taken.
  for (const CurveTableLayout& layout : CurveTableLayouts()) {
    const QString table = QLatin1String(layout.table);
    const QStringList own = CurveColumnNames(table, name);
    QStringList taken;
    try {
      taken = dm.TableColumns(table);
    } catch (const DataError&) {
      // A catalogue without this table takes no column of it.
    }
    for (const TUserMaterialEntry& m : dm.UserMaterials())
      if (m.name != replacing) taken << CurveColumnNames(table, m.name);
    for (const QString& column : own)
      for (const QString& t : taken)
        if (column.compare(t, Qt::CaseInsensitive) == 0)
          return QStringLiteral("Name: %1 would name the column %2 of the curve table %3, which is taken; "
                                "choose another name.")
              .arg(name, column, table);
  }
  return QString();
}

std::optional<TUserMaterial> ReadUserMaterial(const TDm& dm, const QString& name) {
  const TUserMaterialEntry* entry = dm.FindUserMaterial(name);
  if (!entry) return std::nullopt;
  const QString schema = dm.UserMaterialSchema();
  const QVariantMap id{{QStringLiteral("id"), entry->id}};
  const TDataSet row = dm.Query(QStringLiteral("SELECT * FROM %1.UserMaterial WHERE Id = :id").arg(schema), id);
  if (row.IsEmpty()) return std::nullopt;
  TUserMaterial m;
  m.name = entry->name;
  m.maker = row.Text(0, QStringLiteral("Maker"));
  m.note = row.Text(0, QStringLiteral("Note"));
  for (const TScalarColumn& c : ScalarColumns())
    m.*c.member = row.Value(0, QString::fromLatin1(c.column)).toDouble();
  const TDataSet points = dm.Query(
      QStringLiteral("SELECT Curve, X1, X2, X3, X4, X5, X6, X7, X8 FROM %1.UserMaterialCurve WHERE Material = :id "
                     "ORDER BY Curve, Seq")
          .arg(schema),
      id);
  for (int r = 0; r < points.RowCount(); ++r) {
    const QString curve = points.Text(r, 0);
    std::array<double, 8> x{};
    for (int i = 0; i < 8; ++i) x[static_cast<std::size_t>(i)] = points.Value(r, i + 1).toDouble();
    const TRealPoint p{x[0], x[1]};
    if (curve == QLatin1String("muiT")) m.muiT.push_back(p);
    else if (curve == QLatin1String("muaB25")) m.muaB25.push_back(p);
    else if (curve == QLatin1String("muaB100")) m.muaB100.push_back(p);
    else if (curve == QLatin1String("loop25")) m.loop25.push_back(p);
    else if (curve == QLatin1String("loop100")) m.loop100.push_back(p);
    else if (curve == QLatin1String("hbT")) m.hbT.push_back(p);
    else if (curve == QLatin1String("complex")) m.complex.push_back({x[0], x[1], x[2]});
    else if (curve == QLatin1String("losses")) m.losses.push_back({x[0], x[1], x[2], x[3]});
    else if (curve == QLatin1String("steinmetz"))
      m.steinmetz.push_back({x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7]});
  }
  return m;
}

void WriteUserMaterial(TDm& dm, const TUserMaterial& m, const TMaterialTables& t, const QString& replacing) {
  const TUserMaterialEntry* old = replacing.isEmpty() ? nullptr : dm.FindUserMaterial(replacing);
  if (!replacing.isEmpty() && !old) throw DataError(QStringLiteral("%1 is none of your materials.").arg(replacing));
  if (const QString fault = UserMaterialNameFault(dm, m.name, replacing); !fault.isEmpty()) throw DataError(fault);
  const qint64 oldId = old ? old->id : 0;

  const QString schema = dm.PrepareUserMaterialWrite();
  QSqlDatabase db = dm.conGbx();
  {
    MaterialTransaction transaction(db, schema);
    QVariantMap values{{QStringLiteral("Name"), m.name},
                       {QStringLiteral("Maker"), m.maker},
                       {QStringLiteral("Note"), m.note},
                       {QStringLiteral("Leistung"), t.power ? 1 : 0},
                       {QStringLiteral("mua"), m.muaB25.empty() && m.muaB100.empty() ? 0 : 1}};
    for (const TScalarColumn& c : ScalarColumns()) values.insert(QString::fromLatin1(c.column), m.*c.member);
    QStringList names, params, assignments;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
      names << QuoteIdentifier(it.key());
      params << QLatin1Char(':') + it.key();
      assignments << QuoteIdentifier(it.key()) + QStringLiteral(" = :") + it.key();
    }
    qint64 id = oldId;
    if (old) {
      values.insert(QStringLiteral("Id"), id);
      ExecStatement(db,
                    QStringLiteral("UPDATE %1.UserMaterial SET %2 WHERE Id = :Id").arg(schema, assignments.join(", ")),
                    values);
      ExecStatement(db, QStringLiteral("DELETE FROM %1.UserMaterialCurve WHERE Material = :Id").arg(schema),
                    {{QStringLiteral("Id"), id}});
    } else {
      QSqlQuery insert(db);
      if (!insert.prepare(QStringLiteral("INSERT INTO %1.UserMaterial (%2) VALUES (%3)")
                              .arg(schema, names.join(", "), params.join(", "))))
        ThrowStorageError(insert.lastError());
      for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        insert.bindValue(QLatin1Char(':') + it.key(), it.value());
      if (!insert.exec()) ThrowStorageError(insert.lastError());
      id = insert.lastInsertId().toLongLong();
    }

    PointWriter w(db, schema, id);
    w.Points("muiT", m.muiT);
    w.Points("muaB25", m.muaB25);
    w.Points("muaB100", m.muaB100);
    w.Points("muaH25", t.muaH25);
    w.Points("muaH100", t.muaH100);
    w.Points("loop25", m.loop25);
    w.Points("loop100", m.loop100);
    w.Points("hbT", m.hbT);
    int seq = 1;
    for (const TComplexPoint& p : m.complex) w.Add("complex", seq++, {p.f, p.mu1, p.mu2});
    seq = 1;
    for (const TLossPoint& p : m.losses) w.Add("losses", seq++, {p.f, p.B, p.T, p.pv});
    seq = 1;
    for (const TSteinmetzRange& s : m.steinmetz)
      w.Add("steinmetz", seq++, {s.fmin, s.fmax, s.k, s.alpha, s.beta, s.ct0, s.ct1, s.ct2});
    seq = 1;
    for (const TLossPoint& p : t.pvt) w.Add("PVT", seq++, {p.f, p.B, p.T, p.pv});
    seq = 1;
    for (const auto& p : t.pvd) w.Add("PVD", seq++, {p.B, p.T, p.x});
    seq = 1;
    for (const auto& p : t.pvexpo) w.Add("PVEXPO", seq++, {p.F, p.T, p.X, p.C});
    seq = 1;
    for (const auto& p : t.pvSteinmetz) w.Add("PV_STEINMETZ", seq++, {p.T, p.F, p.B, p.pv, p.a, p.b});
    transaction.Commit();
  }
  dm.ReloadUserMaterials();
}

void DeleteUserMaterial(TDm& dm, const QString& name) {
  const TUserMaterialEntry* entry = dm.FindUserMaterial(name);
  if (!entry) throw DataError(QStringLiteral("%1 is none of your materials.").arg(name));
  const qint64 id = entry->id;
  const QString schema = dm.UserMaterialSchema();
  QSqlDatabase db = dm.conGbx();
  {
    MaterialTransaction transaction(db, schema);
    const QVariantMap params{{QStringLiteral("id"), id}};
    ExecStatement(db, QStringLiteral("DELETE FROM %1.UserMaterialCurve WHERE Material = :id").arg(schema), params);
    ExecStatement(db, QStringLiteral("DELETE FROM %1.UserMaterial WHERE Id = :id").arg(schema), params);
    transaction.Commit();
  }
  dm.ReloadUserMaterials();
}

// The tables of the user materials' file (made by TDm::PrepareUserMaterialWrite).
QStringList UserMaterialTablesSql(const QString& schema) {
  QStringList columns;
  for (const char* c : kTextColumns) columns << QuoteIdentifier(QLatin1String(c)) + QStringLiteral(" TEXT");
  for (const TScalarColumn& c : ScalarColumns())
    columns << QuoteIdentifier(QLatin1String(c.column)) + QStringLiteral(" float");
  return {
      QStringLiteral("CREATE TABLE IF NOT EXISTS %1.UserMaterial (\n"
                     "  Id INTEGER PRIMARY KEY,\n"
                     "  Name TEXT NOT NULL,\n"
                     "  Leistung boolean NOT NULL DEFAULT 0 CHECK (Leistung IN (0, 1)),\n"
                     "  mua boolean NOT NULL DEFAULT 0 CHECK (mua IN (0, 1)),\n  %2)")
          .arg(schema, columns.join(QStringLiteral(",\n  "))),
      QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1.UserMaterialName ON UserMaterial (Name COLLATE NOCASE)")
          .arg(schema),
      QStringLiteral("CREATE TABLE IF NOT EXISTS %1.UserMaterialCurve (\n"
                     "  Material INTEGER NOT NULL,\n  Curve TEXT NOT NULL,\n  Seq INTEGER NOT NULL,\n"
                     "  X1 float, X2 float, X3 float, X4 float, X5 float, X6 float, X7 float, X8 float,\n"
                     "  PRIMARY KEY (Material, Curve, Seq))")
          .arg(schema),
  };
}

}  // namespace gb::data
