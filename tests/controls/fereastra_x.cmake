# The panel window on a real X server, bare, under openbox and with a compositor.
add_executable(alt_program ${CMAKE_CURRENT_FRAGMENT_DIR}/alt_program.cpp)
target_link_libraries(alt_program PRIVATE Qt6::Widgets)
set_target_properties(alt_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
add_executable(tst_fereastra_x ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_fereastra_x.cpp)
target_link_libraries(tst_fereastra_x PRIVATE Qt6::Test dravona_controls)
set_target_properties(tst_fereastra_x PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(fereastra_x SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/fereastra_x.test.sh
    ENV "TST_FEREASTRA_X=$<TARGET_FILE:tst_fereastra_x>" "ALT_PROGRAM=$<TARGET_FILE:alt_program>"
    TIMEOUT 240)
