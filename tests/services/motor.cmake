dravona_qtest(tst_motor SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_motor.cpp
    LIBS dravona_services TIMEOUT 120)
