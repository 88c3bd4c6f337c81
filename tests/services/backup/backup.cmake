# Backup mirror on real loop-image drives (root, as in CI).
dravona_qtest(tst_backup_rulare SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_backup_rulare.cpp
    LIBS dravona_services TIMEOUT 300 LABELS discuri)
dravona_qtest(tst_backup_spatiu SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_backup_spatiu.cpp
    LIBS dravona_services TIMEOUT 300 LABELS discuri)
dravona_qtest(tst_backup_scoatere SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_backup_scoatere.cpp
    LIBS dravona_services TIMEOUT 300 LABELS discuri)
