// The catalogue store: the one connection to gbx.db (SQLite), the standing
// lists the windows bind to, the catalogue's queries and the material-curve
// lookups.
//
// Curve tables carry one column per material, named after the material.
// Such a name never goes into SQL as it stands: it must be one of the curve
// table's own columns and is then quoted as an identifier.  Every number and
// text goes in as a bound parameter.
#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QVariantMap>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Catalogue.h"
#include "TDataSet.h"
#include "TStandingList.h"
#include "UserMaterials.h"
#include "magnetics/Numeric.h"

namespace gb::data {

class TDm : public QObject, public TCatalogue {
  Q_OBJECT

 public:
  explicit TDm(QObject* parent = nullptr);
  ~TDm() override;
  TDm(const TDm&) = delete;
  TDm& operator=(const TDm&) = delete;

  static QString CatalogueFileName() { return gb::data::CatalogueFileName(); }

  // Opens `folder`/gbx.db and then the standing lists adsPvMaterial,
  // adsCoreList, adsCoreHeadList and adsMaterialList, in this order: Connect
  // and then OpenLists.  Throws CatalogueOpenError when the file is missing,
  // is no catalogue, is damaged or is locked by another program past the
  // wait (the connection is closed again), and DataError when a standing
  // list fails otherwise (the connection stays open with the lists opened
  // before it).
  // With `userDatabase` (for a catalogue installed read-only) user-defined
  // cores are read from and written to that file, which is opened beside
  // the catalogue (see UserCores.h); a failure there is a CatalogueOpenError.
  // A missing user database is no user cores: it is made only when the
  // first user core is written.
  void Open(const QString& folder, const QString& userDatabase = QString());
  // Open without reading the standing lists, for a program whose first
  // window shows none of them: the lists' queries are compiled against the
  // catalogue, so a list that cannot be opened fails here as in Open (a
  // missing table: DataError, and neither it nor the lists after it will
  // open), but their rows are read by OpenLists.
  void Connect(const QString& folder, const QString& userDatabase = QString()) override;
  // Reads the standing lists that are not open yet, in the order of Open,
  // leaving out a list that failed (and those after it).  Throws DataError
  // for a list that fails (it and the later ones stay closed), and
  // CatalogueReadError when the catalogue cannot be read (damaged or locked:
  // the lists not yet read stay closed and a later call tries them again).
  void OpenLists() override;
  // Reads the first of those lists not read yet (one step of OpenLists);
  // false when there is none left.
  bool OpenNextList() override;
  // Closes the lists and the connection.
  void Disconnect();
  bool Connected() const override;
  TDm& Dm() override { return *this; }
  void MoveToThread(QThread* thread) override { moveToThread(thread); }
  QSqlDatabase conGbx() const { return conGbx_; }
  // Where the user cores go when they do not live in gbx.db (empty then),
  // and whether that file is attached (it is made by the first write).
  const QString& UserDatabase() const { return userDatabase_; }
  bool UserDatabaseAttached() const { return userAttached_; }

  // A user database that another program has made since Open is attached,
  // so that its cores show after a refresh of the lists.  Throws DataError
  // (CatalogueReadError for a damaged or locked file).
  void AttachMadeUserDatabase();
  // Whether the standing lists may lack a change of the user cores made
  // since they were read: by another program (SQLite's data_version of the
  // file the user cores live in) or through this connection (any write of
  // it: total_changes).  ListsRead records that they have just been read.
  bool ListsMayLackUserChanges();
  void ListsRead();
  // Before user cores are written, outside any transaction: with a user
  // database, makes it (with its folder) when missing and attaches it, and
  // gives it the write-ahead log where the file system allows.  The
  // catalogue gbx.db itself keeps its journal mode: the delivered file is
  // installed read-only, where SQLite cannot read a file in WAL mode.
  // Throws DataError (CatalogueReadError for a damaged or locked file).
  void PrepareUserCoreWrite();

  // User materials (see UserMaterials.h).  They live in the user database
  // where there is one, else in gbx-user.db beside the catalogue.
  QString UserMaterialDatabase() const;
  // The schema they are read from (empty while their file does not exist).
  const QString& UserMaterialSchema() const { return materialSchema_; }
  const std::vector<TUserMaterialEntry>& UserMaterials() const { return userMaterials_; }
  // By shown name, exactly; null for a grade or an unknown name.
  const TUserMaterialEntry* FindUserMaterial(const QString& name) const;
  // Before user materials are written, outside any transaction: makes their
  // file (and folder) when missing, attaches it and gives it its tables.
  // Returns the schema.  Throws DataError (CatalogueReadError for a damaged
  // or locked file).
  QString PrepareUserMaterialWrite();
  // Reads the user materials again (after a write, or one by another
  // program) and the standing lists, which keep their current row.
  void ReloadUserMaterials();

