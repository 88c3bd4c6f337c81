dravona_qtest(tst_retea_tabel SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_retea_tabel.cpp LIBS dravona_services)
dravona_qtest(tst_retea_randuri SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_retea_randuri.cpp LIBS dravona_services)
