dravona_qtest(tst_share_adresa SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_share_adresa.cpp LIBS dravona_services)
