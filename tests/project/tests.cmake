target_sources(tessaro_core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/workspace_tests.cpp
)
