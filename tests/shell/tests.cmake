include(${CMAKE_CURRENT_LIST_DIR}/ui_tests.cmake)
