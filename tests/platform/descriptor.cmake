dravona_qtest(tst_descriptor SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_descriptor.cpp LIBS dravona_platform)
dravona_qtest(tst_sub_radacina SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_sub_radacina.cpp LIBS dravona_platform LABELS discuri)
