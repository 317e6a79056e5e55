# Device services over UDP and the update check (core), the advanced functions window (ui).
target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/advanced_functions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/poll_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_check.cpp
)
target_sources(tessaro_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/advanced_functions_window.cpp
)
