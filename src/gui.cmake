# The windows, in layers: gb_widgets (what every window shares: numeric edit,
# control helpers, reporter, save dialog, failure guard), gb_windows on top
# of it (src/charts, src/matedit, src/corewin, src/matwin, src/advwin and src/module:
# the child windows, the chart commands and the editor of the user's materials), and gb_shell (src/app except main.cpp:
# the main window, settings, dialogs), which knows the child windows only
# through widgets/TChildWindows.h and the catalogue store only through
# data/Catalogue.h.
#
# The program starts with the shell alone: gaussbench is main.cpp and
# gb_shell on libgaussbench-base.so (gb_widgets, gb_data_core, gb_magnetics:
# no Qt SQL, no SQLite).  While the main window is built, a thread of its own
# loads the catalogue store, libgaussbench-data.so (gb_data, with Qt SQL and
# SQLite), and opens the catalogue; the child windows come from the module
# libgaussbench-windows.so (with Qt Charts, print support and the
# spreadsheet libraries) when the first one opens.  Tests, tools and
# benchmarks link everything in (gb_gui).
find_package(Qt6 REQUIRED COMPONENTS Widgets Charts PrintSupport)
find_package(SQLite3 REQUIRED)
include(GNUInstallDirs)

# What goes into the shared libraries is compiled position-independent.
set_target_properties(gb_magnetics gb_data_core gb_data gb_calc PROPERTIES POSITION_INDEPENDENT_CODE ON)
# Nothing of ours is meant to be interposed: position-independent code may
# inline and call its own functions directly, as in a program.
function(gb_no_interposition target)
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
endfunction()
foreach(target gb_magnetics gb_data_core gb_data gb_calc)
  gb_no_interposition(${target})
endforeach()

# The program's version, for the windows that print it (About, files written).
set(GB_VERSION_DEFINITIONS
  GB_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} GB_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  GB_VERSION_PATCH=${PROJECT_VERSION_PATCH})

