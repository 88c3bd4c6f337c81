# Return and Escape in the open panel, from real keys on a real X server.
add_executable(tst_taste_xvfb ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_taste_xvfb.cpp)
target_link_libraries(tst_taste_xvfb PRIVATE Qt6::Test dravona_app)
target_include_directories(tst_taste_xvfb PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
set_target_properties(tst_taste_xvfb PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(taste_xvfb SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/taste_xvfb.test.sh
    ENV "TST_TASTE_XVFB=$<TARGET_FILE:tst_taste_xvfb>" TIMEOUT 180 LABELS xvfb)
