/*
 * Keeps one SQLite connection to the catalogue file and serves the program's material and core
 * data through it. Four standing lists are compiled in a fixed order by Connect and then read one
 * at a time by OpenNextList; listsToOpen_ marks where a failed list stopped that order. User cores
 * and user materials live in an attached file. ShowUserMaterials lays a temporary Material view
 * over the catalogue's table so that every unqualified "Material" query also sees the user's rows.
 * The curve lookups first turn a material name into a checked, quoted column and its source, then
 * query and interpolate; Disconnect clears all of this shared state.
 */
#include "TDm.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cmath>
#include <exception>

#include "DataErrors.h"
#include "NaturalOrder.h"
#include "ProgramPlaces.h"
#include "SqlStatements.h"
#include "StartupTrace.h"
#include "UserCores.h"

namespace gb::data {

namespace {

// Select lists of the standing lists and the material queries.
const QString kCoreColumns = QStringLiteral(
    "select N, Kerntyp, A1, A2, A3, A4, A5, Ae, Amin, An, Anzeige,\n"
    " Ar, BNr, CDF, hWickel, K1, K2,  \n"
    "l1, l2, l3, l4, l5, le, Ln, Loch, Lp, Rth, RthAnzeige, Ve");
// A user material's key lies above every key of the catalogue (UserMaterials.h).
#define GB_USER_KEY "N > (select coalesce(max(N), 0) from main.Material)"
// Caption and UserMaterial test N against main.Material by name, so rows of the temporary Material
// view never raise the bound; a user row counts only when its N lies above every catalogue key.
const QString kMaterialColumns = QStringLiteral(
    "select af, Aktuell, B, Bs100, Bs25, dcresist, Dichte, dT, f, fmax, fmin, ftyp, hb, Hc25, Hc100, "
    "Leistung, mua, mui, N, Name, Pv, T, tandmuei, \n"
    "Tc, dt / 2 as dt2, \n"
    "Name || case when " GB_USER_KEY " then ' (user)' else '' end as Caption, \n"
    "case when " GB_USER_KEY " then 1 else 0 end as UserMaterial \n");
// Grades first, then the user's materials, each in natural order.
const QString kMaterialOrder = QStringLiteral("order by " GB_USER_KEY ", name collate natural_order");
#undef GB_USER_KEY

// The schema of gbx-user.db beside the catalogue, where the user cores stay
// in gbx.db (run from a folder one can write to).
const QString kMaterialSchema = QStringLiteral("usermaterials");

}  // namespace

TDm::TDm(QObject* parent) : QObject(parent) {
  // Connection names are global to QSqlDatabase, so each instance takes a fresh number
  // ("conGbx-1", "conGbx-2", ...) and never replaces another instance's connection.
  static std::atomic<int> counter{0};
  connectionName_ = QStringLiteral("conGbx-%1").arg(++counter);
  conGbx_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);

  // Only rows with aktuell = true; GetMaterialData looks materials up here, so a material that is
  // not current is not found.
  adsPvMaterial_ = std::make_unique<TStandingList>(
      QStringLiteral("adsPvMaterial"),
      QStringLiteral("select N, name, mui, aktuell, bs25, bs100, hc25, hc100,tc,hb,dichte,mua,leistung,fmin,ftyp,fmax,\n"
                     "dt,f,b,t,pv,tandmuei,af,dcresist\n"
                     "from material\n"
                     "where aktuell = true\n") +
          kMaterialOrder);
  // The catalogue's cores, then the user's (their tail, read again after a
  // change of theirs), each in natural order of the name.
  const auto coreList = [](const QString& name, const QString& columns) {
    // The second query is the list's user tail. "is not 2" also keeps rows whose CORE_SOURCE_ID is
    // NULL in the catalogue part, where "<> 2" would drop them.
    return std::make_unique<TStandingList>(
        name, columns + QStringLiteral("\nfrom Kernform\nwhere CORE_SOURCE_ID is not 2\norder by kerntyp collate natural_order"),
        columns + QStringLiteral("\nfrom Kernform\nwhere CORE_SOURCE_ID is 2\norder by kerntyp collate natural_order, N"));
  };
  adsCoreList_ = coreList(QStringLiteral("adsCoreList"), kCoreColumns);
  // Same queries as adsCoreList, plus CORE_SOURCE_ID, so the list can tell user cores from
  // catalogue cores.
  adsCoreHeadList_ = coreList(QStringLiteral("adsCoreHeadList"), kCoreColumns + QStringLiteral(",\nCORE_SOURCE_ID"));
  adsMaterialList_ = std::make_unique<TStandingList>(
      QStringLiteral("adsMaterialList"),
      kMaterialColumns + QStringLiteral("from Material\n") + kMaterialOrder);
}

