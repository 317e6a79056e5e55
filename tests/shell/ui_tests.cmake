# Tests of the main window, project dialogs and About window (tessaro_ui_tests).
target_sources(tessaro_ui_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ui_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_dialog_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/write_failure_ui_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_gallery_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_box_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/style_tests.cpp
  # The windows' images, as the desktop program carries them.
  ${CMAKE_SOURCE_DIR}/src/app/resources.qrc
)
target_compile_definitions(tessaro_ui_tests PRIVATE TESSARO_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test_output")
