# Sources of mbus/.
target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mbus_decoder.cpp
)
