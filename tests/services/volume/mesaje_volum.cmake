dravona_qtest(tst_mesaje_volum SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_mesaje_volum.cpp LIBS dravona_services)
