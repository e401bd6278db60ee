# cmake -DPROGRAM=<bin/gaussbench> -P ProgramLibraries.cmake
#
# The program starts with what its main window needs: neither it nor the
# libraries it links bring in what it loads later (the catalogue store's
# library with Qt SQL and SQLite, loaded beside the main window's
# construction; the child windows' module with Qt Charts, print support and
# the spreadsheet libraries).
find_program(LDD ldd REQUIRED)
execute_process(COMMAND ${LDD} "${PROGRAM}" OUTPUT_VARIABLE needed RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR needed MATCHES "not found")
  message(FATAL_ERROR "ldd ${PROGRAM} failed: ${needed}")
endif()
if(NOT needed MATCHES "libgaussbench-base\\.so")
  message(FATAL_ERROR "${PROGRAM} does not link its base library: ${needed}")
endif()
set(faults "")
foreach(later libgaussbench-data libgaussbench-windows libQt6Sql libsqlite3 libQt6Charts libQt6PrintSupport
              libxlsxwriter libgsf libfreexl)
  if(needed MATCHES "${later}")
    string(APPEND faults "  ${later}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${PROGRAM} links at start what it loads later:\n${faults}")
endif()
