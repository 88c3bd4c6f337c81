# The import's status on the panel, START and its countdown, pause and stop.
dravona_shtest(motor_listare SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/motor-listare.test.sh TIMEOUT 300)
dravona_qtest(tst_stare_import SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_stare_import.cpp LIBS dravona_flow)
dravona_qtest(tst_panou_start SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_panou_start.cpp LIBS dravona_app)
dravona_qtest(tst_import_cap_la_cap SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_import_cap_la_cap.cpp
    LIBS dravona_app TIMEOUT 300 LABELS discuri)
dravona_qtest(tst_iesiri_motor SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_iesiri_motor.cpp
    LIBS dravona_app TIMEOUT 900 LABELS discuri ENV QTEST_FUNCTION_TIMEOUT=900000)
