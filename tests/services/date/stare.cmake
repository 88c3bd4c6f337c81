dravona_qtest(tst_stare SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_stare.cpp LIBS dravona_services)
