# Sources of descriptions/: target_sources(tessaro_core|tessaro_ui|tessaro_cli_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/file.cpp ...).
target_sources(tessaro_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/snmp_mib.cpp)
