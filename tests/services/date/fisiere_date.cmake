# The data folder against a hostile user: links at its files' names, loose
# folder modes, files far larger than they should be.
dravona_qtest(tst_fisiere_date SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_fisiere_date.cpp
    LIBS dravona_services)
dravona_shtest(date_motor SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/date-motor.test.sh TIMEOUT 300)
