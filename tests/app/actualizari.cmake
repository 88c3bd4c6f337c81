# The update service on a loopback feed, and the update window with its driver.
dravona_qtest(tst_actualizare_serviciu SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_actualizare_serviciu.cpp
    ${CMAKE_CURRENT_FRAGMENT_DIR}/cheie_test.cpp
    LIBS dravona_app)
dravona_qtest(tst_actualizare_fereastra SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_actualizare_fereastra.cpp
    LIBS dravona_app)
dravona_shtest(actualizari_config SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/actualizari_config.test.sh TIMEOUT 300)
