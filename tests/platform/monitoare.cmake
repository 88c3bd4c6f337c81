dravona_qtest(tst_monitoare SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_monitoare.cpp LIBS dravona_platform)