TDm::~TDm() {
  // Disconnect closes the lists and the connection. The list objects are destroyed next and the
  // last QSqlDatabase handle is dropped, so removeDatabase finds the connection no longer in use.
  Disconnect();
  // Every handle on the connection goes before the connection itself.
  adsPvMaterial_.reset();
  adsCoreList_.reset();
  adsCoreHeadList_.reset();
  adsMaterialList_.reset();
  conGbx_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connectionName_);
}

void TDm::Open(const QString& folder, const QString& userDatabase) {
  // A list that fails leaves the lists before it open, then its error.
  std::exception_ptr listFailure;
  try {
    // A DataError from Connect means a list failed its check and the lists before it can still be
    // read. It is held here and rethrown after OpenLists. A CatalogueOpenError leaves at once.
    Connect(folder, userDatabase);
  } catch (const CatalogueOpenError&) {
    throw;
  } catch (const DataError&) {
    listFailure = std::current_exception();
  }
  try {
    OpenLists();
  } catch (const CatalogueReadError& e) {
    // A catalogue that cannot be read is not opened (a list that fails for
    // any other reason leaves the lists before it open).
    Disconnect();
    // A read failure while opening means the catalogue cannot be used, so the connection is closed
    // and the caller sees an open error.
    throw CatalogueOpenError(e.message());
  }
  // Only now does the held list error surface, once the lists before the failed one are open.
  if (listFailure) std::rethrow_exception(listFailure);
}

void TDm::Connect(const QString& folder, const QString& userDatabase) {
  // Clears every earlier state, including userDatabase_, so Connect can be called again on the
  // same instance.
  Disconnect();

  const QString path = QDir(folder).absoluteFilePath(CatalogueFileName());
  if (!QFileInfo(path).isFile()) {
    // Quoted SQL style, with apostrophes doubled: a path C:\it's becomes 'C:\it''s' in the
    // message.
    const QString quoted = QLatin1Char('\'') + QString(path).replace(QLatin1Char('\''), QLatin1String("''")) +
                           QLatin1Char('\'');
    throw CatalogueOpenError(QStringLiteral("I can not find source database file %1!").arg(quoted) +
                             QLatin1Char('\n') + QStringLiteral("Application will be terminated!"));
  }

  conGbx_.setDatabaseName(path);
  if (!conGbx_.open()) {
    const QString message = ErrorText(conGbx_.lastError());
    conGbx_.close();
    throw CatalogueOpenError(message);
  }
  {
    // SQLite reads the file lazily: a damaged or foreign file shows up on the first read.
    QSqlQuery probe(conGbx_);
    // sqlite_master is the cheapest read that makes SQLite look at the file header.
    if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) {
      const QSqlError error = probe.lastError();
      probe.finish();
      // The statement is finished and released before close(), so no active query remains on the
      // connection being closed.
      probe = QSqlQuery();
      conGbx_.close();
      try {
        // Whatever std::exception this throws is turned into a CatalogueOpenError carrying the
        // same text.
        ThrowStorageError(error);  // "the catalogue is damaged: file is not a database", say
      } catch (const std::exception& e) {
        throw CatalogueOpenError(QString::fromUtf8(e.what()));
      }
    }
  }
  // Lists sort names as an engineer reads them (EP 7 before EP 10).
  if (!RegisterNaturalCollation(conGbx_)) {
    conGbx_.close();
    throw CatalogueOpenError(QStringLiteral("The catalogue connection does not take the natural sort order."));
  }
  // An existing user database is read; a missing one is made when the first
  // user core is written (PrepareUserCoreWrite): a program that only reads
  // writes nothing.
  userDatabase_ = userDatabase;
  try {
    // Attaches only a file that already exists, and passes false so no user-materials file is made
    // on open.
    AttachMadeUserDatabase();
    AttachUserMaterials(false);
  } catch (const std::exception& e) {
    // Any failure with the user file closes the whole connection again, leaving nothing half
    // attached.
    Disconnect();
    throw CatalogueOpenError(QString::fromUtf8(e.what()));
  }
  StartupTrace::Mark("catalogue connection");
  const TStandingList* lists[] = {adsPvMaterial_.get(), adsCoreList_.get(), adsCoreHeadList_.get(),
                                  adsMaterialList_.get()};
  for (const TStandingList* list : lists) {
    try {
      // Check compiles the list's query without reading rows. On a DataError the loop leaves here
      // with listsToOpen_ counting the lists before the failed one. Example: a failure at the
      // third list leaves 2.
      list->Check(conGbx_);
    } catch (const CatalogueReadError& e) {
      Disconnect();
      throw CatalogueOpenError(e.message());
    }
    // A DataError leaves: this list and the later ones stay closed.
    ++listsToOpen_;
  }
}

