# Sources of the software options window (tessaro_ui / tessaro_core).