  // Standing lists: current materials (for GetMaterialData), core variants,
  // core types, all materials (with dt2 = dT / 2).
  TStandingList* adsPvMaterial() const { return adsPvMaterial_.get(); }
  TStandingList* adsCoreList() const { return adsCoreList_.get(); }
  TStandingList* adsCoreHeadList() const { return adsCoreHeadList_.get(); }
  TStandingList* adsMaterialList() const { return adsMaterialList_.get(); }

  // Catalogue queries.
  TDataSet adsMatData(double Id) const;            // one material by key, all columns
  TDataSet adsMaterial() const;                    // N, name of the current materials
  TDataSet adsPvMat() const;                       // N, Name of current materials with Pv
  TDataSet adsUaMat() const;                       // N, Name of materials with µa curves
  TDataSet adsGetCoreData(const QString& Cor) const;  // Kerntyp, Lp, Loch, Anzeige of a type
  TDataSet adsHDTemp() const;                      // distinct T of MUIT
  TDataSet adsWire() const;                        // AWG1 ("0.5 (24)"), awg; thickest last
  double adsKernMaxId() const;                     // largest core key + 1 (1 for no cores)
  int adsUserCoreCount() const;                    // user-defined cores + 1
  TDataSet aqMuiT(const QString& MaterialName) const;  // ID, T, UI where µi <> 0
  TDataSet aqHysterese(const QString& HColumn, const QString& BColumn) const;  // Id, H, B

  // General-purpose query and statement; values go in as bound parameters
  // (":name" in the SQL).  Failures throw DataError with SQLite's message,
  // CatalogueReadError when the file is damaged or locked.  A query reads
  // its rows to the end: no statement stays open after it.
  TDataSet Query(const QString& sql, const QVariantMap& params = {}) const;
  int Execute(const QString& sql, const QVariantMap& params = {}) const;

  // The quoted identifier of a curve-table column ("KX1T25" in MUAB, say),
  // a grade's or a user material's (see UserMaterials.h).  A column the
  // table does not have throws NoDataError.
  QString CurveColumn(const QString& table, const QString& column) const;
  // What a page reads that column from, in place of the table's name after
  // FROM: the catalogue's table for a grade's column, a sub-select of the
  // same columns over the material's own points for a user material's.
  // Throws NoDataError as CurveColumn.
  QString CurveTable(const QString& table, const QString& column) const;
  // The columns of a catalogue table, as declared.
  QStringList TableColumns(const QString& table) const;

  // A user-defined core made of `count` cores of the type with key `sourceN`
  // (Ae, Amin and Ve scaled by count, the other columns copied), named
  // "Core <number of user cores + 1>", keyed one above the largest key and
  // marked CORE_SOURCE_ID = 2, in one write transaction.  Returns the new
  // key, or nothing when the copy failed (everything is rolled back; the
  // storage's reason goes to `error` when given: SQLite's message, "the
  // catalogue is damaged: ..." for a damaged file).
  std::optional<double> CreateUserCore(double sourceN, int count, QString* error = nullptr);

  // Material-curve lookups.
  // A column of the current material's row in adsPvMaterial, as text; empty
  // when the material is not current.  The list's current row moves to it.
  QString GetMaterialData(const QString& MaterialName, const QString& DataField);
  // µi at a temperature, interpolated in MUIT; 0 outside the table.
  double GetMuiT(const QString& MaterialName, double Temperature) const;
  // µa at a flux density (column of MUAB) or field strength (column of
  // MUAH), interpolated between the non-zero points; 0 outside them.  With
  // OpenDataset true the curve is read from the catalogue; with false the
  // curve read last is reused, so a caller plotting many points reads once.
  double FasterGetMuaB(const QString& MaterialName, double fluxDensity, bool OpenDataset);
  double GetMuaH(const QString& MaterialName, double HValue, bool OpenDataset);
  void CloseMuaB() { muaB_.reset(); }
  void CloseMuaH() { muaH_.reset(); }

 private:
  struct Curve {
    std::vector<gb::magnetics::TRealPoint> points;
  };
  Curve ReadMuaCurve(const QString& table, const QString& abscissa, const QString& column) const;
  static double Interpolate(const Curve& curve, double x);

  QString connectionName_;
  QSqlDatabase conGbx_;
  QString userDatabase_;
  bool userAttached_ = false;
  bool userLogChecked_ = false;
  std::unique_ptr<TStandingList> adsPvMaterial_;
  std::unique_ptr<TStandingList> adsCoreList_;
  std::unique_ptr<TStandingList> adsCoreHeadList_;
  std::unique_ptr<TStandingList> adsMaterialList_;
  void AttachUserMaterials(bool create);
  void ShowUserMaterials();
  QString materialSchema_;
  std::vector<TUserMaterialEntry> userMaterials_;
  // How many of the lists, in the order of Open, may be opened: those
  // before one that failed.
  int listsToOpen_ = 0;
  // The user cores' file as the lists last read it: "" unknown.
  QString listsReadUserData_;
  std::optional<Curve> muaB_;
  std::optional<Curve> muaH_;
  mutable std::map<QString, QStringList> tableColumns_;
};

}  // namespace gb::data
