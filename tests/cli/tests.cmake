target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/shell_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/params_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/compiler_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/devcomm_cli_tests.cpp)
# Tests of cli/: add sources with target_sources(tessaro_core_tests|tessaro_ui_tests|tessaro_cli_tests PRIVATE ...).
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mbus_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tables_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/safety_cli_tests.cpp)
