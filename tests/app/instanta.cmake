# One instance per user, with the real program as the later launch: without a
# session bus (lock and socket), and inside a private one (the bus name).
dravona_qtest(tst_instanta SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_instanta.cpp
    LIBS dravona_app TIMEOUT 300)
add_test(NAME tst_instanta_bus COMMAND dbus-run-session --
    ${CMAKE_CURRENT_SOURCE_DIR}/tools/cu-home-nou.sh $<TARGET_FILE:tst_instanta>
    aDouaLansareComutaPanoul verificareaRuleazaAlaturi dupaKill9UrmatoareaEPrima)
dravona_test_props(tst_instanta_bus TIMEOUT 300)
