target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bank_dump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compiler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devicenet_master_bank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_group_bank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/general_block.cpp
  ${CMAKE_CURRENT_LIST_DIR}/general_parameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profibus_slave_bank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus/mbus_bank_dump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus/mbus_banks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_reading.cpp
)
