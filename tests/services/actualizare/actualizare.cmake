dravona_qtest(tst_actualizare_piese SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_actualizare_piese.cpp
    ${CMAKE_SOURCE_DIR}/tests/app/cheie_test.cpp LIBS dravona_services)
