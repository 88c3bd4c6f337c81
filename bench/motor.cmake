# Import engine against cp + sync, and its start-up; run bench/motor.sh by
# hand, as root.
add_executable(motor_bench ${CMAKE_CURRENT_LIST_DIR}/motor_bench.cpp)
