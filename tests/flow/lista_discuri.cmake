# The drive list's rules as tables.
dravona_qtest(tst_lista_discuri SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_lista_discuri.cpp LIBS dravona_app)
# The rows and the drive actions on the real panel.
dravona_qtest(tst_randuri_discuri SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_randuri_discuri.cpp LIBS dravona_app)
# Mount and unmount of real ext4 images from the rows; no system bus, so the
# programs themselves do the work.
dravona_qtest(tst_montare_discuri SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_montare_discuri.cpp LIBS dravona_app
    ENV DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/dravona-fara-bus TIMEOUT 600 LABELS discuri)
