dravona_qtest(tst_prezenta SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_prezenta.cpp
    LIBS dravona_services)
