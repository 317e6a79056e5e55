# Sources of mbus/.
target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mbus_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_conversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_machine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_protocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_worker.h
  ${CMAKE_CURRENT_LIST_DIR}/mbus_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_lists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_network.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_snmp_access.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/window_sources.cmake)
