# Table editor framework and the table files (tessaro_core).
target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/can/can_byte_mapping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/can/can_frames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canopen/canopen_node_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canopen/canopen_object_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canopen/canopen_table_loading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devicenet/devicenet_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devicenet/devicenet_limits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devicenet/devicenet_network_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devicenet/devicenet_offsets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_groups/frame_group_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/j1939/j1939_frame_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nmea/nmea_frame_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snmp/snmp_trap_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snmp/snmp_trap_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dmx/dmx_default_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modbus/modbus_access_schema.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modbus/modbus_master_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modbus/modbus_tcp_master_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_editing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_csv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_registry.cpp
)

# Table windows (tessaro_ui).
target_sources(tessaro_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/can/can_frame_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/can/can_mapping_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canopen/canopen_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devicenet/devicenet_network_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devicenet/devicenet_offsets_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_find_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_groups/frame_group_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/j1939/j1939_frame_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nmea/nmea_frame_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snmp/snmp_trap_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dmx/dmx_default_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modbus/modbus_access_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_grid_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_grid_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_window_style.cpp
)
