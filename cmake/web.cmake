# The web build: the same game core compiled by emscripten, configured with
#   emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release
# (scripts/setup.sh web does that). It makes two programs:
#   tobrin-lodge.js   the driver for node (files through node's own file system),
#                     run as `node --no-experimental-fetch tobrin-lodge.js --script ...`
#   site/             the page: index.html, its scripts, tobrin-lodge-web.js and
#                     .wasm, the asset library and the icons it names
#                     (icons.json), the font (fonts/); the privacy page and the walkthrough pages
#                     (walkthrough/level<N>.html, made from
#                     walkthrough/level<N>.txt); the library's binary form
#                     (assets.pack); every file is static, and has a gzip copy
#                     beside it (<file>.gz). index.html names the page's own
#                     files with their versions (cmake/site_files.cmake).
# Emscripten's JS optimiser (-O2 and above) needs node to find Debian's acorn:
# NODE_PATH must name the folder of node modules (scripts/setup.sh sets it).

# Exceptions are WebAssembly's own: emscripten's JS emulation sends every call
# that may throw through JS and back, which made the page's start and frames
# several times slower.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The program is compiled for size (-Os): the browser checks all of it before
# it starts and compiles each function the first time it is called, so every
# byte of it counts at load. The code that runs again and again keeps -O3:
# each frame's step, layout, draw list and narration, and the reading of the
# library's binary form at start. TL_WEB_FAST_SOURCES: those files, below
# the source folder.
set(TL_WEB_FAST_SOURCES platform/runtime.cpp platform/clip.cpp platform/render.cpp
  platform/repaint.cpp platform/layout.cpp platform/font.cpp platform/library_pack.cpp
  app/web/main.cpp app/session/session.cpp app/session/narrator.cpp app/driver/probe.cpp)
set(CMAKE_EXECUTABLE_SUFFIX ".js")

# nlohmann-json is header only. Emscripten must see an include folder that holds
# nothing but nlohmann/: the whole system include folder would shadow its own
# C library headers.
set(TL_NLOHMANN_DIR "/usr/include" CACHE PATH "the folder that holds nlohmann/json.hpp's nlohmann/")
if(NOT EXISTS "${TL_NLOHMANN_DIR}/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann/json.hpp not found below ${TL_NLOHMANN_DIR} (set TL_NLOHMANN_DIR)")
endif()
set(tl_json_include "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${tl_json_include}")
file(CREATE_LINK "${TL_NLOHMANN_DIR}/nlohmann" "${tl_json_include}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${tl_json_include}"
  INTERFACE_INCLUDE_DIRECTORIES "${tl_json_include}")

