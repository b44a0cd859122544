# The Windows installer, made with NSIS (Debian's nsis package) from the two
# programs of the windows build:
#   cmake --build --preset windows --target installer
# gives build-windows/kov_pci_util-<version>-setup.exe.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
  return()
endif()
find_program(KOV_MAKENSIS makensis REQUIRED)
set(KOV_SETUP ${CMAKE_BINARY_DIR}/kov_pci_util-${PROJECT_VERSION}-setup.exe)
add_custom_command(OUTPUT ${KOV_SETUP}
                   COMMAND ${KOV_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION}
                           -DBINDIR=$<TARGET_FILE_DIR:kov_pci_util> -DICON=${KOV_ICON_FILE} -DOUTFILE=${KOV_SETUP}
                           ${CMAKE_CURRENT_LIST_DIR}/kov_pci_util.nsi
                   DEPENDS kov_pci_util kov_pci_settings ${KOV_ICON_FILE} ${CMAKE_CURRENT_LIST_DIR}/kov_pci_util.nsi
                   VERBATIM)
add_custom_target(installer DEPENDS ${KOV_SETUP})
