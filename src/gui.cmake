# The windows, in layers: gb_widgets (what every window shares: numeric edit,
# control helpers, reporter, save dialog, failure guard), gb_gui on top of it
# (src/charts, src/corewin, src/matwin, src/advwin and the shell in src/app except
# main.cpp), and the program on top of that.
find_package(Qt6 REQUIRED COMPONENTS Widgets Charts PrintSupport)

file(GLOB GB_WIDGETS_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/widgets/*.cpp ${CMAKE_SOURCE_DIR}/src/widgets/*.h)
add_library(gb_widgets STATIC ${GB_WIDGETS_SOURCES})
set_target_properties(gb_widgets PROPERTIES AUTOMOC ON)
target_include_directories(gb_widgets PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(gb_widgets PUBLIC gb_data gb_magnetics Qt6::Widgets)
gb_strict(gb_widgets)

file(GLOB GB_GUI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/app/*.cpp ${CMAKE_SOURCE_DIR}/src/app/*.h
  ${CMAKE_SOURCE_DIR}/src/charts/*.cpp ${CMAKE_SOURCE_DIR}/src/charts/*.h
  ${CMAKE_SOURCE_DIR}/src/corewin/*.cpp ${CMAKE_SOURCE_DIR}/src/corewin/*.h
  ${CMAKE_SOURCE_DIR}/src/matwin/*.cpp ${CMAKE_SOURCE_DIR}/src/matwin/*.h
  ${CMAKE_SOURCE_DIR}/src/advwin/*.cpp ${CMAKE_SOURCE_DIR}/src/advwin/*.h)
list(FILTER GB_GUI_SOURCES EXCLUDE REGEX ".*/src/app/main\\.cpp$")
file(GLOB GB_GUI_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.qrc)

add_library(gb_gui STATIC ${GB_GUI_SOURCES} ${GB_GUI_RESOURCES})
set_target_properties(gb_gui PROPERTIES AUTOMOC ON AUTORCC ON)
target_include_directories(gb_gui PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(gb_gui PUBLIC gb_widgets gb_calc gb_data gb_magnetics Qt6::Widgets Qt6::Charts Qt6::PrintSupport)
target_compile_definitions(gb_gui PUBLIC
  GB_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} GB_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  GB_VERSION_PATCH=${PROJECT_VERSION_PATCH})
gb_strict(gb_gui)
# Precompiled Qt headers: the widget and chart headers are most of each
# window file's compile time (the library builds in 60 % of the time).
target_precompile_headers(gb_gui PRIVATE
  <QString> <QWidget> <QApplication> <QAction> <QLabel> <QLineEdit> <QPushButton>
  <QGroupBox> <QBoxLayout> <QGridLayout> <QFormLayout> <QRadioButton> <QComboBox>
  <QTabWidget> <QCheckBox> <QDialog> <QtCharts/QChart> <QtCharts/QChartView>
  <QtCharts/QXYSeries> <QtCharts/QValueAxis> <vector> <string> <optional>)

# The spreadsheet writers of the chart and grid exports: libxlsxwriter for
# .xlsx, libgsf for the containers of .xls (OLE2) and .ods (ZIP), FreeXL to
# read an existing .xls workbook.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GB_SHEETLIBS REQUIRED IMPORTED_TARGET libgsf-1 freexl xlsxwriter)
target_link_libraries(gb_gui PRIVATE PkgConfig::GB_SHEETLIBS)

if(EXISTS ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  add_executable(gaussbench ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  target_link_libraries(gaussbench PRIVATE gb_gui)
  gb_strict(gaussbench)
endif()
