# Painting glass-button titles with their soft shadow: reused shadows beside a
# blur made at every paint. Run: QT_QPA_PLATFORM=offscreen build/bin/bench_titluri
add_executable(bench_titluri ${CMAKE_CURRENT_LIST_DIR}/titluri_bench.cpp)
target_link_libraries(bench_titluri PRIVATE dravona_controls)
