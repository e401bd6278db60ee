// A throw-away catalogue (schema + test_catalogue.sql) in a temporary folder.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "data/TDm.h"

namespace gb::test {

class TestCatalogue {
 public:
  TestCatalogue();
  const QString& Folder() const { return folder_; }
  QString FilePath() const;
  // Runs one statement directly on the catalogue file (to set up a fault).
  void Exec(const QString& sql) const;

 private:
  QTemporaryDir dir_;
  QString folder_;
};

// A catalogue plus a data module opened on it.
struct OpenCatalogue {
  TestCatalogue catalogue;
  std::unique_ptr<gb::data::TDm> dm = std::make_unique<gb::data::TDm>();
  OpenCatalogue() { dm->Open(catalogue.Folder()); }
};

}  // namespace gb::test
