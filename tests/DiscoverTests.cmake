# Registers a test executable's GoogleTest tests with ctest, listed from the
# executable when ctest runs (like GoogleTest's PRE_TEST discovery), but with
# one ctest entry per test suite: every entry starts the program, and under
# the sanitizers that start (application object, FreeImage, static set-up)
# costs more than most tests. Suites named with varnelo_tests_one_by_one()
# keep one entry per test: each of their tests builds the main window, so the
# start is small beside it, and their tests spread over the cores.
#
# Entries are named "Suite.*" for a suite and "Suite.Test" for a single test,
# so `ctest -R Suite` selects either; each is labelled with its executable. A suite's entry shows as skipped only
# when no test in it passed and none failed (the test main then prints the
# marker below); otherwise it passes when all of its tests pass.

set(VARNELO_TESTS_SKIP_MARKER "Every test of this run was skipped.")

if(NOT VARNELO_DISCOVERY_RUN)

set(_varnelo_discover_script "${CMAKE_CURRENT_LIST_FILE}")

# varnelo_tests_one_by_one(<target> <suite>...): one ctest entry per test for
# these suites of the target ("*" for every suite of it).
function(varnelo_tests_one_by_one target)
    set_property(TARGET ${target} APPEND PROPERTY VARNELO_ONE_BY_ONE ${ARGN})
endfunction()

# varnelo_tests_without_exit_leak_check(<target> <suite>...): these suites'
# processes skip LeakSanitizer's check at exit. For the device tests: pocl's
# worker threads are still running then, and the checker's stop of every
# thread has crashed on them ("Tracer caught signal 11") after the tests
# had passed.
function(varnelo_tests_without_exit_leak_check target)
    set_property(TARGET ${target} APPEND PROPERTY VARNELO_NO_EXIT_LEAK_CHECK ${ARGN})
endfunction()

