# The program quits while each kind of work runs off the main thread.
add_executable(tst_iesire ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_iesire.cpp)
target_link_libraries(tst_iesire PRIVATE dravona_app)
target_include_directories(tst_iesire PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(tst_iesire PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(iesire SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/iesire.test.sh
    ENV "TST_IESIRE=$<TARGET_FILE:tst_iesire>" TIMEOUT 300 LABELS discuri)
