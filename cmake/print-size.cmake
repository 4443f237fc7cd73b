# Prints a program's size against its goal; with -DFAIL_OVER=ON a size over the goal is an
# error (the stub size test), otherwise a warning (the build).
file(SIZE ${FILE} size)
get_filename_component(name ${FILE} NAME)
if(size GREATER LIMIT)
  if(FAIL_OVER)
    message(FATAL_ERROR "${name}: ${size} bytes, over the goal of ${LIMIT}")
  endif()
  message(WARNING "${name}: ${size} bytes, over the goal of ${LIMIT}")
else()
  message(STATUS "${name}: ${size} bytes (goal: at most ${LIMIT})")
endif()
