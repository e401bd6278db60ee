// Where the program finds its catalogue and keeps what the user changes.
//
// Run from a writable folder (build/bin), everything sits next to the
// executable as always: gbx.db, application.ini, and the user cores inside
// gbx.db.  Installed (/usr/bin with the catalogue in /usr/share/gaussbench),
// the catalogue is read-only: the settings then go to the user's
// configuration folder and the user cores to a user database in the user's
// data folder, opened beside the catalogue, so that a new catalogue never
// loses a user core.
#pragma once

#include <QString>
#include <functional>

namespace gb::data {

struct TProgramPlaces {
  QString catalogueFolder;  // the folder of gbx.db (and of the help file and manual)
  QString settingsFolder;   // the folder of application.ini
  QString userDatabase;     // empty: the user cores live in gbx.db
};

// The catalogue's folder below an installed program's bin folder.
inline QString InstalledDataFolder() { return QStringLiteral("../share/gaussbench"); }
// The user database's file name in the user's data folder.
inline QString UserDatabaseFileName() { return QStringLiteral("gbx-user.db"); }

// The places for a program in `programFolder`: gbx.db there, or else in the
// installed data folder.  The user's own folders hold settings and user
// cores for an installed catalogue, and for one beside the program that is
// read-only (as `canWrite` tells for the folder and the file).  XDG folders come from
// QStandardPaths (~/.config/gaussbench, ~/.local/share/gaussbench).
// Makes nothing: the user database is made by its first write.
TProgramPlaces FindProgramPlaces(const QString& programFolder,
                                 const std::function<bool(const QString&)>& canWrite = {});

// FindProgramPlaces for the window, which also makes the settings folder.
TProgramPlaces ProgramPlaces(const QString& programFolder,
                             const std::function<bool(const QString&)>& canWrite = {});

}  // namespace gb::data
