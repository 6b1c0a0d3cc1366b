# Copies the asset library's JSON files from SRC to DST (a fresh copy: a file
# gone from SRC is gone from DST) and writes
# INDEX, the sorted list of their paths relative to DST, which the page reads
# to know what to fetch (kept outside DST: it is no asset file).
file(REMOVE_RECURSE "${DST}")
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.json")
list(SORT files)
set(list "")
foreach(f IN LISTS files)
  get_filename_component(sub "${f}" DIRECTORY)
  file(MAKE_DIRECTORY "${DST}/${sub}")
  file(COPY_FILE "${SRC}/${f}" "${DST}/${f}")
  string(REPLACE "\\" "\\\\" q "${f}")
  string(REPLACE "\"" "\\\"" q "${q}")
  if(list STREQUAL "")
    set(list "\"${q}\"")
  else()
    string(APPEND list ",\n  \"${q}\"")
  endif()
endforeach()
file(WRITE "${INDEX}" "[\n  ${list}\n]\n")
