dravona_qtest(tst_hover SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_hover.cpp LIBS dravona_controls)
