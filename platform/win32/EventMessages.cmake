# The message table that the Application event log shows the program's
# events with, linked into kov_pci_util.exe, which the installer registers
# as the event source's message file. Windows build only.
if(NOT WIN32)
  return()
endif()
find_program(KOV_WINDMC NAMES ${MINGW_TRIPLE}-windmc windmc REQUIRED)
set(KOV_EVENT_MESSAGES_DIR ${CMAKE_BINARY_DIR}/event-messages)
set(KOV_EVENT_MESSAGES_OBJECT ${KOV_EVENT_MESSAGES_DIR}/EventMessages.o)
add_custom_command(OUTPUT ${KOV_EVENT_MESSAGES_OBJECT}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${KOV_EVENT_MESSAGES_DIR}
                   COMMAND ${KOV_WINDMC} -r ${KOV_EVENT_MESSAGES_DIR} -h ${KOV_EVENT_MESSAGES_DIR}
                           ${CMAKE_CURRENT_LIST_DIR}/EventMessages.mc
                   COMMAND ${CMAKE_RC_COMPILER} -I ${KOV_EVENT_MESSAGES_DIR} -O coff
                           ${KOV_EVENT_MESSAGES_DIR}/EventMessages.rc ${KOV_EVENT_MESSAGES_OBJECT}
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/EventMessages.mc
                   VERBATIM)
target_sources(kov_pci_util PRIVATE ${KOV_EVENT_MESSAGES_OBJECT})
