dravona_qtest(tst_coada_backup SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_coada_backup.cpp LIBS dravona_services TIMEOUT 600)
