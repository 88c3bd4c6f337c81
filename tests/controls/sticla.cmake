dravona_qtest(tst_sticla SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_sticla.cpp LIBS dravona_controls)
