# Sources of devcomm/: target_sources(tessaro_core|tessaro_ui|tessaro_cli_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/file.cpp ...).
include(${CMAKE_CURRENT_LIST_DIR}/options_sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/services_sources.cmake)

# Ethernet update job: job building, the updater's start and wait, ICMP ping.
target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/icmp_echo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/updater_process.cpp
)

# The Ethernet update window.
target_sources(tessaro_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ethernet_update_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ethernet_update_window.h
)
