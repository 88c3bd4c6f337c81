dravona_qtest(tst_disc_bloc SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_disc_bloc.cpp LIBS dravona_platform)
