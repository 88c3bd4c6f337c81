dravona_qtest(tst_share_adresa SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_share_adresa.cpp LIBS dravona_services)

# Needs Samba and GVfs, which its script starts; the binary alone is not a test.
add_executable(tst_share_gvfs ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_share_gvfs.cpp)
target_link_libraries(tst_share_gvfs PRIVATE Qt6::Test dravona_services)
set_target_properties(tst_share_gvfs PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(share_gvfs SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/share_gvfs.test.sh
    ENV TST_SHARE_GVFS=$<TARGET_FILE:tst_share_gvfs> TIMEOUT 240)
# Timed against GVfs's own limits (25 s, a silent server's ~20 s): run alone so
# the load of the disk tests cannot stretch them.
set_tests_properties(share_gvfs PROPERTIES RUN_SERIAL TRUE)
