target_sources(tessaro_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/common_tests.cpp)
target_sources(tessaro_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/file_safety_tests.cpp)
