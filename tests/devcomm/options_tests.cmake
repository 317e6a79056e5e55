# Tests of the software options window.
