# Debian's hardening flags for the Linux build, as dpkg-buildflags gives them
# with every hardening feature on: _FORTIFY_SOURCE, the strong stack
# protector, format checks, PIE, read-only relocations and immediate binding.
# The sanitizer and fuzz presets turn this off: their runtimes bring checks of
# their own, and _FORTIFY_SOURCE wants an optimized build.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
option(KOV_DPKG_BUILDFLAGS "Build with Debian's hardening flags from dpkg-buildflags" ON)
if(NOT KOV_DPKG_BUILDFLAGS)
  return()
endif()

find_program(KOV_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags REQUIRED)
function(kov_dpkg_buildflags variable out)
  # Run from the source folder, which -ffile-prefix-map then strips from the
  # paths compiled into the programs.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${KOV_DPKG_BUILDFLAGS_PROGRAM} --get ${variable}
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

kov_dpkg_buildflags(CPPFLAGS KOV_DPKG_CPPFLAGS)
kov_dpkg_buildflags(CXXFLAGS KOV_DPKG_CXXFLAGS)
kov_dpkg_buildflags(LDFLAGS KOV_DPKG_LDFLAGS)
add_compile_options(${KOV_DPKG_CPPFLAGS} ${KOV_DPKG_CXXFLAGS})
add_link_options(${KOV_DPKG_LDFLAGS})
string(JOIN " " shown ${KOV_DPKG_CPPFLAGS} ${KOV_DPKG_CXXFLAGS} ${KOV_DPKG_LDFLAGS})
message(STATUS "Debian build flags: ${shown}")
