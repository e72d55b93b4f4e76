# The music loops are note data (tools/sfx/music.json) rendered by our synthesizer at build time, one
# command per loop so they render side by side: megabytes of WAV that the repository does not carry.
# They go to BuiltAssets/Sounds/Music/ in the build tree, where a game run from the build tree finds
# them (AssetDatabase looks there for what the data folder lacks), and are installed with the data.
find_program(ROTRUNNER_PYTHON python3 REQUIRED)
set(ROTRUNNER_BUILT_ASSETS ${CMAKE_BINARY_DIR}/BuiltAssets)
set(ROTRUNNER_MUSIC_SOURCE ${PROJECT_SOURCE_DIR}/tools/sfx/music.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ROTRUNNER_MUSIC_SOURCE})
file(READ ${ROTRUNNER_MUSIC_SOURCE} rotrunner_music_json)
string(JSON rotrunner_music_count LENGTH "${rotrunner_music_json}" music)
set(ROTRUNNER_MUSIC_FILES)
math(EXPR rotrunner_music_last "${rotrunner_music_count} - 1")
foreach(i RANGE ${rotrunner_music_last})
  string(JSON name MEMBER "${rotrunner_music_json}" music ${i})
  set(out ${ROTRUNNER_BUILT_ASSETS}/Sounds/Music/${name}.wav)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${ROTRUNNER_PYTHON} ${PROJECT_SOURCE_DIR}/tools/sfx/sfx.py ${ROTRUNNER_MUSIC_SOURCE}
                             ${ROTRUNNER_BUILT_ASSETS}/Sounds/Music ${name}
                     DEPENDS ${PROJECT_SOURCE_DIR}/tools/sfx/sfx.py ${ROTRUNNER_MUSIC_SOURCE}
                     COMMENT "Rendering the music loop ${name}")
  list(APPEND ROTRUNNER_MUSIC_FILES ${out})
endforeach()
add_custom_target(rotrunner_music ALL DEPENDS ${ROTRUNNER_MUSIC_FILES})
install(FILES ${ROTRUNNER_MUSIC_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/rotrunner/Sounds/Music)
