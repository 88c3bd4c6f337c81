# The panel's transitions: height animation, transition chooser, card
# choreography, opening, closing and parking, on the test clock.
dravona_qtest(tst_panou_tranzitii SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_tranzitii.cpp
    ${CMAKE_CURRENT_FRAGMENT_DIR}/../controls/timp_test.h LIBS dravona_panou_test)

# The opening's frames under Xvfb follow its timeline.
add_executable(tst_scena_film ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_scena_film.cpp)
target_link_libraries(tst_scena_film PRIVATE Qt6::Gui)
set_target_properties(tst_scena_film PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(tranzitii_xvfb SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/tranzitii_xvfb.test.sh
    ENV "SCENA=$<TARGET_FILE:scena-panou>" "VERIFICA=$<TARGET_FILE:tst_scena_film>" TIMEOUT 180)
