# Tests of the software options window.
# Tests of devcomm/: add sources with target_sources(tessaro_core_tests|tessaro_ui_tests|tessaro_cli_tests PRIVATE ...).
include(${CMAKE_CURRENT_LIST_DIR}/options_tests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/services_tests.cmake)

# Ethernet update job.
target_sources(tessaro_core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/icmp_echo_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_job_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/updater_process_tests.cpp
)
target_sources(tessaro_ui_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ethernet_update_window_tests.cpp)
