# Tests of the main window, project dialogs and About window (tessaro_ui_tests).
