target_sources(tessaro_core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/can_frame_bank_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canopen_bank_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compiler_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devicenet_master_bank_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_group_bank_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/general_block_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modbus_dmx_bank_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profibus_slave_bank_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snmp_bank_families_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snmp_trap_table_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_banks_tests.cpp
)
