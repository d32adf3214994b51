# FlightGear's tables (data/flightgear/*.map, generic first) built into the host as text, and the
# protocol files the build writes from them into build/<preset>/flightgear/Protocol/, where
# scripts/flightgear.sh points FlightGear (--data).
set(FG_TABLE_DIR ${CMAKE_SOURCE_DIR}/data/flightgear)
set(FG_TABLES generic c172p)
set(FG_PROTOCOL_DIR ${CMAKE_BINARY_DIR}/flightgear/Protocol)
set(fg_text "")
set(fg_protocols "")
foreach(name IN LISTS FG_TABLES)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FG_TABLE_DIR}/${name}.map)
  file(READ ${FG_TABLE_DIR}/${name}.map content)
  string(APPEND fg_text "{\"${name}\", R\"A320MAP(${content})A320MAP\"},\n")
  if(name STREQUAL "generic")
    set(stem a320panel)
  else()
    set(stem a320panel_${name})
  endif()
  list(APPEND fg_protocols ${FG_PROTOCOL_DIR}/${stem}_out.xml ${FG_PROTOCOL_DIR}/${stem}_in.xml)
endforeach()
# Beside the vocabulary's generated headers, on the include path of everything that links them.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/flightgear/tables.inc CONTENT "${fg_text}" @ONLY)

add_executable(fg_protocol ${CMAKE_CURRENT_SOURCE_DIR}/sources/protocol/fg_protocol.cpp)
target_link_libraries(fg_protocol PRIVATE host_core)
add_custom_command(OUTPUT ${fg_protocols}
  COMMAND fg_protocol ${FG_PROTOCOL_DIR}
  DEPENDS fg_protocol ${FG_TABLE_DIR}/generic.map
  COMMENT "Writing FlightGear's protocol files from data/flightgear/"
  VERBATIM)
add_custom_target(flightgear_protocols ALL DEPENDS ${fg_protocols})
