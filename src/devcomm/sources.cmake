# Sources of devcomm/: target_sources(tessaro_core|tessaro_ui|tessaro_cli_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/file.cpp ...).
include(${CMAKE_CURRENT_LIST_DIR}/options_sources.cmake)
