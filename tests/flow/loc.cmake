dravona_qtest(tst_loc SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_loc.cpp LIBS dravona_panou
    TIMEOUT 300 LABELS discuri)
