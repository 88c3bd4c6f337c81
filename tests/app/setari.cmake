# The settings pane over the real panel: rows from configuration fixtures,
# the row titles' order, the legal line, the actions and the access probe.
dravona_qtest(tst_setari SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_setari.cpp LIBS dravona_app)
