dravona_qtest(tst_share_dialog SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_share_dialog.cpp LIBS dravona_controls)
