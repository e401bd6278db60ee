#include "WindowsModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <stdexcept>

#include "data/StartupTrace.h"
#include "widgets/TChildWindows.h"

#ifndef GB_WINDOWS_MODULE_FILE
#define GB_WINDOWS_MODULE_FILE "libgaussbench-windows.so"
#endif
#ifndef GB_WINDOWS_MODULE_INSTALL_DIR
#define GB_WINDOWS_MODULE_INSTALL_DIR "../lib/gaussbench"
#endif

namespace gb::app {

QString WindowsModuleFileName() { return QStringLiteral(GB_WINDOWS_MODULE_FILE); }

QStringList WindowsModuleFolders(const QString& programFolder) {
  const QDir program(programFolder);
  return {program.absolutePath(), QDir::cleanPath(program.absoluteFilePath(QStringLiteral(GB_WINDOWS_MODULE_INSTALL_DIR)))};
}

QFunctionPointer ResolveInProgramLibrary(const QString& programFolder, const QString& file, const char* symbol,
                                         const QString& what) {
  const QStringList folders = WindowsModuleFolders(programFolder);
  QString reason;
  for (const QString& folder : folders) {
    const QString path = QDir(folder).absoluteFilePath(file);
    if (!QFileInfo::exists(path)) continue;
    QLibrary library(path);  // stays loaded: nothing unloads it
    if (const QFunctionPointer entry = library.resolve(symbol)) return entry;
    reason = library.errorString();
    break;
  }
  if (reason.isEmpty())
    reason = QStringLiteral("not found in %1").arg(QDir::toNativeSeparators(folders.join(QStringLiteral(", "))));
  throw std::runtime_error(
      QStringLiteral("The %1 of the program cannot be loaded (%2): %3").arg(what, file, reason).toStdString());
}

gb::widgets::TChildWindows& LoadWindowsModule() {
  static gb::widgets::TChildWindows* windows = nullptr;
  if (windows) return *windows;

  gb::data::StartupTrace::Mark("windows module: loading");
  const gb::data::StartupPhase phase("windows module loaded");
  using Entry = gb::widgets::TChildWindows* (*)();
  const auto entry = reinterpret_cast<Entry>(ResolveInProgramLibrary(
      QCoreApplication::applicationDirPath(), WindowsModuleFileName(), "gaussbench_child_windows", QStringLiteral("windows")));
  windows = entry();
  if (!windows) throw std::runtime_error("The windows of the program cannot be loaded: the module gave none");
  return *windows;
}

}  // namespace gb::app
