dravona_qtest(tst_cadru SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_cadru.cpp LIBS dravona_controls)
dravona_qtest(tst_strat SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_strat.cpp LIBS dravona_controls)
dravona_qtest(tst_text SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_text.cpp LIBS dravona_controls)
