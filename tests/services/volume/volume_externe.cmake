dravona_qtest(tst_volume_externe SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_volume_externe.cpp LIBS dravona_services TIMEOUT 600)
