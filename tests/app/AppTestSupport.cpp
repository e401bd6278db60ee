#include "AppTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTest>
#include <stdexcept>

#include "data/CatalogueFile.h"

namespace gb::test {

TempFolder::TempFolder() {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
}

QString TempFolder::WriteFile(const QString& name, const QByteArray& content) const {
  const QString path = Path() + name;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
    throw std::runtime_error("cannot write a test file");
  return path;
}

QByteArray TempFolder::ReadFile(const QString& name) const {
  QFile file(Path() + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TempFolder::UnwritableFolder() const {
  WriteFile(QStringLiteral("not-a-folder"), "x");
  return Path() + QStringLiteral("not-a-folder/");
}

void WriteTestCatalogue(const QString& folder) {
  QFile sql(QStringLiteral(GB_TEST_CATALOGUE_SQL));
  if (!sql.open(QIODevice::ReadOnly)) throw std::runtime_error("test_catalogue.sql is missing");
  gb::data::WriteCatalogue(folder + QStringLiteral("gbx.db"), {QString::fromUtf8(sql.readAll())});
}

DeliveredProgram::DeliveredProgram(int fontSize) {
  const QString db = folder.Path() + QStringLiteral("gbx.db");
  if (!QFile::copy(QStringLiteral(GB_DELIVERED_CATALOGUE), db)) throw std::runtime_error("no delivered catalogue");
  if (fontSize > 0)
    folder.WriteFile(QStringLiteral("application.ini"),
                     QStringLiteral("[FONT]\nName=DejaVu Sans\nSize=%1\n").arg(fontSize).toUtf8());
  dm.Open(folder.Path());
  form = std::make_unique<gb::app::TMainForm>(dm, folder.Path());
  form->show();
  form->resize(form->minimumSize());
  ProcessEvents();
}

ProgramFolder::ProgramFolder() {
  WriteTestCatalogue(Path());
  dm_ = std::make_unique<gb::data::TDm>();
  dm_->Open(Path());
}

void ProcessEvents() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

bool PrepareWindows(gb::app::TMainForm& form) {
  form.SetPrepareWindowsWhenIdle(true, 0);
  const bool made = QTest::qWaitFor([&form] { return form.WindowsPrepared(); }, 30000);
  ProcessEvents();
  return made;
}

}  // namespace gb::test
