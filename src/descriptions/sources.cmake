# Description files: the GSDML, GSD (and later EDS and MIB) generators in the core, the file
# name dialog and the step actions in the windows.
target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/description_kinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_table_sizes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gsd_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gsdml_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gsdml_writer.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/ui_sources.cmake)
