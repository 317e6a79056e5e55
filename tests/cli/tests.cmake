target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/shell_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/params_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/compiler_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/devcomm_cli_tests.cpp)
# Tests of cli/: add sources with target_sources(tessaro_core_tests|tessaro_ui_tests|tessaro_cli_tests PRIVATE ...).
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mbus_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tables_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/describe_cli_tests.cpp)
# Device services and the update check; one test runs the real tessaro-cli.
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/device_cli_tests.cpp)
target_compile_definitions(tessaro_cli_tests PRIVATE TESSARO_CLI="$<TARGET_FILE:tessaro-cli>")
add_dependencies(tessaro_cli_tests tessaro-cli)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mbus_network_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mbus_scan_cli_tests.cpp)
