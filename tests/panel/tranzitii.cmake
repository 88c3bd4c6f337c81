# The panel's transitions: height animation, transition chooser, card
# choreography, opening, closing and parking, on the test clock.
dravona_qtest(tst_panou_tranzitii SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_tranzitii.cpp
    ${CMAKE_CURRENT_FRAGMENT_DIR}/../controls/timp_test.h LIBS dravona_panou_test)
