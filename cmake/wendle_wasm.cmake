# The page's WebAssembly module, web/wendle.js: the exports of src/web
# over the library and the front end's report and batch code, with the
# .wasm inside the script (base64), so that the page loads it from file://
# and a worker can be made from its source, and so that Node needs no
# fetch of a path. Memory grows for the proof-game table (about 22 MB);
# the stack has room for the proof search and the reports' buffers.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "WENDLE_WASM needs emscripten's toolchain: "
    "emcmake cmake -S . -B build-wasm -DWENDLE_WASM=ON")
endif()

set(wasm_exports _wendle_report _wendle_game_positions _wendle_batch_open
  _wendle_batch_next _wendle_batch_message _wendle_batch_bytes_read
  _wendle_batch_close _malloc _free)
list(JOIN wasm_exports , wasm_export_list)

add_executable(wendle_wasm $<TARGET_OBJECTS:wendle_layer_web>)
target_link_libraries(wendle_wasm PRIVATE wendle_cli)
set_target_properties(wendle_wasm PROPERTIES OUTPUT_NAME wendle SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/web)
target_link_options(wendle_wasm PRIVATE
  --no-entry
  -sEXPORTED_FUNCTIONS=${wasm_export_list}
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS
  -sMODULARIZE=1 -sEXPORT_NAME=createWendle
  -sENVIRONMENT=web,worker,node
  -sSINGLE_FILE=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sTOTAL_STACK=8388608
  -sFILESYSTEM=1)
