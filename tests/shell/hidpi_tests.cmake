# The windows at any scale factor (tessaro_ui_tests), run once more at 150 %.
target_sources(tessaro_ui_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/hidpi_ui_tests.cpp)
target_link_libraries(tessaro_ui_tests PRIVATE Qt6::Svg)
add_test(NAME HiDpi.At150Percent COMMAND tessaro_ui_tests --gtest_filter=HiDpi*)
set_tests_properties(HiDpi.At150Percent PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1.5")
