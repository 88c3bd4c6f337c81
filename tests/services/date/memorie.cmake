dravona_qtest(tst_memorie SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_memorie.cpp LIBS dravona_services)
