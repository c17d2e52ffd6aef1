# Copies resources/ into the build's resource folder, except recipes/ (the forge builds from those).
# file(COPY) skips files whose time stamp is unchanged.
file(MAKE_DIRECTORY ${DST})
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
foreach(entry IN LISTS entries)
  if(NOT entry STREQUAL "recipes")
    file(COPY ${SRC}/${entry} DESTINATION ${DST})
  endif()
endforeach()