function(tl_web_targets)
  # The driver under node: reads and writes the host's files directly.
  # app/driver/web/node_pre.js gives it the process's environment and checks
  # its arguments.
  set(node_pre ${CMAKE_CURRENT_SOURCE_DIR}/app/driver/web/node_pre.js)
  target_link_options(tobrin-lodge PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 --pre-js ${node_pre})
  set_property(TARGET tobrin-lodge APPEND PROPERTY LINK_DEPENDS ${node_pre})

  # The page's program.
  set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/app/web)
  file(GLOB web_srcs CONFIGURE_DEPENDS ${web_dir}/*.cpp)
  file(GLOB web_files CONFIGURE_DEPENDS ${web_dir}/*.html ${web_dir}/*.js ${web_dir}/*.css)
  list(REMOVE_ITEM web_files ${web_dir}/index.html)  # written by cmake/site_files.cmake
  list(REMOVE_ITEM web_files ${web_dir}/glue_hint.js)  # put in the program's script
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.json)
  file(GLOB walkthrough_texts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/walkthrough/*.txt)
  if(NOT web_srcs)
    return()
  endif()
  set(site ${CMAKE_BINARY_DIR}/site)
  # Every other file of the game's libraries is compiled for size (the node
  # driver and the pack tool are made of them too).
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  set(fast_objects)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    get_target_property(srcs ${target} SOURCES)
    foreach(src IN LISTS srcs)
      file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${src})
      if(rel IN_LIST TL_WEB_FAST_SOURCES)
        list(APPEND fast_objects $<TARGET_OBJECTS:${target}>)
      else()
        set_property(SOURCE ${src} APPEND PROPERTY COMPILE_OPTIONS -Os)
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES fast_objects)
  add_executable(tobrin-lodge-web ${web_srcs})
  # The fast files' objects come first on the link line: an inline function
  # that several files compile is taken from the first object that has it,
  # and the frame's code then calls its fast copy, not one made for size.
  set(fast_names)
  foreach(src IN LISTS TL_WEB_FAST_SOURCES)
    string(REGEX REPLACE "([.+])" "\\\\\\1" name "${src}")
    list(APPEND fast_names "${name}")
  endforeach()
  list(JOIN fast_names "|" fast_names)
  foreach(objects IN LISTS fast_objects)
    target_sources(tobrin-lodge-web PRIVATE "$<FILTER:${objects},INCLUDE,/(${fast_names})\\.o$>")
  endforeach()
  target_link_libraries(tobrin-lodge-web PRIVATE tl_game)
  set_target_properties(tobrin-lodge-web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site})
  # The link's optimiser merges every function called from one place only
  # into its caller, whatever its size: the frame's JSON and the layout
  # became functions of 23 and 40 KB, which the browser compiles on their
  # first call, in the first frame, more slowly than the same code in parts
  # (the more a function holds, the longer each of its bytes takes). Only
  # functions of up to 200 instructions are merged so; the frame's step took
  # as long as before.
  # app/web/glue_hint.js opens the program's script: the browser compiles
  # the script's functions (the file system's set-up, the calls into the
  # program) while the page loads, not on the way to the first frame.
  set(glue_hint ${web_dir}/glue_hint.js)
  target_link_options(tobrin-lodge-web PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,UTF8ToString -sINVOKE_RUN=0
    -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=200
    --extern-pre-js ${glue_hint})
  set_property(TARGET tobrin-lodge-web APPEND PROPERTY LINK_DEPENDS ${glue_hint})

  # The page's static files, the asset library with its file list, and
  # icons.json: the icons the library names, and no others, out of the icon
  # sets that scripts/setup.sh installs (npm ci in app/web/icons) and the
  # game's own drawings (app/web/icons/drawn.json, some made of those sets'
  # icons).
  find_program(TL_NODE NAMES node nodejs REQUIRED)
  set(icons_dir ${CMAKE_CURRENT_SOURCE_DIR}/app/web/icons)
  set(icon_set ${icons_dir}/node_modules/@iconify-json/fluent-emoji-flat/icons.json
    ${icons_dir}/node_modules/@iconify-json/game-icons/icons.json ${icons_dir}/drawn.json)
  # The page's font (npm ci in app/web/font), the same files whose glyph
  # widths platform/font_table.inc holds, with its licence.
  set(font_pkg ${CMAKE_CURRENT_SOURCE_DIR}/app/web/font/node_modules/@fontsource/atkinson-hyperlegible)
  set(font_files ${font_pkg}/files/atkinson-hyperlegible-latin-400-normal.woff
    ${font_pkg}/files/atkinson-hyperlegible-latin-700-normal.woff)
  add_custom_target(web_site ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_files} ${site}/
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_CURRENT_SOURCE_DIR}/assets -DDST=${site}/assets -DINDEX=${site}/asset-files.json
      -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/copy_assets.cmake
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font_files} ${site}/fonts/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font_pkg}/LICENSE ${site}/fonts/OFL.txt
    COMMAND ${TL_NODE} ${icons_dir}/subset.mjs ${CMAKE_CURRENT_SOURCE_DIR}/assets ${icon_set} ${site}/icons.json
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_CURRENT_SOURCE_DIR}/walkthrough -DDST=${site}/walkthrough
      -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/walkthrough_pages.cmake
    DEPENDS ${web_files} ${asset_files} ${walkthrough_texts}
      ${CMAKE_CURRENT_SOURCE_DIR}/cmake/walkthrough_pages.cmake
      ${icons_dir}/subset.mjs ${icons_dir}/package-lock.json ${icons_dir}/drawn.json
      ${CMAKE_CURRENT_SOURCE_DIR}/app/web/font/package-lock.json
    COMMENT "web page files, assets and icons in ${site}")
  add_dependencies(tobrin-lodge-web web_site)

  # Once the program and the library's pack are made: the page with its
  # files' versions, and the gzip copies.
  add_custom_target(web_site_versions ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TL_ASSETS_PACK} ${site}/assets.pack
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DINDEX=${web_dir}/index.html
      -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/site_files.cmake
    DEPENDS ${web_dir}/index.html ${CMAKE_CURRENT_SOURCE_DIR}/cmake/site_files.cmake
    COMMENT "the page's file versions and the site's gzip copies")
  add_dependencies(web_site_versions tobrin-lodge-web assets_pack)
endfunction()
