dravona_qtest(tst_formate SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_formate.cpp LIBS dravona_controls)
dravona_qtest(tst_eticheta SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_eticheta.cpp LIBS dravona_controls)
