# The main menu as the tray and the panel show it, its actions, About and
# the help documents (a recording xdg-open).
dravona_qtest(tst_meniu SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_meniu.cpp LIBS dravona_panou)
