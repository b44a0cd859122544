# The native Win32 dialogs' test robot and their tests, for the Windows build
# only. The renderer itself is the Windows UI library (kov_ui_win32).
if(NOT WIN32)
  return()
endif()

# The robot that works the native dialogs in the dialog tests: SendInput and
# screen captures, PNG pictures through zlib; never linked into the program.
find_package(ZLIB REQUIRED)
kov_folder_sources(UI_WIN32_TESTING_SOURCES ui/win32/testing)
add_library(kov_ui_win32_testing STATIC ${UI_WIN32_TESTING_SOURCES})
target_link_libraries(kov_ui_win32_testing PUBLIC kov_ui_win32 ZLIB::ZLIB)

# The dialogs from their templates in res/, without the platform they need
# no part of.
kov_folder_sources(WIN32_DIALOG_TEST_SOURCES tests/win32gui)
add_executable(kov_win32_dialog_tests ${WIN32_DIALOG_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/ScreenImages.cpp)
target_link_libraries(kov_win32_dialog_tests PRIVATE kov_dialogs kov_ui_win32_testing GTest::gtest)

# One Wine start per run, on a virtual X display, in a Wine prefix of their
# own (a prefix last used without a display would spoil one with); pictures
# of every dialog go to screenshots/. Then one start without a display,
# where no dialog can open.
find_program(XVFB_RUN xvfb-run REQUIRED)
add_test(NAME win32_dialogs
         COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                 ${CMAKE_SOURCE_DIR}/scripts/run-under-wine ${CMAKE_BINARY_DIR}/wine-dialogs
                 $<TARGET_FILE:kov_win32_dialog_tests> --gtest_filter=-WithoutADisplay.*
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
add_test(NAME win32_dialogs_without_display
         COMMAND env -u DISPLAY ${CMAKE_SOURCE_DIR}/scripts/run-under-wine ${CMAKE_BINARY_DIR}/wine
                 $<TARGET_FILE:kov_win32_dialog_tests> --gtest_filter=WithoutADisplay.*)
set_tests_properties(win32_dialogs win32_dialogs_without_display PROPERTIES LABELS gui TIMEOUT 300)