file(GLOB GB_WIDGETS_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/widgets/*.cpp ${CMAKE_SOURCE_DIR}/src/widgets/*.h)
# Filling lists from the store's rows: for the child windows, not the shell.
set(GB_WIDGETS_DATA_SOURCES ${CMAKE_SOURCE_DIR}/src/widgets/DataSetLists.cpp ${CMAKE_SOURCE_DIR}/src/widgets/DataSetLists.h)
list(REMOVE_ITEM GB_WIDGETS_SOURCES ${GB_WIDGETS_DATA_SOURCES})
add_library(gb_widgets STATIC ${GB_WIDGETS_SOURCES})
set_target_properties(gb_widgets PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
gb_no_interposition(gb_widgets)
target_include_directories(gb_widgets PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(gb_widgets PUBLIC gb_data_core gb_magnetics Qt6::Widgets)
gb_strict(gb_widgets)
# Precompiled Qt headers (see gb_windows below), here and in the shell.
set(GB_WIDGETS_PCH <QString> <QWidget> <QApplication> <QAction> <QLabel> <QLineEdit> <QPushButton> <QComboBox>
    <QBoxLayout> <QDialog> <vector> <string> <optional> <memory> <functional>)
target_precompile_headers(gb_widgets PRIVATE ${GB_WIDGETS_PCH})
add_library(gb_widgets_data STATIC ${GB_WIDGETS_DATA_SOURCES})
set_target_properties(gb_widgets_data PROPERTIES POSITION_INDEPENDENT_CODE ON)
gb_no_interposition(gb_widgets_data)
target_link_libraries(gb_widgets_data PUBLIC gb_widgets gb_data)
gb_strict(gb_widgets_data)

file(GLOB GB_WINDOWS_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/charts/*.cpp ${CMAKE_SOURCE_DIR}/src/charts/*.h
  ${CMAKE_SOURCE_DIR}/src/matedit/*.cpp ${CMAKE_SOURCE_DIR}/src/matedit/*.h
  ${CMAKE_SOURCE_DIR}/src/corewin/*.cpp ${CMAKE_SOURCE_DIR}/src/corewin/*.h
  ${CMAKE_SOURCE_DIR}/src/matwin/*.cpp ${CMAKE_SOURCE_DIR}/src/matwin/*.h
  ${CMAKE_SOURCE_DIR}/src/advwin/*.cpp ${CMAKE_SOURCE_DIR}/src/advwin/*.h
  ${CMAKE_SOURCE_DIR}/src/module/*.cpp ${CMAKE_SOURCE_DIR}/src/module/*.h)
list(FILTER GB_WINDOWS_SOURCES EXCLUDE REGEX ".*/src/module/LinkedChildWindows\\.cpp$")
add_library(gb_windows STATIC ${GB_WINDOWS_SOURCES})
set_target_properties(gb_windows PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
gb_no_interposition(gb_windows)
target_include_directories(gb_windows PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(gb_windows PUBLIC gb_widgets_data gb_widgets gb_calc gb_data gb_magnetics Qt6::Widgets Qt6::Charts Qt6::PrintSupport)
target_compile_definitions(gb_windows PUBLIC ${GB_VERSION_DEFINITIONS})
gb_strict(gb_windows)
# Precompiled Qt headers: the widget and chart headers are most of each
# window file's compile time (the library builds in 60 % of the time).
target_precompile_headers(gb_windows PRIVATE
  <QString> <QWidget> <QApplication> <QAction> <QLabel> <QLineEdit> <QPushButton>
  <QGroupBox> <QBoxLayout> <QGridLayout> <QFormLayout> <QRadioButton> <QComboBox>
  <QTabWidget> <QCheckBox> <QDialog> <QtCharts/QChart> <QtCharts/QChartView>
  <QtCharts/QXYSeries> <QtCharts/QValueAxis> <vector> <string> <optional>)

# The spreadsheet writers of the chart and grid exports: libxlsxwriter for
# .xlsx, libgsf for the containers of .xls (OLE2) and .ods (ZIP), FreeXL to
# read an existing .xls workbook.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GB_SHEETLIBS REQUIRED IMPORTED_TARGET libgsf-1 freexl xlsxwriter)
target_link_libraries(gb_windows PRIVATE PkgConfig::GB_SHEETLIBS)

# Where the installed program finds its own libraries and the module:
# <prefix>/lib/gaussbench, reached from <prefix>/bin.
set(GB_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/gaussbench)
file(RELATIVE_PATH GB_PRIVATE_LIBDIR_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${GB_PRIVATE_LIBDIR})

file(GLOB GB_SHELL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp ${CMAKE_SOURCE_DIR}/src/app/*.h)
list(FILTER GB_SHELL_SOURCES EXCLUDE REGEX ".*/src/app/main\\.cpp$")
file(GLOB GB_SHELL_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.qrc)
add_library(gb_shell STATIC ${GB_SHELL_SOURCES} ${GB_SHELL_RESOURCES})
set_target_properties(gb_shell PROPERTIES AUTOMOC ON AUTORCC ON)
target_include_directories(gb_shell PUBLIC ${CMAKE_SOURCE_DIR}/src)
# The layers below come from whoever links the shell: the base library in
# the program, the static libraries in gb_gui.
target_link_libraries(gb_shell PUBLIC Qt6::Widgets ${CMAKE_DL_LIBS})
target_compile_definitions(gb_shell PUBLIC ${GB_VERSION_DEFINITIONS})
target_precompile_headers(gb_shell PRIVATE ${GB_WIDGETS_PCH})
target_compile_definitions(gb_shell PRIVATE
  GB_WINDOWS_MODULE_FILE="libgaussbench-windows.so"
  GB_CATALOGUE_LIBRARY_FILE="libgaussbench-data.so"
  GB_WINDOWS_MODULE_INSTALL_DIR="${GB_PRIVATE_LIBDIR_FROM_BIN}")
gb_strict(gb_shell)

# Everything linked in, for the tests, the tools and the benchmarks: the
# shell, the child windows, and the object that hands the windows to the
# main window before main (so that it loads no module).
add_library(gb_linked_windows OBJECT ${CMAKE_SOURCE_DIR}/src/module/LinkedChildWindows.cpp)
target_link_libraries(gb_linked_windows PRIVATE gb_windows)
gb_strict(gb_linked_windows)
add_library(gb_linked_catalogue OBJECT ${CMAKE_SOURCE_DIR}/src/data/LinkedCatalogue.cpp)
target_link_libraries(gb_linked_catalogue PRIVATE gb_data)
gb_strict(gb_linked_catalogue)
add_library(gb_gui INTERFACE)
target_link_libraries(gb_gui INTERFACE gb_shell gb_windows gb_widgets_data gb_widgets gb_calc gb_data gb_data_core gb_magnetics)
target_sources(gb_gui INTERFACE $<TARGET_OBJECTS:gb_linked_windows> $<TARGET_OBJECTS:gb_linked_catalogue>)

# The program's shared libraries, made of the objects of the static
# libraries above, so that no static library of our own is on their link
# lines or the program's: one copy of every class, reporter and list in the
# process.  libgaussbench-base: gb_widgets, gb_data_core, gb_magnetics.
# libgaussbench-data (the catalogue store): gb_data, on the base.
# libgaussbench-windows (the module): gb_windows, gb_widgets_data and
# gb_calc, on the base and the store.
add_library(gaussbench-base SHARED
  $<TARGET_OBJECTS:gb_widgets> $<TARGET_OBJECTS:gb_data_core> $<TARGET_OBJECTS:gb_magnetics>)
target_link_libraries(gaussbench-base PRIVATE Qt6::Widgets)
# Calls inside a library bind at link time, not through the dynamic loader.
target_link_options(gaussbench-base PRIVATE LINKER:--no-undefined LINKER:-Bsymbolic-functions)

add_library(gaussbench-data SHARED $<TARGET_OBJECTS:gb_data> ${CMAKE_SOURCE_DIR}/src/data/CatalogueLibraryEntry.cpp)
target_include_directories(gaussbench-data PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(gaussbench-data PRIVATE gaussbench-base Qt6::Core Qt6::Sql SQLite::SQLite3)
target_link_options(gaussbench-data PRIVATE LINKER:--no-undefined LINKER:-Bsymbolic-functions)
gb_no_interposition(gaussbench-data)
gb_strict(gaussbench-data)

add_library(gaussbench-windows MODULE
  $<TARGET_OBJECTS:gb_windows> $<TARGET_OBJECTS:gb_widgets_data> $<TARGET_OBJECTS:gb_calc>)
target_link_libraries(gaussbench-windows PRIVATE
  gaussbench-base gaussbench-data Qt6::Widgets Qt6::Sql Qt6::Charts Qt6::PrintSupport PkgConfig::GB_SHEETLIBS)
target_link_options(gaussbench-windows PRIVATE LINKER:--no-undefined LINKER:-Bsymbolic-functions)

# Built into bin/ beside the program; installed into lib/gaussbench, where
# the libraries find each other ($ORIGIN) and the program finds them.
# Library search paths name fixed folders only.  A search path that the
# installation rewrites gets empty elements in the build tree from CMake
# (room for the rewrite, a trailing separator), and the dynamic loader takes
# an empty element as the current folder.  So every binary carries one path
# that holds in both layouts, from the start: the libraries are together in
# both ($ORIGIN).
set_target_properties(gaussbench-base gaussbench-data gaussbench-windows PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
  BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH "$ORIGIN")

# gb_link_like_program(target): links an executable as the program is
# linked: the shell on the base library; the catalogue store and the child
# windows come from their libraries at run time (built with it).
function(gb_link_like_program target)
  target_link_libraries(${target} PRIVATE gb_shell gaussbench-base)
  # Installed, the libraries are in lib/gaussbench; in the build tree,
  # beside the program (no folder is rewritten on installation: see above).
  set_target_properties(${target} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/${GB_PRIVATE_LIBDIR_FROM_BIN};$ORIGIN")
  add_dependencies(${target} gaussbench-data gaussbench-windows)
endfunction()

if(EXISTS ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  add_executable(gaussbench ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  gb_link_like_program(gaussbench)
  gb_strict(gaussbench)
endif()
