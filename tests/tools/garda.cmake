dravona_shtest(garda_discuri SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/garda.test.sh TIMEOUT 120)
