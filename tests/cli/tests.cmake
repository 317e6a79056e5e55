target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/shell_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/params_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/compiler_cli_tests.cpp)
target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/devcomm_cli_tests.cpp)
