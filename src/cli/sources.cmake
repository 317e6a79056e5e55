target_sources(tessaro_cli_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cli_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cli_context.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_compiler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_describe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_devcomm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_mbus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_params.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_shell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_decode_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_scan_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_check_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_network_command.cpp
)
