option(ORCHARD_ASAN "Build with AddressSanitizer" OFF)
option(ORCHARD_UBSAN "Build with UndefinedBehaviorSanitizer" OFF)
# Fuzz builds (clang only): every target gets libFuzzer's coverage instrumentation, and the fuzz
# targets under tests/fuzz are linked with libFuzzer itself. Use with ORCHARD_ASAN and ORCHARD_UBSAN.
option(ORCHARD_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(ORCHARD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORCHARD_FUZZ needs clang (CXX=clang++), not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
# rapidjson 1.1's internal stack adds to its null pointer on its first push, which clang's UBSan
# reports; that one check may recover so that tools/sanitizers/ubsan.supp can silence it in that
# header alone (UBSAN_OPTIONS keeps halt_on_error=1 for everything else).
if(ORCHARD_UBSAN AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(_ubsan_recover -fsanitize-recover=pointer-overflow)
endif()

set(_san "")
if(ORCHARD_ASAN)
  list(APPEND _san address)
endif()
if(ORCHARD_UBSAN)
  list(APPEND _san undefined)
endif()
if(_san)
  list(JOIN _san "," _san_list)
  add_compile_options(-fsanitize=${_san_list} -fno-omit-frame-pointer -fno-sanitize-recover=all ${_ubsan_recover})
  add_link_options(-fsanitize=${_san_list})
endif()
