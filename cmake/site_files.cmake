# The site's last step, once every file of it is in SITE:
#  - INDEX (the page, app/web/index.html) is written to SITE/index.html with
#    each of the page's own files named with its version, "<name>?v=<the
#    first 16 hex digits of its SHA-256>": a changed file is a new address,
#    and a browser holding an unchanged one has no reason to fetch it again
#    (the server may let it keep them for good; the page itself is always
#    revalidated). A name stands in the page in double quotes, "canvas.js";
#  - every file of the site (but those compressed already: fonts, pictures)
#    gets a gzip copy beside it, "<file>.gz" (made
#    again only when the file is newer), for a server that sends the
#    compressed copy to a browser that accepts gzip; one whose file is gone
#    is removed.
file(READ "${INDEX}" page)
foreach(name IN ITEMS page.css canvas.js store.js sound.js main.js feedback.js
        tobrin-lodge-web.js tobrin-lodge-web.wasm assets.pack icons.json)
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "site_files: ${SITE}/${name} is missing")
  endif()
  file(SHA256 "${SITE}/${name}" hash)
  string(SUBSTRING "${hash}" 0 16 version)
  string(REPLACE "\"${name}\"" "\"${name}?v=${version}\"" page "${page}")
endforeach()
file(WRITE "${SITE}/index.html.new" "${page}")
file(COPY_FILE "${SITE}/index.html.new" "${SITE}/index.html" ONLY_IF_DIFFERENT)
file(REMOVE "${SITE}/index.html.new")

find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE files "${SITE}/*")
foreach(f IN LISTS files)
  if(f MATCHES "\\.gz$")
    string(REGEX REPLACE "\\.gz$" "" source "${f}")
    if(NOT EXISTS "${source}")
      file(REMOVE "${f}")
    endif()
  elseif(f MATCHES "\\.(woff2?|png|jpe?g|gif|webp)$")
    continue()
  elseif(NOT EXISTS "${f}.gz" OR "${f}" IS_NEWER_THAN "${f}.gz")
    execute_process(COMMAND ${GZIP} -9 -n -k -f "${f}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "site_files: gzip ${f} failed")
    endif()
  endif()
endforeach()
