# The panel with the real flow and shell behind it, as the program links it.
dravona_qtest(tst_panou_real SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_panou_real.cpp LIBS dravona_app)
