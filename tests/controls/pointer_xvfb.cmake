# Built like the other Qt tests, but run on a private X server.
add_executable(tst_pointer_xvfb ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_pointer_xvfb.cpp)
target_link_libraries(tst_pointer_xvfb PRIVATE Qt6::Test dravona_controls)
set_target_properties(tst_pointer_xvfb PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(pointer_xvfb SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/pointer_xvfb.test.sh
    ENV "TST_POINTER=$<TARGET_FILE:tst_pointer_xvfb>" TIMEOUT 120)
