dravona_qtest(tst_numarare SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_numarare.cpp
    LIBS dravona_app TIMEOUT 300 LABELS discuri)
