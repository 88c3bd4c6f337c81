# Backup mirror on real loop-image drives (root, as in CI).
dravona_qtest(tst_backup_rulare SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_backup_rulare.cpp
    LIBS dravona_services TIMEOUT 300 LABELS discuri)
dravona_qtest(tst_backup_spatiu SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_backup_spatiu.cpp
    LIBS dravona_services TIMEOUT 300 LABELS discuri)
dravona_qtest(tst_backup_scoatere SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_backup_scoatere.cpp
    LIBS dravona_services TIMEOUT 300 LABELS discuri)

# A drive whose flushes fail, for the test that a copy counts only once flushed.
pkg_check_modules(FUSE3 REQUIRED IMPORTED_TARGET fuse3)
add_executable(disc_fara_fsync ${CMAKE_SOURCE_DIR}/tests/tools/fuse/disc_fara_fsync.cpp)
target_link_libraries(disc_fara_fsync PRIVATE PkgConfig::FUSE3)
dravona_qtest(tst_backup_confirmare SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_backup_confirmare.cpp
    LIBS dravona_services TIMEOUT 300 LABELS discuri
    ENV DRAVONA_DISC_FARA_FSYNC=$<TARGET_FILE:disc_fara_fsync>)
add_dependencies(tst_backup_confirmare disc_fara_fsync)
dravona_qtest(tst_backup_ostil SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_backup_ostil.cpp
    LIBS dravona_services TIMEOUT 300 LABELS discuri)
