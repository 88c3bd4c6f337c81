# No system bus: the programs themselves do the work.
dravona_qtest(tst_operatii_volum SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_operatii_volum.cpp LIBS dravona_services
    ENV DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/dravona-fara-bus TIMEOUT 600)
