# The web build: the engine on its web platform (WebGL, the page's input, Web Audio, the browser's
# storage), the game unchanged, and a page of static files. The assets come baked from a native build
# (ORCHARD_WEB_ASSETS names its asset folder); scripts/web.sh makes both.
set(ORCHARD_WEB_ASSETS "" CACHE PATH "The baked asset folder (holding w540) that the page packs")
if(NOT ORCHARD_WEB_ASSETS OR NOT IS_DIRECTORY ${ORCHARD_WEB_ASSETS}/w540)
  message(FATAL_ERROR "ORCHARD_WEB_ASSETS must name a baked asset folder holding w540 "
                      "(a native build's assets); got '${ORCHARD_WEB_ASSETS}'")
endif()

# Header-only libraries from Debian's packages, seen through a folder of their own so that the
# compiler's own system headers are not mixed with the host's.
set(_web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${_web_headers})
foreach(_lib rapidjson stb)
  if(NOT IS_DIRECTORY /usr/include/${_lib})
    message(FATAL_ERROR "/usr/include/${_lib} is missing: run ./scripts/deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${_lib} ${_web_headers}/${_lib} SYMBOLIC)
endforeach()

# The SDL-bound parts of the engine stay out; the web platform fills the same classes and seams.
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/platform/web/")
foreach(_desktop_only
        audio/AudioEngineSdl audio/SdlMixerBackend base/KeyValueStore platform/HeadlessView
        platform/WindowView render/PngWriter render/SdlRenderer render/TextRasterizer render/TextureSdl
        render/TextureCache render/SmoothQuadPainter render/SoftwareBlitter
        render/ImageLoader)
  list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/engine/${_desktop_only}.cpp)
endforeach()
file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/platform/web/*.cpp)

add_library(engine STATIC ${ENGINE_SOURCES} ${WEB_PLATFORM_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(engine SYSTEM PRIVATE ${_web_headers} ${CMAKE_SOURCE_DIR}/engine/platform/web/xml)
target_include_directories(engine SYSTEM PUBLIC ${_web_headers})
orchard_set_warnings(engine)

# The whole game in one: its objects are all linked, as the screens install their table of scene
# changes before main() and nothing names them.
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
add_library(game OBJECT ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)
orchard_set_warnings(game)

# The page: orchard.js and orchard.wasm from the web host, orchard.data with the assets, and the
# hand-written index.html (the compiler's own page generator is not used).
set(ORCHARD_WEB_OUT ${CMAKE_BINARY_DIR}/site)
# The playtest bot comes along, so that the page can be played by it (?bot=1).
add_executable(orchard ${CMAKE_SOURCE_DIR}/host/web/main.cpp
               ${CMAKE_SOURCE_DIR}/tools/playtest/PlaytestBot.cpp ${CMAKE_SOURCE_DIR}/tools/playtest/SwapFinder.cpp
               ${CMAKE_SOURCE_DIR}/tools/playtest/BoardInvariants.cpp)
target_link_libraries(orchard PRIVATE game)
orchard_set_warnings(orchard)
set_target_properties(orchard PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ORCHARD_WEB_OUT})
set_property(TARGET orchard APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/host/web/pre.js)
# The assets and replays are packed into orchard.data when the program is linked: a change to any of
# them links it again, or the page would play levels older than the desktop's.
file(GLOB_RECURSE _packed CONFIGURE_DEPENDS ${ORCHARD_WEB_ASSETS}/w540/* ${CMAKE_SOURCE_DIR}/tests/replays/*)
set_property(TARGET orchard APPEND PROPERTY LINK_DEPENDS ${_packed})
target_link_options(orchard PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=1
  -sENVIRONMENT=web
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/host/web/pre.js"
  -sEXPORTED_RUNTIME_METHODS=[ccall,FS]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_orchard_frame_count,_orchard_step,_orchard_shot,_orchard_stored_integer,_orchard_audio_replay]
  "SHELL:--preload-file ${ORCHARD_WEB_ASSETS}/w540@/assets/w540"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/replays@/replays")
configure_file(${CMAKE_SOURCE_DIR}/host/web/index.html ${ORCHARD_WEB_OUT}/index.html COPYONLY)
