dravona_qtest(tst_miscare SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_miscare.cpp LIBS dravona_controls)
dravona_qtest(tst_text_randuri SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_text_randuri.cpp LIBS dravona_controls)
dravona_qtest(tst_gradient SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_gradient.cpp LIBS dravona_controls)
