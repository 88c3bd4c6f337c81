# The backup drive's row during real mirror runs on loop-image drives.
dravona_qtest(tst_linie_backup SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_linie_backup.cpp
    LIBS dravona_panou TIMEOUT 300 LABELS discuri)
