# The drive list's rules as tables.
dravona_qtest(tst_lista_discuri SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_lista_discuri.cpp LIBS dravona_panou)
# The rows and the drive actions on the real panel.
dravona_qtest(tst_randuri_discuri SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_randuri_discuri.cpp LIBS dravona_panou)
