dravona_qtest(tst_pachet SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_pachet.cpp LIBS dravona_platform)
