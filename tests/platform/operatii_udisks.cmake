dravona_qtest(tst_operatii_udisks SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_operatii_udisks.cpp LIBS dravona_services TIMEOUT 300)
