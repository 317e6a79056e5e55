target_sources(tessaro_core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/devicenet_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_editing_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_tables_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_framework_tests.cpp
)
target_sources(tessaro_ui_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/devicenet_end_to_end_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_window_editing_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_windows_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_window_tests.cpp
)
