dravona_qtest(tst_citire_fara_cache SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_citire_fara_cache.cpp
    LIBS dravona_platform)
