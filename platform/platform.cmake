# Extra libraries of the platform layer.

# Sound: the real audio output goes through SDL2's audio.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(platform PRIVATE PkgConfig::SDL2)
