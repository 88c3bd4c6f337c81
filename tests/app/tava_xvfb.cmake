# The tray item over a private X server and session bus, with a stand-in host.
add_executable(observator-tava ${CMAKE_CURRENT_FRAGMENT_DIR}/observator_tava.cpp)
target_link_libraries(observator-tava PRIVATE Qt6::DBus)
set_target_properties(observator-tava PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
add_executable(tst_tava_xvfb ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_tava_xvfb.cpp)
target_link_libraries(tst_tava_xvfb PRIVATE Qt6::Test dravona_app)
target_include_directories(tst_tava_xvfb PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
set_target_properties(tst_tava_xvfb PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(tava_xvfb SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/tava_xvfb.test.sh
    ENV "TST_TAVA=$<TARGET_FILE:tst_tava_xvfb>" "OBSERVATOR=$<TARGET_FILE:observator-tava>"
    TIMEOUT 180)
