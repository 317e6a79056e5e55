target_sources(tessaro_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/text_table_tests.cpp)
