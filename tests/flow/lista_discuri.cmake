# The drive list's rules as tables.
dravona_qtest(tst_lista_discuri SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_lista_discuri.cpp LIBS dravona_panou)
