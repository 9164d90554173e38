# Helpers shared by every subsystem's CMakeLists.

# zorby_unit_tests(<name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest executable registered with CTest; kept out of the installation tree.
function(zorby_unit_tests name)
    if(ZORBY_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        # One value per property: discovery passes list values on as separate words.
        PROPERTIES ENVIRONMENT "PLATFORM_BACKEND=headless" ENVIRONMENT_MODIFICATION "ZORBY_DIST=set:${DIST_DIR}"
        DISCOVERY_TIMEOUT 60)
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
