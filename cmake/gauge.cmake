# add_gauge(<deliverable> SOURCES <files...> [LIBRARIES <targets...>] [CLICK <form>])
#
# Builds one gauge module, sim/Gauges/<deliverable>.gau: the gauge's sources, the gauge runtime and
# the module's resources. The resources are drawn by the artwork generator into
# resources/<deliverable>/ of the build tree (and the click written by the click generator when
# CLICK names its form), then compiled into the module by `embed`. A gauge without its artwork file
# tools/artwork/gauges/<deliverable>.cpp yet is built with no pictures, and configuring says so.
function(add_gauge name)
  cmake_parse_arguments(G "" "CLICK" "SOURCES;LIBRARIES" ${ARGN})
  set(res_dir ${PANEL_RESOURCE_DIR}/${name})
  set(res_cpp ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
  set(commands COMMAND ${CMAKE_COMMAND} -E rm -rf ${res_dir}
               COMMAND ${CMAKE_COMMAND} -E make_directory ${res_dir})
  set(depends artwork embed)
  if(EXISTS ${CMAKE_SOURCE_DIR}/tools/artwork/gauges/${name}.cpp)
    list(APPEND commands COMMAND artwork ${name} ${res_dir})
  else()
    # A new gauge builds before its pictures are drawn; the host then reports every picture its
    # elements name as missing when it loads the gauge.
    message(WARNING "${name}: no artwork yet (tools/artwork/gauges/${name}.cpp); "
                    "the module is built without pictures")
  endif()
  if(G_CLICK)
    list(APPEND commands COMMAND clicks ${G_CLICK} ${res_dir}/WAVE_3001.wav)
    list(APPEND depends clicks)
  endif()
  add_custom_command(OUTPUT ${res_cpp}
    ${commands}
    COMMAND embed ${res_dir} ${res_cpp}
    DEPENDS ${depends}
    COMMENT "Drawing the resources of ${name}"
    VERBATIM)
  add_library(${name} MODULE ${G_SOURCES} ${res_cpp})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".gau"
    LIBRARY_OUTPUT_DIRECTORY ${PANEL_SIM_DIR}/Gauges
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE gauge_runtime ${G_LIBRARIES})
  target_link_options(${name} PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/gauge.map)
  if(NOT PANEL_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(GLOBAL APPEND PROPERTY PANEL_GAUGES ${name})
endfunction()
