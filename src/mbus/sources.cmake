# Sources of mbus/.
target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mbus_decoder.cpp
)
target_sources(tessaro_cli_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mbus_decode_command.cpp
)
