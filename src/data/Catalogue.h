// What the program's shell asks of the catalogue store: open it, read its
// standing lists, hand it to the windows.  The shell reaches the store only
// through this interface, so that the program starts without the store's
// library (Qt SQL, SQLite) and loads it on a thread of its own while the
// main window is built.  TDm implements it.
#pragma once

#include <QString>

class QThread;

namespace gb::data {

class TDm;

// The catalogue's file name, in the program's folder or the installed data folder.
inline QString CatalogueFileName() { return QStringLiteral("gbx.db"); }

class TCatalogue {
 public:
  virtual ~TCatalogue() = default;

  // Opens the catalogue in `folder` (and the user database beside it); the
  // standing lists are checked, not read.  Throws CatalogueOpenError when it
  // cannot be opened, DataError when a list fails (the connection stays open).
  virtual void Connect(const QString& folder, const QString& userDatabase) = 0;
  virtual bool Connected() const = 0;
  // Reads the standing lists not read yet (throws DataError, CatalogueReadError).
  virtual void OpenLists() = 0;
  // Reads the first list not read yet; false when there is none left.
  virtual bool OpenNextList() = 0;
  // The store itself, for the windows.
  virtual TDm& Dm() = 0;
  // The store is a Qt object made on the thread that opened it: handed over
  // to the thread that uses it from then on (called on the opening thread).
  virtual void MoveToThread(QThread* thread) = 0;
};

// Makes a catalogue store (not yet opened).
using TCatalogueMaker = TCatalogue* (*)();

// A program that carries the store itself (the tests, the tools) hands its
// maker over before main; the program proper has none and loads the store's
// library instead.
TCatalogueMaker LinkedCatalogueMaker();
void SetLinkedCatalogueMaker(TCatalogueMaker maker);

}  // namespace gb::data
