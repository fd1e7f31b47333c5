# One place that decides the warning flags of every target we build.
# ORCHARD_WARNINGS_AS_ERRORS turns them into errors (the dev preset does).
option(ORCHARD_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(orchard_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
    -Wconversion -Wno-sign-conversion)
  if(ORCHARD_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
