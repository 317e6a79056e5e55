# The gateway simulator: its logic in a library the tests link, the program in main.cpp.
add_library(tessaro_gatesim_lib STATIC)
target_link_libraries(tessaro_gatesim_lib PUBLIC tessaro_core)
target_sources(tessaro_gatesim_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/analyzer_bus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analyzer_endpoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/datagram_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gatesim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gatesim_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_endpoint.cpp
)

add_executable(tessaro-gatesim ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(tessaro-gatesim PRIVATE tessaro_gatesim_lib)
