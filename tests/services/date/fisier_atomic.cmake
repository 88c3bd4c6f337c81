dravona_qtest(tst_fisier_atomic SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_fisier_atomic.cpp LIBS dravona_services)
