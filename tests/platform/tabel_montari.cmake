dravona_qtest(tst_tabel_montari SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_tabel_montari.cpp LIBS dravona_platform)
