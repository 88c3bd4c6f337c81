dravona_qtest(tst_ferestre SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_ferestre.cpp LIBS dravona_controls)
