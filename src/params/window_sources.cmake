# Sources of the general parameter window (tessaro_ui).
