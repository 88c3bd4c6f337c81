# The layout pass on the real view tree, with the flow's stand-in and a stand-in settings pane.
dravona_qtest(tst_panou_asezare SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_asezare.cpp
    ${CMAKE_CURRENT_FRAGMENT_DIR}/../controls/timp_test.h LIBS dravona_panou_test)
