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

gb::widgets::TChildWindows& LoadWindowsModule() {
  static gb::widgets::TChildWindows* windows = nullptr;
  if (windows) return *windows;

  gb::data::StartupTrace::Mark("windows module: loading");
  const gb::data::StartupPhase phase("windows module loaded");
  using Entry = gb::widgets::TChildWindows* (*)();
  QString reason;
  for (const QString& folder : WindowsModuleFolders(QCoreApplication::applicationDirPath())) {
    const QString path = QDir(folder).absoluteFilePath(WindowsModuleFileName());
    if (!QFileInfo::exists(path)) continue;
    QLibrary module(path);  // stays loaded: nothing unloads it
    if (const auto entry = reinterpret_cast<Entry>(module.resolve("gaussbench_child_windows"))) {
      windows = entry();
      if (windows) return *windows;
    }
    reason = module.errorString();
    break;
  }
  if (reason.isEmpty())
    reason = QStringLiteral("not found in %1").arg(
        QDir::toNativeSeparators(WindowsModuleFolders(QCoreApplication::applicationDirPath()).join(QStringLiteral(", "))));
  throw std::runtime_error(
      QStringLiteral("The windows of the program cannot be loaded (%1): %2").arg(WindowsModuleFileName(), reason).toStdString());
}

}  // namespace gb::app
