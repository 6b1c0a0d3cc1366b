# Writes the site's walkthrough pages: each SRC/level<N>.txt becomes
# DST/level<N>.html. The text's form (walkthrough/level1.txt):
#   Level 1: <the building>          the page's heading
#   ## <where the steps are>         a section
#   1. <a step>                      steps, numbered through the whole text
#   > tap ...                        the step's taps (app/driver/walkthrough.h),
#                                    not the players': left out
# A blank line ends a list; any other line is a paragraph. The text is
# escaped for HTML; the pages share the site's pages.css.
file(MAKE_DIRECTORY "${DST}")
file(GLOB texts "${SRC}/level*.txt")
list(SORT texts)
set(links "")
foreach(t IN LISTS texts)
  get_filename_component(name "${t}" NAME_WE)
  string(REGEX REPLACE "^level" "" n "${name}")
  string(APPEND links "<a href=\"${name}.html\">Level ${n}</a> ")
endforeach()
foreach(t IN LISTS texts)
  get_filename_component(name "${t}" NAME_WE)
  file(READ "${t}" text)
  # List separators and brackets would split or join the lines: they stand
  # as tokens until each line is escaped for HTML.
  string(REPLACE ";" "@SEMI@" text "${text}")
  string(REPLACE "[" "@LB@" text "${text}")
  string(REPLACE "]" "@RB@" text "${text}")
  string(REPLACE "\\" "@BS@" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(title "")
  set(body "")
  set(inList FALSE)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^>")
      continue()
    endif()
    string(REPLACE "&" "&amp;" line "${line}")
    string(REPLACE "<" "&lt;" line "${line}")
    string(REPLACE ">" "&gt;" line "${line}")
    string(REPLACE "\"" "&quot;" line "${line}")
    string(REPLACE "@SEMI@" "&#59;" line "${line}")
    string(REPLACE "@LB@" "&#91;" line "${line}")
    string(REPLACE "@RB@" "&#93;" line "${line}")
    string(REPLACE "@BS@" "&#92;" line "${line}")
    if(line MATCHES "^([0-9]+)\\. (.*)$")
      if(NOT inList)
        string(APPEND body "<ol start=\"${CMAKE_MATCH_1}\">\n")
        set(inList TRUE)
      endif()
      string(APPEND body "<li>${CMAKE_MATCH_2}</li>\n")
      continue()
    endif()
    if(inList)
      string(APPEND body "</ol>\n")
      set(inList FALSE)
    endif()
    if(line STREQUAL "")
      continue()
    elseif(line MATCHES "^## (.*)$")
      string(APPEND body "<h2>${CMAKE_MATCH_1}</h2>\n")
    elseif(title STREQUAL "")
      set(title "${line}")
      string(APPEND body "<h1>${line}</h1>\n")
    else()
      string(APPEND body "<p>${line}</p>\n")
    endif()
  endforeach()
  if(inList)
    string(APPEND body "</ol>\n")
  endif()
  file(WRITE "${DST}/${name}.html.new" "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>Tobrin Lodge: walkthrough of ${title}</title>
<link rel=\"stylesheet\" href=\"../pages.css\">
</head>
<body>
<main>
${body}</main>
<footer><nav>Walkthroughs: ${links}- <a href=\"../privacy.html\">Privacy</a></nav></footer>
</body>
</html>
")
  file(COPY_FILE "${DST}/${name}.html.new" "${DST}/${name}.html" ONLY_IF_DIFFERENT)
  file(REMOVE "${DST}/${name}.html.new")
endforeach()
