dravona_qtest(tst_carduri SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_carduri.cpp LIBS dravona_services TIMEOUT 600)
