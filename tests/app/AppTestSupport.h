// Throw-away program folders for the frame's tests.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "app/TMainForm.h"
#include "data/TDm.h"
#include "widgets/Reporter.h"

namespace gb::test {

// An empty folder; Path() ends with "/".
class TempFolder {
 public:
  TempFolder();
  QString Path() const { return dir_.path() + QLatin1Char('/'); }
  // Writes `content` to a file of the folder and returns its full path.
  QString WriteFile(const QString& name, const QByteArray& content) const;
  QByteArray ReadFile(const QString& name) const;
  // A folder path below a plain file: nothing can ever be written there,
  // not even by root.
  QString UnwritableFolder() const;

 private:
  QTemporaryDir dir_;
};

// A program folder holding the small test catalogue, and the data module
// opened on it.
class ProgramFolder : public TempFolder {
 public:
  ProgramFolder();
  gb::data::TDm& Dm() { return *dm_; }

 private:
  std::unique_ptr<gb::data::TDm> dm_;
};

// The program as delivered: a folder with the delivered catalogue (and, when
// `fontSize` is given, that font size in application.ini) and the main
// window shown on it at its minimum size.
struct DeliveredProgram {
  explicit DeliveredProgram(int fontSize = 0);
  TempFolder folder;
  gb::data::TDm dm;
  std::unique_ptr<gb::app::TMainForm> form;
  gb::widgets::CapturingReporter messages;
};

// Writes the test catalogue into `folder`.
void WriteTestCatalogue(const QString& folder);

// Runs deferred deletions and other pending events.
void ProcessEvents();

// Turns on making the child windows ahead (as the program does, without its
// pause) and lets the program idle until they are made; false on a timeout.
bool PrepareWindows(gb::app::TMainForm& form);

}  // namespace gb::test
