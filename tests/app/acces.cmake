# The access probe on real file systems: another user's FUSE card, a 0700
# folder, a folder that is gone.
dravona_qtest(tst_acces SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_acces.cpp LIBS dravona_app
    TIMEOUT 600)
