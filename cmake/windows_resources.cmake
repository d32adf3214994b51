# cmake -DDIR=<resources> -DOUT=<file.rc> -P windows_resources.cmake
#
# Writes the resource script of a module from its resource folder: BITMAP_<n>.bmp becomes bitmap
# <n> (windres stores it as Windows does, without the file header), WAVE_<n>.wav a resource of
# type "WAVE" and id <n>.
file(GLOB files RELATIVE ${DIR} ${DIR}/*_*.*)
list(SORT files)
set(text "// Written by the build from ${DIR}.\n")
foreach(file IN LISTS files)
  if(file MATCHES "^BITMAP_([0-9]+)\\.bmp$")
    string(APPEND text "${CMAKE_MATCH_1} BITMAP \"${DIR}/${file}\"\n")
  elseif(file MATCHES "^WAVE_([0-9]+)\\.wav$")
    string(APPEND text "${CMAKE_MATCH_1} WAVE \"${DIR}/${file}\"\n")
  endif()
endforeach()
file(WRITE ${OUT} "${text}")
