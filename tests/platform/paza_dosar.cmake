dravona_qtest(tst_paza_dosar SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_paza_dosar.cpp
    LIBS dravona_platform)
