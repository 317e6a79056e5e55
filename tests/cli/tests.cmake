# Tests of cli/: add sources with target_sources(tessaro_core_tests|tessaro_ui_tests|tessaro_cli_tests PRIVATE ...).
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tables_cli_tests.cpp)
