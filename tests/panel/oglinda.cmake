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

# The scene of the three pill modes under Xvfb.
add_executable(tst_scena_oglinzi ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_scena_oglinzi.cpp)
target_link_libraries(tst_scena_oglinzi PRIVATE Qt6::Gui)
set_target_properties(tst_scena_oglinzi PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(scena_oglinzi_xvfb SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/scena_oglinzi_xvfb.test.sh
    ENV "SCENA=$<TARGET_FILE:scena-panou>" "VERIFICA=$<TARGET_FILE:tst_scena_oglinzi>" TIMEOUT 120)

# A pill covered by a raised window comes back on top at the next tick: a real
# X server with a window manager.
add_executable(tst_oglinzi_xvfb ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_oglinzi_xvfb.cpp)
target_link_libraries(tst_oglinzi_xvfb PRIVATE Qt6::Test dravona_panou_test)
set_target_properties(tst_oglinzi_xvfb PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(oglinzi_xvfb SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/oglinzi_xvfb.test.sh
    ENV "TST_OGLINZI=$<TARGET_FILE:tst_oglinzi_xvfb>" TIMEOUT 120 LABELS xvfb)
