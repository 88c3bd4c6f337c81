dravona_qtest(tst_conf SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_conf.cpp LIBS dravona_services)
