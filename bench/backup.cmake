# Backup mirror against cp + sync; run bench/backup.sh by hand, as root.
add_executable(backup_bench ${CMAKE_CURRENT_LIST_DIR}/backup_bench.cpp)
target_link_libraries(backup_bench PRIVATE dravona_services)
