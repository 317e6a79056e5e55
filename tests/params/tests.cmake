# Tests of params/: add sources with target_sources(tessaro_core_tests|tessaro_ui_tests|tessaro_cli_tests PRIVATE ...).
target_sources(tessaro_core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pargen_file_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pargen_derived_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pargen_check_tests.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/window_tests.cmake)
