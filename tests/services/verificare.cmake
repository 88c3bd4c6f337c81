dravona_qtest(tst_verificare SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_verificare.cpp
    LIBS dravona_services TIMEOUT 300)
