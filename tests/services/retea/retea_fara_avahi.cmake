# The network browser where the Avahi daemon is absent: a private system bus
# without it, and no system bus at all.
dravona_qtest(tst_retea_fara_avahi SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_retea_fara_avahi.cpp
    LIBS dravona_services TIMEOUT 300)
