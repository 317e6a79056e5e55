# The M-Bus network windows (tessaro_ui).
target_sources(tessaro_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/meter_bus_tree_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/meter_bus_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_snmp_access_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/new_node_id_dialog.cpp
)
target_sources(tessaro_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/scan_decode_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_tree_model.cpp
)