void TDm::OpenLists() {
  // Each call reads one list, so the loop ends after at most four steps, or on the first
  // exception.
  while (OpenNextList()) {
  }
}

bool TDm::OpenNextList() {
  // Lists already open are skipped, so the method can be called again after a read error and
  // resumes where it stopped.
  if (!conGbx_.isOpen()) return false;
  TStandingList* lists[] = {adsPvMaterial_.get(), adsCoreList_.get(), adsCoreHeadList_.get(), adsMaterialList_.get()};
  for (int i = 0; i < listsToOpen_; ++i) {
    if (lists[i]->IsOpen()) continue;
    const StartupPhase phase(i == 0 ? "standing lists: materials with Pv" : i == 1 ? "standing lists: core variants"
                             : i == 2 ? "standing lists: core types" : "standing lists: materials");
    try {
      lists[i]->Open(conGbx_);
    } catch (const DataError&) {
      // A failed list and every later one are cut off for good; a CatalogueReadError is not caught
      // here, so listsToOpen_ keeps its value and a later call tries the same list again.
      listsToOpen_ = i;
      throw;
    }
    // Records the user data state after each list, so ListsMayLackUserChanges compares against the
    // most recent read.
    ListsRead();
    return true;
  }
  return false;
}

namespace {
// data_version changes when another connection commits to the file, and
// total_changes when this one writes anything; a user database not attached
// yet is one state of its own.
QString UserDataVersion(const QSqlDatabase& connection, const QString& userDatabase, bool attached) {
  QSqlQuery query(connection);
  if (!query.exec(QStringLiteral("SELECT total_changes()")) || !query.next()) return QString();
  const QString own = query.value(0).toString();
  if (!userDatabase.isEmpty() && !attached) return QStringLiteral("none:") + own;
  const QString schema = userDatabase.isEmpty() ? QStringLiteral("main") : UserSchema();
  if (!query.exec(QStringLiteral("PRAGMA %1.data_version").arg(schema)) || !query.next()) return QString();
  return schema + QLatin1Char(':') + query.value(0).toString() + QLatin1Char(':') + own;
}
}  // namespace

bool TDm::ListsMayLackUserChanges() {
  if (!conGbx_.isOpen()) return true;
  const QString now = UserDataVersion(conGbx_, userDatabase_, userAttached_);
  // An empty state cannot be compared, so it counts as possibly stale.
  return now.isEmpty() || now != listsReadUserData_;
}

void TDm::ListsRead() {
  listsReadUserData_ = conGbx_.isOpen() ? UserDataVersion(conGbx_, userDatabase_, userAttached_) : QString();
}

void TDm::AttachMadeUserDatabase() {
  // Does nothing once attached, so callers may repeat it cheaply; with no user database set there
  // is nothing to attach.
  if (!userDatabase_.isEmpty() && !userAttached_ && conGbx_.isOpen())
    userAttached_ = AttachUserDatabase(conGbx_, userDatabase_, false);
}

QString TDm::UserMaterialDatabase() const {
  if (!userDatabase_.isEmpty()) return userDatabase_;
  // With no user database, the materials file sits in the catalogue's own folder.
  return QFileInfo(conGbx_.databaseName()).absoluteDir().filePath(UserDatabaseFileName());
}

const TUserMaterialEntry* TDm::FindUserMaterial(const QString& name) const {
  // Compares shown names, which may carry a " (user)" suffix, not stored names.
  for (const TUserMaterialEntry& m : userMaterials_)
    if (m.name == name) return &m;
  return nullptr;
}

