# Tests of params/: add sources with target_sources(tessaro_core_tests|tessaro_ui_tests|tessaro_cli_tests PRIVATE ...).
include(${CMAKE_CURRENT_LIST_DIR}/window_tests.cmake)
