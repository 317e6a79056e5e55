# Tests of mbus/.
target_sources(tessaro_core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mbus_decoder_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_corpus_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_record_values_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_corpus_network_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_editor_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_network_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_snmp_access_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_scan_machine_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mbus_scan_conversion_tests.cpp
)
target_sources(tessaro_ui_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/meter_bus_window_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/meter_bus_end_to_end_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_decode_window_tests.cpp
)
