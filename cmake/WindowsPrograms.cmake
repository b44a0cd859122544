# What each Windows program carries: a manifest (the privileges it asks for,
# per-monitor DPI awareness, long paths, common controls 6, the Windows
# versions it knows), version information from the project's release and the
# icon the dialogs draw, compiled by windres; a release build is stripped,
# its symbols kept beside it in <program>.exe.debug (not installed), which
# gdb finds through the program's debug link. Windows build only.
if(NOT WIN32)
  return()
endif()
enable_language(RC)

# The icon is painted by the program's own code: a small Windows tool writes
# it as an .ico file, run through the build's emulator (Wine).
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "The programs' icon is written by a Windows tool at build time: set "
                      "CMAKE_CROSSCOMPILING_EMULATOR (the windows preset runs Wine).")
endif()
set(KOV_RESOURCES_DIR ${CMAKE_BINARY_DIR}/resources)
set(KOV_ICON_FILE ${KOV_RESOURCES_DIR}/kov_pci_util.ico)
add_executable(kov_write_icon_file ${CMAKE_SOURCE_DIR}/res/windows/write_icon_file.cpp)
target_link_libraries(kov_write_icon_file PRIVATE kov_res)
add_custom_command(OUTPUT ${KOV_ICON_FILE}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${KOV_RESOURCES_DIR}
                   COMMAND kov_write_icon_file kov_pci_util.ico
                   WORKING_DIRECTORY ${KOV_RESOURCES_DIR}
                   DEPENDS kov_write_icon_file
                   VERBATIM)

# The release as Windows writes versions: four numbers, the missing ones 0.
set(KOV_FILE_VERSION ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
list(TRANSFORM KOV_FILE_VERSION REPLACE "^$" "0")
list(JOIN KOV_FILE_VERSION "," KOV_FILE_VERSION_COMMAS)
list(JOIN KOV_FILE_VERSION "." KOV_FILE_VERSION_DOTS)

# kov_windows_program(TARGET EXECUTION_LEVEL DESCRIPTION): EXECUTION_LEVEL is
# the manifest's requestedExecutionLevel (asInvoker, requireAdministrator).
function(kov_windows_program target execution_level description)
  set(KOV_PROGRAM ${target})
  set(KOV_EXECUTION_LEVEL ${execution_level})
  set(KOV_PROGRAM_DESCRIPTION ${description})
  configure_file(${CMAKE_SOURCE_DIR}/res/windows/program.manifest.in ${KOV_RESOURCES_DIR}/${target}.manifest @ONLY)
  set(KOV_MANIFEST_FILE ${KOV_RESOURCES_DIR}/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/res/windows/program.rc.in ${KOV_RESOURCES_DIR}/${target}.rc @ONLY)
  set_source_files_properties(${KOV_RESOURCES_DIR}/${target}.rc PROPERTIES
                              OBJECT_DEPENDS "${KOV_ICON_FILE};${KOV_MANIFEST_FILE}")
  target_sources(${target} PRIVATE ${KOV_RESOURCES_DIR}/${target}.rc ${KOV_ICON_FILE})

  if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
                       COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
                               $<TARGET_FILE:${target}>
                       VERBATIM)
  endif()
endfunction()