# varnelo_discover_tests(<target> [WORKING_DIRECTORY dir] [LIST_TIMEOUT s]
#                        [ENVIRONMENT var=value...])
function(varnelo_discover_tests target)
    cmake_parse_arguments(arg "" "WORKING_DIRECTORY;LIST_TIMEOUT" "ENVIRONMENT" ${ARGN})
    if(NOT arg_WORKING_DIRECTORY)
        set(arg_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    # Only a guard against a listing that hangs: a sanitizer binary lists its
    # tests in under a second of CPU, but on a machine loaded five times over
    # its cores the listing took up to 10 s of wall-clock time.
    if(NOT arg_LIST_TIMEOUT)
        set(arg_LIST_TIMEOUT 300)
    endif()
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    set(entries "${base}_entries.cmake")
    set(exe "$<TARGET_FILE:${target}>")
    # The tests are listed again when the executable, this script or the
    # choice of suites (in the including file) changed.
    string(CONCAT content
        "if(EXISTS [==[${exe}]==])\n"
        "  if(NOT EXISTS [==[${entries}]==] OR\n"
        "     NOT [==[${entries}]==] IS_NEWER_THAN [==[${exe}]==] OR\n"
        "     NOT [==[${entries}]==] IS_NEWER_THAN [==[${_varnelo_discover_script}]==] OR\n"
        "     NOT [==[${entries}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
        "    set(VARNELO_DISCOVERY_RUN ON)\n"
        "    include([==[${_varnelo_discover_script}]==])\n"
        "    varnelo_write_test_entries(\n"
        "      TARGET ${target}\n"
        "      EXECUTABLE [==[${exe}]==]\n"
        "      WORKING_DIRECTORY [==[${arg_WORKING_DIRECTORY}]==]\n"
        "      ENVIRONMENT [==[${arg_ENVIRONMENT}]==]\n"
        "      ONE_BY_ONE [==[$<TARGET_PROPERTY:${target},VARNELO_ONE_BY_ONE>]==]\n"
        "      NO_EXIT_LEAK_CHECK [==[$<TARGET_PROPERTY:${target},VARNELO_NO_EXIT_LEAK_CHECK>]==]\n"
        "      LIST_TIMEOUT [==[${arg_LIST_TIMEOUT}]==]\n"
        "      OUTPUT [==[${entries}]==])\n"
        "  endif()\n"
        "  include([==[${entries}]==])\n"
        "else()\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
        "endif()\n")
    file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

else()

# A bracket argument holding value, whose own text cannot close it.
function(_varnelo_bracket out value)
    set(eq "=")
    while(value MATCHES "]${eq}]")
        string(APPEND eq "=")
    endwhile()
    set(${out} "[${eq}[${value}]${eq}]" PARENT_SCOPE)
endfunction()

# Appends one entry, running the tests that filter selects, to script.
function(_varnelo_add_entry name filter disabled)
    _varnelo_bracket(qname "${name}")
    _varnelo_bracket(qfilter "--gtest_filter=${filter}")
    set(extra "")
    if(disabled)
        set(extra " --gtest_also_run_disabled_tests")
        string(APPEND properties " DISABLED TRUE")
    endif()
    string(APPEND script "add_test(${qname} ${qexe} ${qfilter}${extra})\n"
                         "set_tests_properties(${qname} PROPERTIES ${properties}${suite_properties})\n")
    set(script "${script}" PARENT_SCOPE)
endfunction()

function(varnelo_write_test_entries)
    cmake_parse_arguments(PARSE_ARGV 0 arg ""
        "TARGET;EXECUTABLE;WORKING_DIRECTORY;ENVIRONMENT;ONE_BY_ONE;NO_EXIT_LEAK_CHECK;LIST_TIMEOUT;OUTPUT" "")
    # The list is kept for later runs, so it shows every test, also those
    # that this run leaves out through the environment.
    set(excluded "$ENV{VARNELO_GTEST_EXCLUDE}")
    unset(ENV{VARNELO_GTEST_EXCLUDE})
    execute_process(COMMAND "${arg_EXECUTABLE}" --gtest_list_tests
                    WORKING_DIRECTORY "${arg_WORKING_DIRECTORY}"
                    TIMEOUT ${arg_LIST_TIMEOUT}
                    OUTPUT_VARIABLE output
                    ERROR_VARIABLE errors
                    RESULT_VARIABLE result)
    if(NOT excluded STREQUAL "")
        set(ENV{VARNELO_GTEST_EXCLUDE} "${excluded}")
    endif()
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Listing the tests of ${arg_EXECUTABLE} failed (${result}):\n${output}${errors}")
    endif()

    _varnelo_bracket(qexe "${arg_EXECUTABLE}")
    _varnelo_bracket(qdir "${arg_WORKING_DIRECTORY}")
    _varnelo_bracket(qskip "${VARNELO_TESTS_SKIP_MARKER}")
    # Labelled with the executable's target: `ctest -L guimain_tests`.
    set(properties "LABELS ${arg_TARGET} WORKING_DIRECTORY ${qdir} SKIP_REGULAR_EXPRESSION ${qskip}")
    if(NOT arg_ENVIRONMENT STREQUAL "")
        _varnelo_bracket(qenv "${arg_ENVIRONMENT}")
        string(APPEND properties " ENVIRONMENT ${qenv}")
    endif()

    # The listing: "Suite." lines (typed suites add "  # TypeParam = ..."),
    # each followed by its "  Test" lines (value-parameterised ones add
    # "  # GetParam() = ...").
    string(REPLACE ";" "\\;" output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    set(script "")
    set(suite "")
    set(one_by_one OFF)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE " +#.*" "" line "${line}")
        if(line MATCHES "^([^ ]+)\\.$")
            set(suite "${CMAKE_MATCH_1}")
            set(suite_properties "")
            list(FIND arg_NO_EXIT_LEAK_CHECK "${suite}" no_leak_check)
            if(no_leak_check GREATER -1)
                set(suite_properties " ENVIRONMENT_MODIFICATION [==[ASAN_OPTIONS=string_append::detect_leaks=0]==]")
            endif()
            # (ctest reads this file under old policies: no IN_LIST.)
            list(FIND arg_ONE_BY_ONE "*" all)
            list(FIND arg_ONE_BY_ONE "${suite}" named)
            set(one_by_one OFF)
            if(all GREATER -1 OR named GREATER -1)
                set(one_by_one ON)
            elseif(NOT suite MATCHES "(^|/)DISABLED_")
                _varnelo_add_entry("${suite}.*" "${suite}.*" OFF)
            endif()
        elseif(one_by_one AND line MATCHES "^  +([^ ]+)$")
            set(test "${CMAKE_MATCH_1}")
            set(disabled OFF)
            if(suite MATCHES "(^|/)DISABLED_" OR test MATCHES "^DISABLED_")
                set(disabled ON)
            endif()
            _varnelo_add_entry("${suite}.${test}" "${suite}.${test}" ${disabled})
        endif()
    endforeach()
    file(WRITE "${arg_OUTPUT}" "${script}")
endfunction()

endif()
