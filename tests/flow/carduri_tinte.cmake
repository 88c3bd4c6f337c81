# The card list and its actions, over real loop-backed cards. No system bus:
# ejects go through the programs themselves.
dravona_qtest(tst_lista_carduri SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_lista_carduri.cpp LIBS dravona_app
    ENV DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/dravona-fara-bus TIMEOUT 600 LABELS discuri)
# Remembered destinations and the destination folder, each checked by where
# the real import engine then copies.
dravona_qtest(tst_tinte SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_tinte.cpp LIBS dravona_app
    ENV DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/dravona-fara-bus TIMEOUT 600 LABELS discuri)
