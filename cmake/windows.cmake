# The Windows build: every gauge module as a 32-bit DLL (<deliverable>.gau) for the simulator,
# on the platform layer of platform/win32. Included by the top-level CMakeLists.txt in place of
# the Linux build when cross-compiling for Windows (the `windows` preset).
#
# The build's own programs (artwork, clicks, navdata) run on the build machine: they are taken
# from a Linux build of the same tree, PANEL_HOST_TOOLS (build/default/bin by default), so both
# builds draw the same artwork.
set(PANEL_HOST_TOOLS "${CMAKE_SOURCE_DIR}/build/default/bin" CACHE PATH
    "bin/ of a Linux build of this tree: artwork, clicks and navdata run from there")
foreach(tool artwork clicks navdata)
  if(NOT EXISTS ${PANEL_HOST_TOOLS}/${tool})
    message(FATAL_ERROR "${PANEL_HOST_TOOLS}/${tool} is missing: build the default preset first "
                        "(cmake --preset default && cmake --build --preset default)")
  endif()
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${PANEL_HOST_TOOLS}/${tool})
endforeach()

set(PANEL_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(PANEL_SIM_DIR ${CMAKE_BINARY_DIR}/sim)
set(PANEL_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PANEL_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PANEL_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
file(MAKE_DIRECTORY ${PANEL_SIM_DIR}/Gauges)
# Windows's own names without the min and max macros that would clash with the standard library.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501)
# Doubles computed as doubles (SSE2), not in the x87's 80-bit registers: the same results as the
# Linux build's, down to the last digit a display shows.
add_compile_options(-msse2 -mfpmath=sse)

include(cmake/windows_gauge.cmake)

add_subdirectory(platform)
add_subdirectory(bmp)
add_subdirectory(runtime)
add_subdirectory(crt)
add_subdirectory(navdb)
add_subdirectory(tuning)
# A gauge's own test programs name GoogleTest, which is the Linux build's: stand-ins let them
# configure, and they are left out of the build below.
add_library(GTest::gtest INTERFACE IMPORTED)
add_library(GTest::gtest_main INTERFACE IMPORTED)
add_subdirectory(gauges)
# A gauge's own test programs (GoogleTest, against the Linux host) are not built here.
get_property(gauge_modules GLOBAL PROPERTY PANEL_GAUGES)
file(GLOB gauge_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/gauges/*)
foreach(dir ${gauge_dirs})
  if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(kind ${target} TYPE)
      if(NOT target IN_LIST gauge_modules AND kind STREQUAL "EXECUTABLE")
        set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
      endif()
    endforeach()
  endif()
endforeach()
# canvas-run.exe: the canvas scenes drawn by this platform layer (DirectDraw surfaces, GDI).
add_subdirectory(tools/canvas_run)
# gau_check.exe: loads a module as the simulator does and checks its records and resources.
add_subdirectory(tools/gau_check)
# platform_check.exe: the kernel and user services of platform/win32, checked under wine.
add_executable(platform_check ${CMAKE_SOURCE_DIR}/platform/win32/check/platform_check.cpp)
target_link_libraries(platform_check PRIVATE platform)

# The development host's core and panel.exe, headless: `panel.exe run FILE.scn` runs the same
# scenario files against the Windows modules. Pictures are written as PNG through zlib
# (libz-mingw-w64-dev) and host/core/windows/png.h.
file(GLOB HOST_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/core/*.cpp)
list(APPEND HOST_CORE_SOURCES ${CMAKE_SOURCE_DIR}/host/sources/windows_sources.cpp)
add_library(host_core STATIC ${HOST_CORE_SOURCES})
target_include_directories(host_core PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/host
                           PRIVATE ${CMAKE_SOURCE_DIR}/host/core/windows)
target_link_libraries(host_core PUBLIC platform vocabulary bmp tuning nav_db z)
# M_PI and localtime_r, which MinGW's C library offers on request.
target_compile_definitions(host_core PUBLIC PANEL_DEFAULT_SIM_DIR="${PANEL_SIM_DIR}"
                           PRIVATE _USE_MATH_DEFINES _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
add_executable(panel ${CMAKE_SOURCE_DIR}/host/panel/main.cpp ${CMAKE_SOURCE_DIR}/host/panel/windows/headless.cpp)
# The platform layer's process state, which the modules' copies find in the program (process.h).
target_link_options(panel PRIVATE ${CMAKE_SOURCE_DIR}/host/panel/windows/panel.def)
target_include_directories(panel PRIVATE ${CMAKE_SOURCE_DIR}/host/panel)
target_link_libraries(panel PRIVATE host_core)

# The rest of the simulator folder: the navigation database, built by the Linux build's navdata
# program from the same data.
set(NAVDATA_SOURCE_DIR ${CMAKE_SOURCE_DIR}/data/ourairports)
set(NAVDATA_OUT_DIR ${PANEL_SIM_DIR}/NavData)
set(NAVDATA_FILES ${NAVDATA_OUT_DIR}/idx.dat ${NAVDATA_OUT_DIR}/ndb.dat ${NAVDATA_OUT_DIR}/vor.dat
                  ${NAVDATA_OUT_DIR}/apt.dat ${NAVDATA_OUT_DIR}/int.dat)
add_custom_command(OUTPUT ${NAVDATA_FILES}
  COMMAND navdata ${NAVDATA_SOURCE_DIR} ${NAVDATA_OUT_DIR}
  DEPENDS ${PANEL_HOST_TOOLS}/navdata ${NAVDATA_SOURCE_DIR}/navaids.csv ${NAVDATA_SOURCE_DIR}/runways.csv
  COMMENT "Building the worldwide navigation database"
  VERBATIM)
add_custom_target(navdata_files ALL DEPENDS ${NAVDATA_FILES})
