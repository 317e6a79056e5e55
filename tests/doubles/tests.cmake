# Tests of doubles/: add sources with target_sources(tessaro_core_tests|tessaro_ui_tests|tessaro_cli_tests PRIVATE ...).

# The updater stand-in: the tests copy it into a program folder under an updater's name and
# start it through the real start-and-wait code.
add_executable(fake_updater ${CMAKE_CURRENT_LIST_DIR}/fake_updater.cpp)
target_link_libraries(fake_updater PRIVATE tessaro_settings)
foreach(test_target tessaro_core_tests tessaro_ui_tests tessaro_cli_tests)
  add_dependencies(${test_target} fake_updater)
  target_compile_definitions(${test_target} PRIVATE TESSARO_FAKE_UPDATER="$<TARGET_FILE:fake_updater>")
  target_include_directories(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endforeach()
