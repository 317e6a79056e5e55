target_sources(tessaro_cli_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/shell_cli_tests.cpp)
