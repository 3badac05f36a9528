# The screen's pixel machinery (src/screen/render: the fast copy, the pixel
# layers, the overlay and notes pictures, the quads) knows pixels and
# rectangles only. A file there that includes a header of the game outside
# its own folder (the match, the board, the rest of the screen) stops the
# build: the machinery is then no longer something any picture can use, and
# the next speed trick would be written for one owner again.
#   cmake -DSOURCE_DIR=<repository> -P CheckRenderIncludes.cmake
set(found "")
file(GLOB files ${SOURCE_DIR}/src/screen/render/*.h ${SOURCE_DIR}/src/screen/render/*.cpp)
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"screen/render/[A-Za-z0-9_]+\\.h\"")
      list(APPEND found "${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "The pixel machinery (src/screen/render) includes only its own headers:\n${found}")
endif()
