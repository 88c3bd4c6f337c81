dravona_qtest(tst_loc SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_loc.cpp LIBS dravona_app
    TIMEOUT 300 LABELS discuri)

# Run inside the share fixture's namespace with its Samba and GVfs; the binary
# alone is not a test.
add_executable(tst_loc_share ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_loc_share.cpp)
target_link_libraries(tst_loc_share PRIVATE Qt6::Test dravona_app)
target_include_directories(tst_loc_share PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
set_target_properties(tst_loc_share PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(loc_share SCRIPT ${CMAKE_SOURCE_DIR}/tests/services/retea/share_gvfs.test.sh
    ENV TST_SHARE_GVFS=$<TARGET_FILE:tst_loc_share> TIMEOUT 300)
set_tests_properties(loc_share PROPERTIES RUN_SERIAL TRUE)
