target_sources(tessaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/atomic_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/codes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dotted_address.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_conversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xml_file.cpp
)
