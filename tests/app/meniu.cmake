# The main menu as the tray and the panel show it, its actions, About and
# the help documents (a recording xdg-open).
dravona_qtest(tst_meniu SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_meniu.cpp LIBS dravona_app)
# The menu by a right click on the pill and on the open panel, and hiding
# beside a real XEmbed tray, on a private display driven through xdotool.
dravona_shtest(meniu_xvfb SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/meniu_xvfb.test.sh
    ENV "LOC_CLIC=$<TARGET_FILE:loc-clic>" "CAPTURA_ECRAN=$<TARGET_FILE:captura-ecran>"
    TIMEOUT 600 LABELS xvfb)
