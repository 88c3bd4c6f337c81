dravona_qtest(tst_conf_tinta SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_conf_tinta.cpp
    LIBS dravona_services)
