# The backup drive's row during real mirror runs on loop-image drives.
dravona_qtest(tst_linie_backup SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_linie_backup.cpp
    LIBS dravona_panou TIMEOUT 300 LABELS discuri)
# The kind and name gallery, with renames of real exFAT and FAT32 cards (no
# system bus: the label programs do the work).
dravona_qtest(tst_galerie SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_galerie.cpp
    LIBS dravona_panou TIMEOUT 300 LABELS discuri
    ENV DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/dravona-fara-bus)
