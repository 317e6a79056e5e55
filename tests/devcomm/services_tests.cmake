# Device services over UDP, the advanced functions window and the update check.
target_sources(tessaro_test_support PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support/http_test_server.cpp)
target_sources(tessaro_core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/device_services_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_check_tests.cpp
)
target_sources(tessaro_ui_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/advanced_functions_window_tests.cpp
)
