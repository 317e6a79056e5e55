target_sources(tessaro_core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/can_tables_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canopen_tables_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devicenet_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_editing_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_tables_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_csv_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snmp_trap_table_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modbus_dmx_tables_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_framework_tests.cpp
)
target_sources(tessaro_ui_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/can_windows_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canopen_window_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devicenet_end_to_end_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_window_editing_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_windows_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snmp_trap_window_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modbus_dmx_windows_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_window_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_grid_look_tests.cpp
)
