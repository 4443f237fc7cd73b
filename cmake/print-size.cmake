# Prints a program's size against its goal, with the headroom left; with -DFAIL_OVER=ON a size
# over the goal is an error (the size tests), otherwise a warning (the build).
file(SIZE ${FILE} size)
get_filename_component(name ${FILE} NAME)
math(EXPR headroom "${LIMIT} - ${size}")
if(size GREATER LIMIT)
  if(FAIL_OVER)
    message(FATAL_ERROR "${name}: ${size} bytes, over the goal of ${LIMIT} (headroom ${headroom} bytes)")
  endif()
  message(WARNING "${name}: ${size} bytes, over the goal of ${LIMIT} (headroom ${headroom} bytes)")
else()
  message(STATUS "${name}: ${size} bytes (goal: at most ${LIMIT}; headroom ${headroom} bytes)")
endif()
