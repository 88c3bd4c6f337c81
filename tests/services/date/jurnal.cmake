dravona_qtest(tst_jurnal SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_jurnal.cpp LIBS dravona_services)