void TDm::AttachUserMaterials(bool create) {
  if (!conGbx_.isOpen()) return;
  QString schema;
  if (!userDatabase_.isEmpty()) {
    // One file for the user's cores and materials.
    if (!userAttached_) {
      // Without create, a user database that is not attached yet means no user materials.
      // materialSchema_ then stays empty.
      if (!create) return;
      PrepareUserCoreWrite();
    }
    schema = UserSchema();
  } else {
    // The separate file is attached only once: while materialSchema_ is set, the schema is already
    // there.
    schema = kMaterialSchema;
    if (materialSchema_.isEmpty()) {
      const QString path = UserMaterialDatabase();
      if (!QFileInfo::exists(path) && !create) return;
      // The path goes in as a bound parameter, so apostrophes in it need no quoting; the schema
      // name is a fixed constant.
      Execute(QStringLiteral("ATTACH DATABASE :path AS %1").arg(schema), {{QStringLiteral("path"), path}});
      // A new file starts with the write-ahead log, as the user cores' file
      // does (readers never hold up a writer); where SQLite cannot set it the
      // file keeps its rollback journal.
      if (create) QSqlQuery(conGbx_).exec(QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(schema));
    }
  }
  // Set before the tables are made, because ShowUserMaterials reads from this schema.
  materialSchema_ = schema;
  if (create)
    for (const QString& sql : UserMaterialTablesSql(schema)) Execute(sql);
  ShowUserMaterials();
}

