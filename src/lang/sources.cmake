target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/builtin_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_table.cpp
)
