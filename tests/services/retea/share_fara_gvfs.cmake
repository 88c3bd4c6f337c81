# A share mounted where GVfs is absent: as GIO sees a system without it, and
# with it installed but no daemon of it on the (private) session bus.
dravona_qtest(tst_share_fara_gvfs SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_share_fara_gvfs.cpp
    LIBS dravona_services TIMEOUT 300 ENV GIO_USE_VFS=local)
add_test(NAME tst_share_fara_gvfsd
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/cu-home-nou.sh $<TARGET_FILE:tst_share_fara_gvfs>)
dravona_test_props(tst_share_fara_gvfsd TIMEOUT 300)
