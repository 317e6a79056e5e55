target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pargen_reader.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/window_sources.cmake)
