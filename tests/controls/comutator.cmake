dravona_qtest(tst_comutator SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_comutator.cpp LIBS dravona_controls)
