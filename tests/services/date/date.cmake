dravona_qtest(tst_date SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_date.cpp LIBS dravona_services)
dravona_shtest(date_sh SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/date.test.sh)
