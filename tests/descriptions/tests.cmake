# Tests of descriptions/: add sources with target_sources(tessaro_core_tests|tessaro_ui_tests|tessaro_cli_tests PRIVATE ...).
target_sources(tessaro_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/snmp_mib_tests.cpp)
