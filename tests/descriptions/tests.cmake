# Tests of descriptions/: add sources with target_sources(tessaro_core_tests|tessaro_ui_tests|tessaro_cli_tests PRIVATE ...).
target_sources(tessaro_core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frame_module_sizes_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gsdml_schema.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gsdml_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gsd_tests.cpp
)
target_sources(tessaro_ui_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/description_window_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profibus_end_to_end_tests.cpp
)
