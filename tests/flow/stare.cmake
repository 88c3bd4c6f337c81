# The import's status on the panel, START and its countdown, pause and stop.
dravona_shtest(motor_listare SCRIPT ${CMAKE_CURRENT_FRAGMENT_DIR}/motor-listare.test.sh TIMEOUT 300)
