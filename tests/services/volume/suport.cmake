dravona_qtest(tst_suport SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_suport.cpp LIBS dravona_services)
