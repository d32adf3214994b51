# Named constants for the simulator's token and event numbers, written from the host's tables into
# the build tree as runtime/tokens.h (namespace token) and runtime/events.h (namespace event).
# Every row of a table that opens with `{number, "NAME",` becomes `NAME = number`; editing a table
# makes the build configure again and rewrite the header (only when its text changes).
set(PANEL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

function(write_simulator_names table header namespace what)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} rows REGEX "^{")
  file(RELATIVE_PATH source ${CMAKE_SOURCE_DIR} ${table})
  set(text "// The simulator's ${what} by name, written by the build from ${source}:\n")
  string(APPEND text "// add a row there, not here. The number of each name is its value.\n")
  string(APPEND text "#pragma once\n\n#include <cstdint>\n\nnamespace ${namespace} {\n\n")
  set(seen "")
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^{([0-9]+), \"([A-Z0-9_]+)\",")
      message(FATAL_ERROR "${source}: a row that does not open with {number, \"NAME\",: ${row}")
    endif()
    set(number ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(name IN_LIST seen)
      message(FATAL_ERROR "${source}: the name ${name} stands on two rows")
    endif()
    list(APPEND seen ${name})
    math(EXPR hex "${number}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING ${hex} 2 -1 digits)
    string(TOUPPER ${digits} digits)
    set(hex "0x${digits}")
    string(APPEND text "inline constexpr std::uint32_t ${name} = ${number}; // ${hex}\n")
  endforeach()
  string(APPEND text "\n} // namespace ${namespace}\n")
  file(CONFIGURE OUTPUT ${PANEL_GENERATED_DIR}/runtime/${header} CONTENT "${text}" @ONLY)
endfunction()

write_simulator_names(${CMAKE_SOURCE_DIR}/host/core/token_table.inc tokens.h token
                      "variables (tokens)")
write_simulator_names(${CMAKE_SOURCE_DIR}/host/core/event_table.inc events.h event "events")

# Everything that names tokens or events links this.
add_library(simulator_names INTERFACE)
target_include_directories(simulator_names INTERFACE ${PANEL_GENERATED_DIR})
