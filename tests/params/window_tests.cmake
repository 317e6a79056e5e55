# Tests of the general parameter window (tessaro_ui_tests).
