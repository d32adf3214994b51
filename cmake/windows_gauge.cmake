# add_gauge for the Windows build: the same arguments as cmake/gauge.cmake's.
#
# The module is a 32-bit DLL sim/Gauges/<deliverable>.gau exporting exactly Linkage and
# ImportTable as data (cmake/gauge.def). Its pictures and click are drawn by the same artwork and
# click generators as the Linux build's, and compiled by windres as real Windows resources:
# BITMAP_<n>.bmp as bitmap <n>, WAVE_<n>.wav as resource type "WAVE", id <n>.
function(add_gauge name)
  cmake_parse_arguments(G "" "CLICK" "SOURCES;LIBRARIES" ${ARGN})
  set(res_dir ${PANEL_RESOURCE_DIR}/${name})
  set(res_rc ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.rc)
  set(commands COMMAND ${CMAKE_COMMAND} -E rm -rf ${res_dir}
               COMMAND ${CMAKE_COMMAND} -E make_directory ${res_dir})
  set(depends ${CMAKE_SOURCE_DIR}/cmake/windows_resources.cmake)
  if(EXISTS ${CMAKE_SOURCE_DIR}/tools/artwork/gauges/${name}.cpp)
    list(APPEND commands COMMAND artwork ${name} ${res_dir})
    list(APPEND depends ${PANEL_HOST_TOOLS}/artwork)
  else()
    message(WARNING "${name}: no artwork yet (tools/artwork/gauges/${name}.cpp); "
                    "the module is built without pictures")
  endif()
  if(G_CLICK)
    list(APPEND commands COMMAND clicks ${G_CLICK} ${res_dir}/WAVE_3001.wav)
    list(APPEND depends ${PANEL_HOST_TOOLS}/clicks)
  endif()
  add_custom_command(OUTPUT ${res_rc}
    ${commands}
    COMMAND ${CMAKE_COMMAND} -DDIR=${res_dir} -DOUT=${res_rc}
            -P ${CMAKE_SOURCE_DIR}/cmake/windows_resources.cmake
    DEPENDS ${depends}
    COMMENT "Drawing the resources of ${name}"
    VERBATIM)
  # The resources are Windows's own: the module's resource table for the platform stays empty.
  set(res_cpp ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
  file(CONFIGURE OUTPUT ${res_cpp} CONTENT
"// Written by the build: the resources are in the module's Windows resources.
#include \"runtime/module_resources.h\"

const platform::resource_entry module_resources[] = {{\"\", 0, nullptr, 0}};
const std::size_t module_resource_count = 0;
")
  add_library(${name} MODULE ${G_SOURCES} ${res_cpp} ${res_rc} ${CMAKE_SOURCE_DIR}/cmake/gauge.def)
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".gau"
    LIBRARY_OUTPUT_DIRECTORY ${PANEL_SIM_DIR}/Gauges
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE gauge_runtime ${G_LIBRARIES})
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--exclude-all-symbols)
  set_property(GLOBAL APPEND PROPERTY PANEL_GAUGES ${name})
endfunction()
