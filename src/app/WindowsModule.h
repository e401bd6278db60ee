// Loading the child windows' module (libgaussbench-windows.so): the core
// calculations window, the material properties window and the chart
// commands, with Qt Charts, print support and the spreadsheet libraries
// behind them.  The program starts without them and loads them when the
// first child window opens or a chart command runs.
#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

namespace gb::widgets {
class TChildWindows;
}

namespace gb::app {

QString WindowsModuleFileName();
// Where the module is looked for, in this order: beside the program (a
// build), then the installed library folder relative to the program's
// folder (bin/../lib/gaussbench).
QStringList WindowsModuleFolders(const QString& programFolder);

// The entry `symbol` of the program's own library `file` (the windows'
// module, the catalogue store's library), looked for where the module is
// (WindowsModuleFolders).  The library stays loaded.  Throws
// std::runtime_error "The <what> of the program cannot be loaded (<file>):
// <the loader's reason>" when it cannot be found, loaded or resolved.
QFunctionPointer ResolveInProgramLibrary(const QString& programFolder, const QString& file, const char* symbol,
                                         const QString& what);

// The module's child windows, loading the module on the first call.
// Throws std::runtime_error naming the module and the loader's reason when
// it cannot be loaded; a later call tries again.
gb::widgets::TChildWindows& LoadWindowsModule();

}  // namespace gb::app
