# A card arriving at the resting pill lays the panel out as opening with it,
# on a display where everything fits and on a laptop's, where the lower block
# scrolls.
dravona_qtest(tst_sosire_card SOURCES ${CMAKE_CURRENT_FRAGMENT_DIR}/tst_sosire_card.cpp LIBS dravona_app
    ENV "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_FRAGMENT_DIR}/ecran-1600.json")
add_test(NAME tst_sosire_card_768 COMMAND ${CMAKE_SOURCE_DIR}/tests/tools/cu-home-nou.sh $<TARGET_FILE:tst_sosire_card>)
dravona_test_props(tst_sosire_card_768
    ENV "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_FRAGMENT_DIR}/ecran-768.json")
