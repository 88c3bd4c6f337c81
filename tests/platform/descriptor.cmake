dravona_qtest(tst_descriptor SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_descriptor.cpp LIBS dravona_platform)
