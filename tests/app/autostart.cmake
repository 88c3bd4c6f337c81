# Login at start: the autostart entry written, read back by GLib's key-file
# and command-line parsers and by desktop-file-validate, and removed.
dravona_qtest(tst_autostart SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_autostart.cpp
    LIBS dravona_app PkgConfig::GIO)