void TDm::ShowUserMaterials() {
  userMaterials_.clear();
  // The old view is dropped first, so a missing or empty user table leaves the plain catalogue
  // table visible under the name Material.
  Execute(QStringLiteral("DROP VIEW IF EXISTS temp.Material"));
  if (materialSchema_.isEmpty()) return;
  const QString s = materialSchema_;
  if (Query(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = 'UserMaterial'").arg(s))
          .IsEmpty())
    return;
  const double maxN =
      Query(QStringLiteral("SELECT coalesce(max(N), 0) FROM main.Material")).Value(0, 0).toDouble();
  const TDataSet rows = Query(QStringLiteral("SELECT Id, Name FROM %1.UserMaterial ORDER BY Id").arg(s));
  for (int r = 0; r < rows.RowCount(); ++r) {
    TUserMaterialEntry e;
    e.id = rows.Value(r, 0).toLongLong();
    // User keys sit above the catalogue's whole part. Example: a max N of 215.5 and Id 3 give 218,
    // which passes the N > max(N) test in kMaterialColumns.
    e.N = std::trunc(maxN) + static_cast<double>(e.id);
    e.storedName = e.name = rows.Text(r, 1);
    userMaterials_.push_back(e);
  }
  if (userMaterials_.empty()) return;
  const TDataSet curves = Query(QStringLiteral("SELECT DISTINCT Material, Curve FROM %1.UserMaterialCurve").arg(s));
  // Each distinct (Material, Curve) pair adds that curve name to the entry whose id matches.
  for (int r = 0; r < curves.RowCount(); ++r)
    for (TUserMaterialEntry& e : userMaterials_)
      if (e.id == curves.Value(r, 0).toLongLong()) e.curves.insert(curves.Text(r, 1));
  // A name a newer catalogue gave one of its grades (or its columns) is
  // shown with " (user)" until the material is saved under another.
  for (TUserMaterialEntry& e : userMaterials_) {
    const QString stored = e.name;
    // While UserMaterialNameFault reports a fault, the stored name gets " (user)", then " (user
    // 2)", " (user 3)" and so on. After 99 tries the last name stays.
    for (int k = 1; !UserMaterialNameFault(*this, e.name, e.name).isEmpty() && k < 100; ++k)
      e.name = stored + (k == 1 ? QStringLiteral(" (user)") : QStringLiteral(" (user %1)").arg(k));
  }

  Execute(QStringLiteral("DROP TABLE IF EXISTS temp.UserMaterialShown"));
  // Holds each material's shown N and Name by Id; the view joins on it, so the renaming and key
  // offset above reach every query.
  Execute(QStringLiteral("CREATE TEMP TABLE UserMaterialShown (Id INTEGER PRIMARY KEY, N float, Name TEXT)"));
  for (const TUserMaterialEntry& e : userMaterials_)
    Execute(QStringLiteral("INSERT INTO temp.UserMaterialShown (Id, N, Name) VALUES (:id, :n, :name)"),
            {{QStringLiteral("id"), e.id}, {QStringLiteral("n"), e.N}, {QStringLiteral("name"), e.name}});

  // Table Material as the program reads it: the grades, then the user's.
  QStringList userColumns;
  const TDataSet userTable = Query(QStringLiteral("SELECT name FROM pragma_table_info('UserMaterial', :s)"),
                                   {{QStringLiteral("s"), s}});
  for (int r = 0; r < userTable.RowCount(); ++r) userColumns << userTable.Text(r, 0);
  const TDataSet catalogue = Query(QStringLiteral("SELECT name FROM pragma_table_info('Material', 'main')"));
  QStringList own, mapped;
  // One entry per catalogue column, in catalogue order, so both halves of the UNION ALL have the
  // same columns.
  for (int r = 0; r < catalogue.RowCount(); ++r) {
    const QString c = catalogue.Text(r, 0);
    own << QuoteIdentifier(c);
    QString value = QStringLiteral("NULL");
    // N and Name come from the shown table and Aktuell is always 1. Any other column takes the
    // user column of the same name, ignoring case, except Id; a column the user table lacks reads
    // NULL.
    if (c.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
      value = QStringLiteral("s.N");
    else if (c.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
      value = QStringLiteral("s.Name");
    else if (c.compare(QLatin1String("Aktuell"), Qt::CaseInsensitive) == 0)
      value = QStringLiteral("1");
    else
      for (const QString& u : userColumns)
        if (u.compare(c, Qt::CaseInsensitive) == 0 && u.compare(QLatin1String("Id"), Qt::CaseInsensitive) != 0)
          value = QStringLiteral("u.") + QuoteIdentifier(u);
    mapped << value;
  }
  // SQLite resolves an unqualified name in temp first, so this view shadows main.Material for the
  // rest of the program.
  Execute(QStringLiteral("CREATE TEMP VIEW Material AS SELECT %1 FROM main.Material UNION ALL SELECT %2 FROM "
                         "%3.UserMaterial u JOIN temp.UserMaterialShown s ON s.Id = u.Id")
              .arg(own.join(QStringLiteral(", ")), mapped.join(QStringLiteral(", ")), s));
}

QString TDm::PrepareUserMaterialWrite() {
  // Passes true, so the file, its tables and the attachment are made when missing; the schema read
  // after that is returned.
  AttachUserMaterials(true);
  return materialSchema_;
}

void TDm::ReloadUserMaterials() {
  // Not attached yet: another program may have made the file since, so attaching is tried again.
  if (materialSchema_.isEmpty())
    AttachUserMaterials(false);
  else
    ShowUserMaterials();
  // Only the two material lists read Material; the core lists are left as they are.
  for (TStandingList* list : {adsPvMaterial_.get(), adsMaterialList_.get()}) {
    if (!list->IsOpen()) continue;
    // The current row's key is taken before Refresh and looked up again afterwards, so the list
    // stays on the same material.
    const QVariant key = list->FieldByName(QStringLiteral("N"));
    list->Refresh();
    if (!key.isNull()) list->Locate(QStringLiteral("N"), key);
  }
}

void TDm::PrepareUserCoreWrite() {
  if (userDatabase_.isEmpty() || !conGbx_.isOpen()) return;
  if (!userAttached_) {
    // Passes true so the file is made when missing; it is marked checked right away, so the
    // write-ahead-log conversion below is skipped for this attachment.
    userAttached_ = AttachUserDatabase(conGbx_, userDatabase_, true);
    userLogChecked_ = true;
    return;
  }
  if (!userLogChecked_) {
    // A user database of an earlier version still has the rollback journal.
    userLogChecked_ = true;
    // Runs at most once per connection, on the first write to a user file that was already
    // attached.
    UseWriteAheadLog(conGbx_);
  }
}

void TDm::Disconnect() {
  for (TStandingList* list : {adsPvMaterial_.get(), adsCoreList_.get(), adsCoreHeadList_.get(), adsMaterialList_.get()})
    list->Close();
  listsToOpen_ = 0;
  userDatabase_.clear();
  userAttached_ = false;
  userLogChecked_ = false;
  materialSchema_.clear();
  userMaterials_.clear();
  // The cached curves and column lists belong to the old catalogue, so they go with it.
  muaB_.reset();
  muaH_.reset();
  tableColumns_.clear();
  if (conGbx_.isOpen()) conGbx_.close();
}

bool TDm::Connected() const { return conGbx_.isOpen(); }

TDataSet TDm::Query(const QString& sql, const QVariantMap& params) const {
  QSqlQuery query(conGbx_);
  if (!query.prepare(sql)) ThrowStorageError(query.lastError());
  for (auto it = params.constBegin(); it != params.constEnd(); ++it)
    query.bindValue(QLatin1Char(':') + it.key(), it.value());
  if (!query.exec()) ThrowStorageError(query.lastError());
  // The rows are read out in full here (see the header), so no statement stays open on the
  // connection.
  return TDataSet::FromQuery(query);
}

int TDm::Execute(const QString& sql, const QVariantMap& params) const {
  QSqlQuery query(conGbx_);
  if (!query.prepare(sql)) ThrowStorageError(query.lastError());
  for (auto it = params.constBegin(); it != params.constEnd(); ++it)
    query.bindValue(QLatin1Char(':') + it.key(), it.value());
  if (!query.exec()) ThrowStorageError(query.lastError());
  // Through a view SQLite may report zero rows affected; CreateUserCore does not rely on this
  // count.
  return query.numRowsAffected();
}

TDataSet TDm::adsMatData(double Id) const {
  // Unqualified Material, so a user material's key finds its row through the temporary view.
  return Query(kMaterialColumns + QStringLiteral("from Material\nwhere N=:Id"), {{QStringLiteral("Id"), Id}});
}

TDataSet TDm::adsMaterial() const {
  return Query(QStringLiteral("select N, name from material\nwhere aktuell = true\n") + kMaterialOrder);
}

TDataSet TDm::adsPvMat() const {
  return Query(QStringLiteral("select N, Name from material\nwhere pv > 0 and \naktuell = true\n") + kMaterialOrder);
}

TDataSet TDm::adsUaMat() const {
  // mua is tested against true, which SQLite treats as 1.
  return Query(QStringLiteral("select N, Name from material\nwhere mua = true\n") + kMaterialOrder);
}

TDataSet TDm::adsGetCoreData(const QString& Cor) const {
  return Query(QStringLiteral("SELECT Kerntyp,Lp,Loch,Anzeige FROM Kernform\nwhere kerntyp=:Cor"),
               {{QStringLiteral("Cor"), Cor}});
}

TDataSet TDm::adsHDTemp() const { return Query(QStringLiteral("SELECT distinct T FROM MUIT\norder by T")); }

TDataSet TDm::adsWire() const {
  // Numbers in their shortest form, as "0.511 (24)".
  return Query(QStringLiteral(
      "SELECT printf('%.15g', groesse) || ' (' || printf('%.15g', awg) || ')' AS AWG1, awg \n"
      "from draht\norder by awg desc"));
}

double TDm::adsKernMaxId() const {
  // coalesce makes an empty Kernform give 1, not NULL.
  const TDataSet set = Query(QStringLiteral("select coalesce(MAX(N), 0) + 1 AS MAX_ID \nfrom Kernform"));
  return set.Number(0, QStringLiteral("MAX_ID"));
}

int TDm::adsUserCoreCount() const {
  const TDataSet set =
      Query(QStringLiteral("select count(*) + 1 AS USER_COUNT \nfrom kernform\nwhere core_source_id = 2"));
  return set.Value(0, QStringLiteral("USER_COUNT")).toInt();
}

TDataSet TDm::aqMuiT(const QString& MaterialName) const {
  const QString column = CurveColumn(QStringLiteral("MUIT"), MaterialName);
  const QString from = CurveTable(QStringLiteral("MUIT"), MaterialName);
  try {
    // The column was checked by CurveColumn and quoted, and the source comes from CurveTable. Rows
    // with µi = 0 are left out.
    return Query(QStringLiteral("SELECT N AS ID,T,\n%1 AS UI\nFROM %2\nWHERE %1 <> 0\nORDER BY 1").arg(column, from));
  } catch (const DataError&) {
    // Any query failure reads as missing data, not as a storage error.
    throw NoDataError();
  }
}

TDataSet TDm::aqHysterese(const QString& HColumn, const QString& BColumn) const {
  const QString hc = CurveColumn(QStringLiteral("HYSTERESE"), HColumn);
  const QString bc = CurveColumn(QStringLiteral("HYSTERESE"), BColumn);
  // The source is chosen by the H column alone; the B column is assumed to come from the same
  // source.
  const QString from = CurveTable(QStringLiteral("HYSTERESE"), HColumn);
  try {
    return Query(
        QStringLiteral("SELECT N AS ID,\n%1 AS H,\n%2 AS B\nFROM %3\nWHERE %1 <> 0\nORDER BY 1").arg(hc, bc, from));
  } catch (const DataError&) {
    throw NoDataError();
  }
}

QStringList TDm::TableColumns(const QString& table) const {
  // Cached under the lower-case name, so "MUIT" and "muit" share one entry. A failing query throws
  // before anything is stored, so it is tried again next time.
  const QString key = table.toLower();
  auto it = tableColumns_.find(key);
  if (it == tableColumns_.end()) {
    const TDataSet set = Query(QStringLiteral("SELECT name FROM pragma_table_info(:t)"), {{QStringLiteral("t"), table}});
    QStringList columns;
    for (int r = 0; r < set.RowCount(); ++r) columns << set.Value(r, 0).toString();
    it = tableColumns_.emplace(key, columns).first;
  }
  return it->second;
}

QString TDm::CurveColumn(const QString& table, const QString& column) const {
  QStringList columns;
  try {
    columns = TableColumns(table);
  } catch (const DataError&) {
    // The catalogue table's failure is forgiven only when user materials might still supply the
    // column.
    if (userMaterials_.empty()) throw NoDataError();
  }
  // Catalogue columns win over user materials of the same name.
  for (const QString& c : columns)
    if (c.compare(column, Qt::CaseInsensitive) == 0) return QuoteIdentifier(c);
  for (const TUserMaterialEntry& m : userMaterials_)
    if (const QString c = UserCurveColumn(m, table, column); !c.isEmpty()) return QuoteIdentifier(c);
  throw NoDataError();
}

QString TDm::CurveTable(const QString& table, const QString& column) const {
  QStringList columns;
  try {
    columns = TableColumns(table);
  } catch (const DataError&) {
    // A catalogue without the table: a user material may still have the curve.
  }
  // The same search order as CurveColumn, so column and source always come from the same place.
  for (const QString& c : columns)
    if (c.compare(column, Qt::CaseInsensitive) == 0) return table;
  for (const TUserMaterialEntry& m : userMaterials_)
    if (!UserCurveColumn(m, table, column).isEmpty()) return UserCurveSource(materialSchema_, m, table);
  throw NoDataError();
}

std::optional<double> TDm::CreateUserCore(double sourceN, int count, QString* error) {
  try {
    // Must run before the transaction, because SQLite cannot ATTACH a database inside one.
    PrepareUserCoreWrite();
    TWriteTransaction transaction(conGbx_);
    // One above the largest key: with cores up to 215.3 the new key is 216.
    const double newN = std::trunc(adsKernMaxId());
    const QString name = QStringLiteral("Core %1").arg(adsUserCoreCount());
    const TDataSet source =
        Query(QStringLiteral("SELECT Ae, Amin, le FROM Kernform WHERE N = :N"), {{QStringLiteral("N"), sourceN}});
    if (source.IsEmpty()) throw DataError(QStringLiteral("no core with key %1").arg(sourceN));
    // Example: count 2 with Ae 100, Amin 80 and le 50 gives Ae 200, Amin 160 and Ve 10000. Ve is
    // le times the scaled Ae, not the source's Ve scaled.
    const double ae = count * source.Number(0, QStringLiteral("Ae"));
    const double amin = count * source.Number(0, QStringLiteral("Amin"));
    const double ve = source.Number(0, QStringLiteral("le")) * ae;
    Execute(
        QStringLiteral("INSERT INTO Kernform (N, Lp, Loch, Kerntyp, Anzeige, Ae, le, Ve,\n"
                       "Amin, An, Ln, Ar, hWickel, RthAnzeige, Rth, CDF, A1, A2, A3, A4,\n"
                       "A5, K1, K2, CORE_SOURCE_ID)\n"
                       "SELECT :N, Lp, Loch,\n:Kerntyp, Anzeige,\n:Ae, le,\n:Ve,\n:Amin,\n"
                       "An, Ln, Ar, hWickel, RthAnzeige, Rth, CDF, A1, A2, A3, A4,\n"
                       "A5, K1, K2, 2 FROM Kernform\nWHERE N = :Source"),
        {{QStringLiteral("N"), newN},
         {QStringLiteral("Kerntyp"), name},
         {QStringLiteral("Ae"), ae},
         {QStringLiteral("Ve"), ve},
         {QStringLiteral("Amin"), amin},
         {QStringLiteral("Source"), sourceN}});
    // Through the user database's view SQLite counts no rows: look the row up.
    if (Query(QStringLiteral("SELECT N FROM Kernform WHERE N = :N"), {{QStringLiteral("N"), newN}}).IsEmpty())
      throw DataError(QStringLiteral("the core was not copied"));
    // Leaving without Commit, by any throw above, lets the transaction object end the write, which
    // the header states is rolled back.
    transaction.Commit();
    return newN;
  } catch (const DataError& e) {
    if (error) *error = e.message();
    return std::nullopt;
  } catch (const CatalogueReadError& e) {
    if (error) *error = e.message();
    return std::nullopt;
  }
}

QString TDm::GetMaterialData(const QString& MaterialName, const QString& DataField) {
  TStandingList* list = adsPvMaterial_.get();
  if (!list->IsOpen()) return QString();
  // Locate moves the list's current row, which the shared list keeps for every other user of it.
  if (!list->Locate(QStringLiteral("name"), QVariant(MaterialName))) return QString();
  try {
    // Field names are lower-cased before the lookup; a field the list does not have ends as
    // NoDataError.
    return list->AsText(DataField.toLower());
  } catch (const DataError&) {
    throw NoDataError();
  }
}

double TDm::GetMuiT(const QString& MaterialName, double Temperature) const {
  const QString column = CurveColumn(QStringLiteral("MUIT"), MaterialName);
  const QString from = CurveTable(QStringLiteral("MUIT"), MaterialName);
  // "<=" picks MAX(T) not above the temperature and ">=" picks MIN(T) not below it. With no such T
  // the subquery is NULL, no row matches and the point is missing.
  auto pointAt = [&](const char* bound, gb::magnetics::TRealPoint& point) {
    TDataSet set;
    try {
      set = Query(QStringLiteral("SELECT T, %1 FROM %4\nWHERE T = (SELECT %2(T) FROM %4 WHERE T %3 :T)")
                      .arg(column, QLatin1String(bound[0] == '<' ? "MAX" : "MIN"), QLatin1String(bound), from),
                  {{QStringLiteral("T"), Temperature}});
    } catch (const DataError&) {
      throw NoDataError();
    }
    if (set.IsEmpty() || set.Value(0, 0).isNull()) return false;
    point.X = set.Number(0, QStringLiteral("T"));
    point.Y = gb::magnetics::dVal(set.Text(0, 1).toStdString());
    return true;
  };

  gb::magnetics::TRealPoint below, above;
  if (!pointAt("<=", below)) return 0.0;
  // Example: with rows at T = 25 and 100, 25 returns its own value and 60 interpolates between the
  // two. At 10 there is no lower point, so the result is 0.
  if (below.X == Temperature) return below.Y;
  if (!pointAt(">=", above)) return 0.0;
  return gb::magnetics::LinInterpolate(below, above, Temperature);
}

TDm::Curve TDm::ReadMuaCurve(const QString& table, const QString& abscissa, const QString& column) const {
  const QString quoted = CurveColumn(table, column);
  const QString from = CurveTable(table, column);
  TDataSet set;
  try {
    // The abscissa is one of the fixed names "B" or "H" from the callers, so it goes unquoted.
    // Zero values are dropped and points come sorted by it.
    set = Query(QStringLiteral("SELECT %1, %2 FROM %3\nWHERE %2 <> 0\nORDER BY %1").arg(abscissa, quoted, from));
  } catch (const DataError&) {
    throw NoDataError();
  }
  Curve curve;
  curve.points.reserve(static_cast<std::size_t>(set.RowCount()));
  for (int r = 0; r < set.RowCount(); ++r)
    curve.points.push_back({set.Number(r, abscissa), gb::magnetics::dVal(set.Text(r, 1).toStdString())});
  return curve;
}

double TDm::Interpolate(const Curve& curve, double x) {
  // Takes the first segment whose ends enclose x, so a repeated abscissa uses the earlier segment.
  for (std::size_t k = 1; k < curve.points.size(); ++k) {
    const auto& p1 = curve.points[k - 1];
    const auto& p2 = curve.points[k];
    if (p1.X <= x && x <= p2.X) return gb::magnetics::LinInterpolate(p1, p2, x);
  }
  // Also the result for x outside the points, for a single point and for an empty curve.
  return 0.0;
}

double TDm::FasterGetMuaB(const QString& MaterialName, double fluxDensity, bool OpenDataset) {
  if (OpenDataset) {
    // Emptied before the read, so if ReadMuaCurve throws, later calls with false return 0 instead
    // of using the old material's curve.
    muaB_.reset();
    muaB_ = ReadMuaCurve(QStringLiteral("MUAB"), QStringLiteral("B"), MaterialName);
  }
  return muaB_ ? Interpolate(*muaB_, fluxDensity) : 0.0;
}

double TDm::GetMuaH(const QString& MaterialName, double HValue, bool OpenDataset) {
  if (OpenDataset) {
    muaH_.reset();
    // Same as FasterGetMuaB: emptied first, so a failed read leaves no stale curve.
    muaH_ = ReadMuaCurve(QStringLiteral("MUAH"), QStringLiteral("H"), MaterialName);
  }
  return muaH_ ? Interpolate(*muaH_, HValue) : 0.0;
}

}  // namespace gb::data
