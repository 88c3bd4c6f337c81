# The mirror pill on the offscreen platform with two and with three screens.
dravona_qtest(tst_oglinda SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_oglinda.cpp
    ${CMAKE_CURRENT_FRAGMENT_DIR}/../controls/timp_test.h LIBS dravona_panou_test
    ENV "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_FRAGMENT_DIR}/ecrane-2.json")
add_test(NAME tst_oglinda_3_ecrane
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/cu-home-nou.sh $<TARGET_FILE:tst_oglinda>)
dravona_test_props(tst_oglinda_3_ecrane
    ENV "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_FRAGMENT_DIR}/ecrane-3.json")

# The mirror feed and moving the panel between displays, with the panel's
# stand-in for the flow; the screens of the platform or described ones.
dravona_qtest(tst_oglinzi SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_oglinzi.cpp
    ${CMAKE_CURRENT_FRAGMENT_DIR}/../controls/timp_test.h LIBS dravona_panou_test
    ENV "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_FRAGMENT_DIR}/ecrane-2.json")
add_test(NAME tst_oglinzi_3_ecrane
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/cu-home-nou.sh $<TARGET_FILE:tst_oglinzi>)
dravona_test_props(tst_oglinzi_3_ecrane
    ENV "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_FRAGMENT_DIR}/ecrane-3.json")
