dravona_qtest(tst_verificare SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_verificare.cpp
    LIBS dravona_services TIMEOUT 300)
dravona_shtest(verifica_fara_cache SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/verifica-fara-cache.test.sh TIMEOUT 120)
