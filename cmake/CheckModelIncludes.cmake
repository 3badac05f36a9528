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

# Setting up a position or a board by hand is for tests, benchmarks and
# tools: the game's code never includes it, so a match there changes only by
# its step and its orders.
file(GLOB_RECURSE game_sources ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(setup_users "")
foreach(file ${game_sources})
  if(NOT file MATCHES "/src/(match/MatchSetup|board/BoardSetup)\\.(h|cpp)$")
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](match/MatchSetup|board/BoardSetup)\\.h")
    if(lines)
      list(APPEND setup_users "${file}")
    endif()
  endif()
endforeach()
if(setup_users)
  string(REPLACE ";" "\n" setup_users "${setup_users}")
  message(FATAL_ERROR "Only tests, benchmarks and tools set up a match or a board by hand:\n${setup_users}")
endif()
