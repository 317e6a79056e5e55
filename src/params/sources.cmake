target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pargen_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parameter_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pargen_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pargen_derived.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pargen_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pargen_editor.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/window_sources.cmake)
