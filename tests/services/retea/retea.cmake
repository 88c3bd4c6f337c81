dravona_qtest(tst_retea_tabel SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_retea_tabel.cpp LIBS dravona_services)
dravona_qtest(tst_retea_randuri SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_retea_randuri.cpp LIBS dravona_services)

# Needs an Avahi daemon, which its script starts in namespaces; the binary
# alone is not a test.
add_executable(tst_retea_avahi ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_retea_avahi.cpp)
target_link_libraries(tst_retea_avahi PRIVATE Qt6::Test dravona_services)
set_target_properties(tst_retea_avahi PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
dravona_shtest(retea_avahi SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/retea_avahi.test.sh
    ENV TST_RETEA_AVAHI=$<TARGET_FILE:tst_retea_avahi> TIMEOUT 240)
dravona_shtest(retea_montari SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/retea_montari.test.sh)
# Its private mount namespace takes a copy of every mount present when it
# starts, keeping other tests' cards alive (and busy) until it ends: run alone.
set_tests_properties(retea_avahi PROPERTIES RUN_SERIAL TRUE)
