# Helpers shared by every subsystem's CMakeLists.

# zorby_unit_tests(<name> SOURCES <files...> [THREADED <files...>] LIBS <targets...>)
# A GoogleTest executable registered with CTest (label `unit`); kept out of the installation tree.
# THREADED names the test files of threaded code, whether SOURCES lists them too or not. The target
# `unit_tests` builds every program that has tests in this tree: in the thread sanitizer tree only
# the THREADED test files are built (with the sources that are not test files), and a program
# that names none is not built at all.
function(zorby_unit_tests name)
    if(ZORBY_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;THREADED;LIBS" ${ARGN})
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
    list(TRANSFORM ARG_THREADED PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
    set(sources ${ARG_SOURCES})
    if(ARG_THREADED)
        list(REMOVE_ITEM sources ${ARG_THREADED})
    endif()
    set(exclude "")
    if(ZORBY_SANITIZE STREQUAL "thread")
        if(ARG_THREADED)
            list(FILTER sources EXCLUDE REGEX "Test\\.cpp$")
        else()
            set(exclude EXCLUDE_FROM_ALL)
        endif()
    endif()
    list(APPEND sources ${ARG_THREADED})
    add_executable(${name} ${exclude} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # Parsing the test framework's header is most of a test file's compile time: it is parsed once
    # per program.
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
    # Line tables are enough for a failing test's trace and build much faster than full debug
    # information (the sanitizer trees have line tables only already). The tests' own code is not
    # where their time goes: the optimiser's second level only slows its compiling down.
    if(NOT ZORBY_SANITIZE)
        target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-g1;-O1>")
    endif()
    if(exclude)
        return()
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        # One value per property: discovery passes list values on as separate words.
        PROPERTIES ENVIRONMENT "PLATFORM_BACKEND=headless" ENVIRONMENT_MODIFICATION "ZORBY_DIST=set:${DIST_DIR}"
            LABELS unit
        DISCOVERY_TIMEOUT 60)
    if(NOT TARGET unit_tests)
        add_custom_target(unit_tests)
    endif()
    add_dependencies(unit_tests ${name})
endfunction()

# zorby_fuzz_target(<name> SOURCES <files...> LIBS <targets...>)
# A libFuzzer target, built only in the fuzz configuration or the address sanitizer tree (clang);
# `fuzz_all` builds them all.
function(zorby_fuzz_target name)
    if(NOT ZORBY_FUZZ AND NOT ZORBY_FUZZ_TARGETS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    if(NOT TARGET fuzz_all)
        add_custom_target(fuzz_all)
    endif()
    add_dependencies(fuzz_all ${name})
endfunction()

# zorby_benchmark(<name> SOURCES <files...> LIBS <targets...>)
# A Google Benchmark program, built when the library is present and not in the sanitizer trees
# (timings there mean nothing); run by hand.
function(zorby_benchmark name)
    if(ZORBY_FUZZ OR ZORBY_SANITIZE OR NOT benchmark_FOUND)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
