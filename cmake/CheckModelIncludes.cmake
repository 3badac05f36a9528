# The layers below the screen hold the match, which knows no windows or
# pictures, the commander that plays it, and the session and the network
# that play it over time: a file there that includes SFML's Graphics or
# Window module stops the build, before any such include can creep in
# unnoticed.
#   cmake -DSOURCE_DIR=<repository> -P CheckModelIncludes.cmake
set(found "")
foreach(layer foundation content board match commander session net)
  file(GLOB files ${SOURCE_DIR}/src/${layer}/*.h ${SOURCE_DIR}/src/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]SFML/(Graphics|Window)")
    if(lines)
      list(APPEND found "${file}: ${lines}")
    endif()
  endforeach()
endforeach()
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "The match's layers must not include SFML's Graphics or Window module:\n${found}")
endif()
