# The gateway simulator: its own tests, and the program the device service tests start.
target_sources(tessaro_test_support PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support/gatesim_process.cpp)
target_compile_definitions(tessaro_test_support PRIVATE TESSARO_GATESIM="$<TARGET_FILE:tessaro-gatesim>")
add_dependencies(tessaro_test_support tessaro-gatesim)

add_executable(tessaro_gatesim_tests ${CMAKE_CURRENT_LIST_DIR}/../support/core_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gatesim_tests.cpp
)
target_link_libraries(tessaro_gatesim_tests PRIVATE tessaro_gatesim_lib tessaro_test_support GTest::gtest)
gtest_discover_tests(tessaro_gatesim_tests DISCOVERY_TIMEOUT 60)
