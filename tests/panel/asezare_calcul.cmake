# Layout arithmetic and status texts of the open panel, without views.
dravona_qtest(tst_asezare_calcul SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_asezare_calcul.cpp
    LIBS dravona_panel)
dravona_qtest(tst_texte_stare SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_texte_stare.cpp
    LIBS dravona_panel)
