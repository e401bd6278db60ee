# cmake -DBUILD=<build folder> -DSTAGE=<staging folder> -DPRIVATE_LIBDIR=<lib/gaussbench>
#       -P StagedInstall.cmake
#
# Installs the build into STAGE as the package would, checks the installed
# files, and runs the installed CLI on the installed catalogue: as the
# current user, and (when that is root) as "nobody", for whom the catalogue
# and the home are read-only.  Reading makes no user database and changes
# nothing: the catalogue stays as installed.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

foreach(f bin/gaussbench bin/gaussbench-cli share/gaussbench/gbx.db share/gaussbench/Manual.pdf
          share/applications/gaussbench.desktop
          share/icons/hicolor/scalable/apps/gaussbench.svg)
  if(NOT EXISTS ${STAGE}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# The program's own libraries: where the program and the module find them,
# and found there (not in the build).
foreach(f ${PRIVATE_LIBDIR}/libgaussbench-base.so ${PRIVATE_LIBDIR}/libgaussbench-data.so
          ${PRIVATE_LIBDIR}/libgaussbench-windows.so)
  if(NOT EXISTS ${STAGE}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
find_program(LDD ldd)
if(LDD)
  foreach(f bin/gaussbench ${PRIVATE_LIBDIR}/libgaussbench-data.so ${PRIVATE_LIBDIR}/libgaussbench-windows.so)
    execute_process(COMMAND ${LDD} ${STAGE}/${f} OUTPUT_VARIABLE libs ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR libs MATCHES "not found")
      message(FATAL_ERROR "installed ${f} does not find its libraries:\n${libs}${err}")
    endif()
    string(REGEX MATCH "libgaussbench-base\\.so => ([^ ]+)" found "${libs}")
    get_filename_component(base "${CMAKE_MATCH_1}" REALPATH)
    get_filename_component(expected "${STAGE}/${PRIVATE_LIBDIR}/libgaussbench-base.so" REALPATH)
    if(NOT base STREQUAL expected)
      message(FATAL_ERROR "installed ${f} takes libgaussbench-base.so from '${base}', not from the installation")
    endif()
  endforeach()
endif()

# Installed, too, the library search paths name fixed folders only.
set(DIRS ${STAGE}/bin ${STAGE}/${PRIVATE_LIBDIR})
include(${CMAKE_CURRENT_LIST_DIR}/SearchPaths.cmake)

foreach(f gbx.db application.ini)
  if(EXISTS ${STAGE}/bin/${f})
    message(FATAL_ERROR "bin/ holds ${f}: the installed layout keeps data in share/")
  endif()
endforeach()
file(SHA256 ${STAGE}/share/gaussbench/gbx.db catalogue_before)

# run_cli(OUT MEMBER COMMAND...): runs the CLI, OUT = the length of MEMBER
# of its JSON (which must not be empty).
function(run_cli out member)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE json ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "installed CLI failed (${rc}): ${err}")
  endif()
  string(JSON count ERROR_VARIABLE bad LENGTH "${json}" ${member})
  if(bad OR count LESS 1)
    message(FATAL_ERROR "installed CLI gave no ${member}: ${json}")
  endif()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# A home of its own, to see that reading makes nothing in it.
set(home ${STAGE}-home)
file(REMOVE_RECURSE ${home})
file(MAKE_DIRECTORY ${home})
file(CHMOD ${home} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_WRITE
     GROUP_EXECUTE WORLD_READ WORLD_WRITE WORLD_EXECUTE)
set(env ${CMAKE_COMMAND} -E env HOME=${home} XDG_CONFIG_HOME=${home}/config XDG_DATA_HOME=${home}/data)

# Run from anywhere: the CLI finds the catalogue in ../share/gaussbench.  It
# only reads: no user database (none is no user cores), no folder.
run_cli(cores cores ${env} ${STAGE}/bin/gaussbench-cli cores)
run_cli(al results ${env} ${STAGE}/bin/gaussbench-cli al --core "E 25/13/7" --material KX1 --al 250)
message(STATUS "installed CLI lists ${cores} core types")
file(GLOB_RECURSE made LIST_DIRECTORIES true ${home}/*)
if(made)
  message(FATAL_ERROR "installed: reading made ${made}")
endif()

# As a user who cannot write to the installed folders, nor to the home.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(SETPRIV setpriv)
if(uid STREQUAL "0" AND SETPRIV)
  file(CHMOD ${home} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
  set(nobody ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups)
  run_cli(cores_nobody cores ${env} ${nobody} ${STAGE}/bin/gaussbench-cli cores)
  if(NOT cores_nobody EQUAL cores)
    message(FATAL_ERROR "read-only catalogue: ${cores_nobody} core types instead of ${cores}")
  endif()
  run_cli(material_nobody material ${env} ${nobody} ${STAGE}/bin/gaussbench-cli material KX3)
  file(GLOB_RECURSE made LIST_DIRECTORIES true ${home}/*)
  if(made)
    message(FATAL_ERROR "read-only home: reading made ${made}")
  endif()
endif()

# Installed, the user's own material goes to the user database in the data
# folder (made on the first import), never beside the read-only catalogue.
if(SAMPLE)
  file(CHMOD ${home} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  run_cli(imported read ${env} ${STAGE}/bin/gaussbench-cli material-import ${SAMPLE})
  file(GLOB_RECURSE userdb ${home}/*/gbx-user.db)
  if(NOT userdb)
    message(FATAL_ERROR "installed: the import made no user database in the data folder")
  endif()
  file(GLOB share_files RELATIVE ${STAGE}/share/gaussbench ${STAGE}/share/gaussbench/gbx*)
  if(NOT share_files STREQUAL "gbx.db")
    message(FATAL_ERROR "installed: the import wrote beside the catalogue: ${share_files}")
  endif()
  execute_process(COMMAND ${env} ${STAGE}/bin/gaussbench-cli materials OUTPUT_VARIABLE json RESULT_VARIABLE rc)
  string(JSON count LENGTH "${json}" materials)
  math(EXPR last "${count} - 1")
  string(JSON name GET "${json}" materials ${last} Name)
  string(JSON user GET "${json}" materials ${last} user)
  if(NOT rc EQUAL 0 OR NOT name STREQUAL "Sample 2K" OR NOT user)
    message(FATAL_ERROR "installed: the imported material is not listed last as the user's: ${name} ${user}")
  endif()
endif()
file(REMOVE_RECURSE ${home})

file(SHA256 ${STAGE}/share/gaussbench/gbx.db catalogue_after)
if(NOT catalogue_before STREQUAL catalogue_after)
  message(FATAL_ERROR "the installed catalogue was changed")
endif()
file(REMOVE_RECURSE ${STAGE})
