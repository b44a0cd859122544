# Installation and the Debian package. After a build:
#   cmake --install build                                  into CMAKE_INSTALL_PREFIX
#   cpack --config build/CPackConfig.cmake -B build/package  kov-pci-util_<version>_<arch>.deb

# The Debian package and the systemd units are for the Linux build only.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
include(GNUInstallDirs)

set(KOV_PACKAGE_NAME kov-pci-util)
set(KOV_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${KOV_PACKAGE_NAME})
set(KOV_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "kov_pci_util maintainers <maintainers@kov-pci-util.example>"
    CACHE STRING "The maintainer named in the Debian package")
# The date of the changelog entry; SOURCE_DATE_EPOCH fixes it for a reproducible package.
string(TIMESTAMP KOV_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

install(TARGETS kov_pci_util kov_pci_settings RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Man pages and the changelog: the release number (and the maintainer and
# date above) filled in, compressed as Debian wants them.
set(KOV_COMPRESSED_FILES)
function(kov_install_compressed source name destination)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${source} ${KOV_PACKAGING_OUT}/${name} @ONLY)
  add_custom_command(OUTPUT ${KOV_PACKAGING_OUT}/${name}.gz
                     COMMAND gzip -9 -n -k -f ${name}
                     DEPENDS ${KOV_PACKAGING_OUT}/${name}
                     WORKING_DIRECTORY ${KOV_PACKAGING_OUT}
                     VERBATIM)
  install(FILES ${KOV_PACKAGING_OUT}/${name}.gz DESTINATION ${destination})
  set(KOV_COMPRESSED_FILES ${KOV_COMPRESSED_FILES} ${KOV_PACKAGING_OUT}/${name}.gz PARENT_SCOPE)
endfunction()

kov_install_compressed(kov_pci_util.1 kov_pci_util.1 ${CMAKE_INSTALL_MANDIR}/man1)
kov_install_compressed(kov_pci_settings.8 kov_pci_settings.8 ${CMAKE_INSTALL_MANDIR}/man8)
kov_install_compressed(changelog.in changelog ${KOV_PACKAGE_DOCDIR})
add_custom_target(kov_package_docs ALL DEPENDS ${KOV_COMPRESSED_FILES})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${KOV_PACKAGE_DOCDIR})

# The nightly run; the package enables nothing (see postinst). The service
# names the program where this install puts it (/usr/bin in the package),
# so it is filled in when installing, not when configuring.
install(CODE "
  set(KOV_INSTALLED_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/kov-pci-util.service ${KOV_PACKAGING_OUT}/kov-pci-util.service @ONLY)")
install(FILES ${KOV_PACKAGING_OUT}/kov-pci-util.service ${CMAKE_CURRENT_LIST_DIR}/kov-pci-util.timer
        DESTINATION lib/systemd/system)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KOV_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "protects card numbers that POS software leaves in its files")
set(CPACK_PACKAGE_DESCRIPTION
    "kov_pci_util is the clean-up utility of a point-of-sale PC, run to bring it
in line with PCI DSS. It enciphers card numbers in the POS queue files, strips
deposit batch files, masks list reports and does the same inside the POS ZIP
archives, in place, and records every step in an activity log.

The package holds the program, kov_pci_settings to write its settings, and a
systemd timer for a nightly run, which stays off until the administrator
enables it.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/prerm ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
