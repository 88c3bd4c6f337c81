dravona_shtest(listare_fara_procese SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/listare_fara_procese.test.sh TIMEOUT 300)
