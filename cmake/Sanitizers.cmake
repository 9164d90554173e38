# Sanitizer builds (clang). ZORBY_SANITIZE names the sanitizers every target is built with:
#   address,undefined  memory and undefined-behaviour errors; the libFuzzer targets are built in
#                      the same tree, so the fuzzers and the tests share every object;
#   thread             data races; only the unit test files of threaded code are built (each test
#                      program names them THREADED, see zorby_unit_tests).
# Assertions stay on in these trees, and the first error ends the program.
set(ZORBY_SANITIZE "" CACHE STRING "Sanitizers to build every target with: address,undefined or thread (clang)")

if(ZORBY_SANITIZE STREQUAL "")
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZORBY_SANITIZE needs clang")
endif()

set(ZORBY_SANITIZER_FLAGS -fsanitize=${ZORBY_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
if(ZORBY_SANITIZE MATCHES "address")
    # The fuzzers' coverage is compiled into every object; programs that are not fuzzers link
    # without the fuzzer's own main.
    set(ZORBY_FUZZ_TARGETS ON)
    list(APPEND ZORBY_SANITIZER_FLAGS -fsanitize=fuzzer-no-link)
endif()
# Line tables are enough for the reports and build much faster than full debug information; the
# first level of optimisation keeps the reports exact and compiles a good deal faster than the
# second.
add_compile_options(${ZORBY_SANITIZER_FLAGS} -UNDEBUG -gline-tables-only -O1)
add_link_options(${ZORBY_SANITIZER_FLAGS})
# The sanitizer runtime is linked into each program, which hands its symbols to the shared
# libraries it loads: a shared library leaves them undefined even where it asks for no undefined
# symbols (this comes last on its link line).
string(APPEND CMAKE_CXX_CREATE_SHARED_LIBRARY " -Wl,-z,undefs")
