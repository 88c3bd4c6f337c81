dravona_qtest(tst_motor SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_motor.cpp
    LIBS dravona_services TIMEOUT 120)
dravona_shtest(motor_import SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/motor-import.test.sh TIMEOUT 300)
dravona_shtest(motor_comenzi SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/motor-comenzi.test.sh TIMEOUT 300)
dravona_shtest(motor_verificare SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/motor-verificare.test.sh TIMEOUT 300)
dravona_shtest(motor_hard_scos SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/motor-hard-scos.test.sh TIMEOUT 300)
dravona_shtest(motor_lansare SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/motor-lansare.test.sh TIMEOUT 300)
dravona_shtest(motor_configurare SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/motor-configurare.test.sh TIMEOUT 300)
