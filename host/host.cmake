# The panel in a window (SDL2): host/window/, linked into the panel program.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
file(GLOB HOST_WINDOW_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/window/*.cpp)
add_library(host_window STATIC ${HOST_WINDOW_SOURCES})
target_include_directories(host_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(host_window PUBLIC host_core PkgConfig::SDL2)
target_link_libraries(panel PRIVATE host_window)

# The default panel, laid out as the simulator keeps an aircraft's panel: sim/Aircraft/A320/Panel/
# with panel.cfg and its background pictures.
set(PANEL_AIRCRAFT_DIR ${PANEL_SIM_DIR}/Aircraft/A320/Panel)
set(PANEL_PICTURES_DIR ${PANEL_RESOURCE_DIR}/panel)
# The artwork generator draws the windows' pictures as BITMAP_<n>.bmp; panel.cfg names them.
set(PANEL_PICTURE_NAMES 1 main_panel 2 overhead 3 pedestal 4 gps)
set(panel_outputs ${PANEL_AIRCRAFT_DIR}/panel.cfg)
set(panel_copies)
while(PANEL_PICTURE_NAMES)
  list(POP_FRONT PANEL_PICTURE_NAMES number name)
  list(APPEND panel_copies COMMAND ${CMAKE_COMMAND} -E copy ${PANEL_PICTURES_DIR}/BITMAP_${number}.bmp
                                   ${PANEL_AIRCRAFT_DIR}/${name}.bmp)
  list(APPEND panel_outputs ${PANEL_AIRCRAFT_DIR}/${name}.bmp)
endwhile()
add_custom_command(OUTPUT ${panel_outputs}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PANEL_PICTURES_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PANEL_PICTURES_DIR} ${PANEL_AIRCRAFT_DIR}
  COMMAND artwork panel ${PANEL_PICTURES_DIR}
  ${panel_copies}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/panel/panel.cfg ${PANEL_AIRCRAFT_DIR}/panel.cfg
  DEPENDS artwork ${CMAKE_SOURCE_DIR}/data/panel/panel.cfg
  COMMENT "Drawing the default panel's pictures and copying its panel.cfg"
  VERBATIM)
add_custom_target(default_panel ALL DEPENDS ${panel_outputs})
add_dependencies(panel default_panel)
