dravona_qtest(tst_cititor_stare SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_cititor_stare.cpp LIBS dravona_services)
