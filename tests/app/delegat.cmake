# The application's spine over real monitors, loop-mounted cards and drives.
dravona_qtest(tst_delegat SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_delegat.cpp
    LIBS dravona_app TIMEOUT 900 ENV DRAVONA_DISC_FARA_FSYNC=$<TARGET_FILE:disc_fara_fsync>)
add_dependencies(tst_delegat disc_fara_fsync)
