# Sources of mbus/.
target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mbus_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_lists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_network.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_snmp_access.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/window_sources.cmake)
