# After each link: the big files gzip-compressed beside the originals (the page
# fetches and unpacks those), and sizes.json with what a player downloads.
foreach(name stormvane.wasm stormvane.data stormvane.js)
  execute_process(COMMAND gzip -9 -n -k -f ${DIR}/${name} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot compress ${DIR}/${name}")
  endif()
  file(SIZE ${DIR}/${name} raw)
  file(SIZE ${DIR}/${name}.gz packed)
  string(APPEND entries "  \"${name}\": ${raw},\n  \"${name}.gz\": ${packed},\n")
  math(EXPR total "${total}+${packed}")
endforeach()
file(WRITE ${DIR}/sizes.json "{\n${entries}  \"compressed_total\": ${total}\n}\n")
message(STATUS "web build: ${total} bytes to download (wasm, js and bundle compressed)")
