# The panel in a window (SDL2): host/window/, linked into the panel program.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
file(GLOB HOST_WINDOW_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/window/*.cpp)
# Sound goes through the platform layer's audio output where it has one.
if(EXISTS ${CMAKE_SOURCE_DIR}/platform/posix/audio.cpp)
  list(REMOVE_ITEM HOST_WINDOW_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/window/sound_output_silent.cpp)
else()
  list(REMOVE_ITEM HOST_WINDOW_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/window/sound_output.cpp)
endif()
add_library(host_window STATIC ${HOST_WINDOW_SOURCES})
target_include_directories(host_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(host_window PUBLIC host_core PkgConfig::SDL2)
target_link_libraries(panel PRIVATE host_window)

# The default panel, laid out as the simulator keeps an aircraft's panel: sim/Aircraft/A320/Panel/
# with panel.cfg and its background pictures.
set(PANEL_AIRCRAFT_DIR ${PANEL_SIM_DIR}/Aircraft/A320/Panel)
add_custom_command(OUTPUT ${PANEL_AIRCRAFT_DIR}/panel.cfg
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PANEL_AIRCRAFT_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/panel/panel.cfg ${PANEL_AIRCRAFT_DIR}/panel.cfg
  DEPENDS ${CMAKE_SOURCE_DIR}/data/panel/panel.cfg
  COMMENT "Copying the default panel.cfg"
  VERBATIM)
add_custom_target(default_panel ALL DEPENDS ${PANEL_AIRCRAFT_DIR}/panel.cfg)
add_dependencies(panel default_panel)
