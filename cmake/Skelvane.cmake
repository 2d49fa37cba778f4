# Project-wide compile settings and the helpers every folder's CMakeLists uses.

option(SKELVANE_SANITIZE "Build the native configuration with ASan and UBSan" ON)

add_library(skelvane_options INTERFACE)
target_compile_options(skelvane_options INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
# GCC 12 warns falsely of overlapping, overflowing or out-of-bounds copies in
# inlined string concatenation when it optimises; the optimised builds turn
# those warnings off.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set(quiet -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
    target_compile_options(skelvane_options INTERFACE "$<$<CONFIG:Release,RelWithDebInfo>:${quiet}>")
endif()
target_include_directories(skelvane_options INTERFACE ${CMAKE_SOURCE_DIR}/src)

if(SKELVANE_WINDOWS)
    # The pointer shapes, made from their readable source into a resource script that the
    # program's resources include.
    include(${CMAKE_CURRENT_LIST_DIR}/SkelvaneCursors.cmake)
    set(SKELVANE_CURSORS_RC ${CMAKE_BINARY_DIR}/generated/Cursors.rc)
    skelvane_cursors(${CMAKE_SOURCE_DIR}/data/cursors/Cursors.txt ${SKELVANE_CURSORS_RC})
    # The menu pictures, the same way.
    include(${CMAKE_CURRENT_LIST_DIR}/SkelvaneIcons.cmake)
    set(SKELVANE_ICONS_RC ${CMAKE_BINARY_DIR}/generated/MenuIcons.rc)
    skelvane_icons(${CMAKE_SOURCE_DIR}/data/icons/MenuIcons.txt ${SKELVANE_ICONS_RC})
    # The pictures of the frame and document windows, the same way.
    set(SKELVANE_WINDOW_ICONS_RC ${CMAKE_BINARY_DIR}/generated/WindowIcons.rc)
    skelvane_icons(${CMAKE_SOURCE_DIR}/data/icons/WindowIcons.txt ${SKELVANE_WINDOW_ICONS_RC})
endif()

if(SKELVANE_WINDOWS)
    # Static runtime so that no mingw DLL has to travel with the deliverables;
    # the C99 printf family so that %lld, %zu and friends behave as on Linux.
    target_compile_definitions(skelvane_options INTERFACE
        __USE_MINGW_ANSI_STDIO=1 WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
    target_link_options(skelvane_options INTERFACE -static -static-libgcc -static-libstdc++)
    # Line tables and function names are enough under Wine; full debug
    # information made objects four times larger and links slower.
    target_compile_options(skelvane_options INTERFACE $<$<CONFIG:RelWithDebInfo>:-g1>)
elseif(SKELVANE_SANITIZE)
    target_compile_options(skelvane_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(skelvane_options INTERFACE -fsanitize=address,undefined)
    # Line tables and function names are all the sanitizers' reports show; full debug information
    # made a library source take a third longer to compile (a test source a few per cent).
    target_compile_options(skelvane_options INTERFACE $<$<CONFIG:Debug>:-g1>)
    # The code under test is optimised a little (-O1, as the sanitizers advise): unoptimised, the
    # native tests took four times the CPU (the name corpus, the shift predictions) and held the
    # run on two cores at its end. The test programs' own code, whose many small functions take
    # 2.7 times as long to compile at -O1 and little time to run, stays unoptimised.
    target_compile_options(skelvane_options INTERFACE
        "$<$<AND:$<CONFIG:Debug>,$<NOT:$<BOOL:$<TARGET_PROPERTY:SKELVANE_TEST_CODE>>>>:-O1>")
endif()

# LLVM's linker (Debian's lld) links the test programs several times faster than the GNU linker:
# a windows test program in 0.7 s instead of 3.2 s, a native one in 1.8 s instead of 3.8 s, and a
# change to one source relinks most of them. It also refuses two definitions of one symbol where
# the GNU linker keeps whichever it met first. Without it the GNU linker links.
find_program(SKELVANE_LLD NAMES ld.lld)
if(SKELVANE_LLD AND SKELVANE_WINDOWS)
    # The mingw-w64 compiler driver runs the linker it was built with whatever -fuse-ld says; it
    # finds its collect2 first in a folder given with -B, and ours runs LLVM's linker, which
    # takes the same arguments.
    set(linker_dir ${CMAKE_BINARY_DIR}/lld)
    file(WRITE ${linker_dir}/collect2.tmp "#!/bin/sh\nexec '${SKELVANE_LLD}' \"$@\"\n")
    file(COPY_FILE ${linker_dir}/collect2.tmp ${linker_dir}/collect2 ONLY_IF_DIFFERENT)
    file(CHMOD ${linker_dir}/collect2 PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    target_link_options(skelvane_options INTERFACE -B${linker_dir}/)
elseif(SKELVANE_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(skelvane_options INTERFACE -fuse-ld=lld)
endif()

# GoogleTest, compiled from the sources of Debian's googletest package.
macro(skelvane_add_googletest)
    set(SKELVANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
    if(NOT EXISTS ${SKELVANE_GTEST_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "GoogleTest sources not found at ${SKELVANE_GTEST_SOURCE}; run tools/setup")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(${SKELVANE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    foreach(t gtest gtest_main gmock gmock_main)
        if(TARGET ${t})
            if(SKELVANE_WINDOWS)
                target_link_options(${t} INTERFACE -static -static-libgcc -static-libstdc++)
            elseif(SKELVANE_SANITIZE)
                target_compile_options(${t} PRIVATE -fsanitize=address,undefined)
            endif()
        endif()
    endforeach()
endmacro()

# Precompiled headers, built once and shared. Parsing the standard library and, in the folders of
# the windows program, the Windows headers costs more than most of our sources themselves, and
# GoogleTest's headers more than most test files. Each kind of target reuses the headers of one
# small provider compiled with the same flags:
#   std       the standard headers below (the libraries of the portable code)
#   std_pic   the same, position-independent (the native libraries that go into shared libraries)
#   win       <windows.h> and the standard headers (the windows build's libraries of the Win32 code)
#   test      GoogleTest and the standard headers (test programs without Win32)
#   wintest   <windows.h>, GoogleTest and the standard headers (test programs of the Win32 code)
# A native library is position-independent once the folder that puts it into a shared library
# says so, after the library is declared: which of std and std_pic it takes is settled once every
# folder is declared.
set(SKELVANE_PCH_STD <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <functional> <map> <memory> <optional> <set> <string> <string_view> <unordered_map> <utility>
    <vector>)
function(_skelvane_reuse_pch name kind)
    set(provider skelvane_pch_${kind})
    if(NOT TARGET ${provider})
        set(source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "// The object of the shared precompiled headers.\n")
        add_library(${provider} OBJECT ${source})
        target_link_libraries(${provider} PRIVATE skelvane_options)
        if(kind MATCHES "_pic$")
            set_target_properties(${provider} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        endif()
        set(headers ${SKELVANE_PCH_STD})
        if(kind MATCHES "^win")
            list(PREPEND headers <windows.h>)
        endif()
        if(kind MATCHES "test$")
            set_target_properties(${provider} PROPERTIES SKELVANE_TEST_CODE ON)
            target_compile_options(${provider} PRIVATE ${SKELVANE_TEST_OPTIMIZE})
            target_link_libraries(${provider} PRIVATE GTest::gmock GTest::gtest_main)
            list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
        endif()
        target_precompile_headers(${provider} PRIVATE ${headers})
    endif()
    target_precompile_headers(${name} REUSE_FROM ${provider})
endfunction()

# Whether the target of the current folder builds Win32 code: a folder of the windows program,
# and not its portable part.
function(_skelvane_win32_target out name)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" folder "${folder}")
    if(SKELVANE_WINDOWS AND folder IN_LIST SKELVANE_WINDOWS_FOLDERS AND NOT name MATCHES "portable|spectra")
        set(${out} ON PARENT_SCOPE)
    else()
        set(${out} OFF PARENT_SCOPE)
    endif()
endfunction()

# Unity builds: a folder's library is compiled in batches of its sources, each batch one
# translation unit, so that the headers the sources share are parsed once a batch. Every source
# of such a library must then compile beside the others: helpers in anonymous namespaces or
# declared static need names of their own within the folder, and a using-directive or macro at a
# source's top level reaches the sources after it. A source whose object a test program replaces
# with a stand-in of its own keeps its object (SKIP_UNITY_BUILD_INCLUSION in the folder's list), and
# so, until its helpers are renamed, does a source whose helpers share a name with another
# source's (in the folders whose sources change most: name to structure, NMR, the namer's tests).
# A library not yet clean is named in SKELVANE_UNITY_NOT_YET and compiled source by source: the
# namer's sources share names so widely that, with those that clash left out, the batched rest
# named hippuric acid's benzoyl group phenylcarbonyl (a helper of one source took another's calls).
option(SKELVANE_UNITY "Compile the folders' libraries in batches of their sources" ON)
set(SKELVANE_UNITY_BATCH 8 CACHE STRING "Sources in one batch of a unity build")
set(SKELVANE_UNITY_NOT_YET sv_naming)
# The test programs are batched the same way (with SKELVANE_UNITY), in batches of their own size:
# their sources share GoogleTest's and the tested folder's headers and are most of the build's
# compile time. Their helpers in anonymous namespaces need names of their own within the program;
# a source that defines the program's entry is left out of the batches (SKIP_UNITY_BUILD_INCLUSION
# in the folder's list). A program not yet clean is named in SKELVANE_UNITY_TESTS_NOT_YET: its
# helpers still clash, or (shell_window_tests, analysis_window_tests, text_tests,
# docio_window_tests) its cases fail when its sources share a translation unit. The text tests'
# and the document window tests' cases depend on the order they run in, which batching reverses:
# the text tests' layout and drawing cases fail after the window cases, and the pasted picture
# case (PictureWindowTest) fails after the progress, caption and placement cases, each of them
# passing alone.
set(SKELVANE_UNITY_TEST_BATCH 8 CACHE STRING "Sources in one batch of a test program's unity build")
set(SKELVANE_UNITY_TESTS_NOT_YET
    clipboard_tests docio_tests docio_window_tests shell_tests shell_window_tests analysis_window_tests
    text_tests)

# skelvane_library(<name> SOURCES ... [LIBS ...])
# One static library per folder, named sv_<folder>.
function(skelvane_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC skelvane_options ${ARG_LIBS})
    if(SKELVANE_UNITY AND NOT name IN_LIST SKELVANE_UNITY_NOT_YET)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${SKELVANE_UNITY_BATCH})
    endif()
    if(SKELVANE_WINDOWS)
        _skelvane_win32_target(win32 ${name})
        if(win32)
            _skelvane_reuse_pch(${name} win)
        else()
            _skelvane_reuse_pch(${name} std)
        endif()
    else()
        cmake_language(EVAL CODE
            "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _skelvane_native_library_pch [[${name}]])")
    endif()
endfunction()
function(_skelvane_native_library_pch name)
    get_target_property(pic ${name} POSITION_INDEPENDENT_CODE)
    if(pic)
        _skelvane_reuse_pch(${name} std_pic)
    else()
        _skelvane_reuse_pch(${name} std)
    endif()
endfunction()

# The test programs' own code is optimised less than the libraries they test: at -O2 the many
# small functions of the test framework's cases took a third longer to compile than at -O1, and
# the code under test is the same.
set(SKELVANE_TEST_OPTIMIZE $<$<CONFIG:Release,RelWithDebInfo>:-O1>)

# skelvane_test(<name> SOURCES ... [LIBS ...])
# One GoogleTest executable per folder, registered with CTest. In the windows
# configuration CTest runs it through the cross-compiling emulator (wine64).
# A program named in SKELVANE_TEST_SHARDS runs as that many CTest entries <name>.1, <name>.2, ...,
# each a share of its suites (tools/test-shard), so that every case runs in exactly one share and
# the cases of a suite together, as in one run of the program.
function(skelvane_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    # The main of every test program (a program with a main of its own keeps it); a library,
    # so that the linker takes its main only where the program has none.
    if(NOT TARGET skelvane_test_main)
        add_library(skelvane_test_main STATIC ${CMAKE_SOURCE_DIR}/tools/test-main/TestMain.cpp)
        target_link_libraries(skelvane_test_main PUBLIC skelvane_options GTest::gmock sv_perception)
        set_target_properties(skelvane_test_main PROPERTIES SKELVANE_TEST_CODE ON)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE skelvane_options ${ARG_LIBS} GTest::gmock skelvane_test_main)
    set_target_properties(${name} PROPERTIES SKELVANE_TEST_CODE ON)
    target_compile_options(${name} PRIVATE ${SKELVANE_TEST_OPTIMIZE})
    if(SKELVANE_UNITY AND NOT name IN_LIST SKELVANE_UNITY_TESTS_NOT_YET)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${SKELVANE_UNITY_TEST_BATCH})
        # A batch includes its sources, so GCC takes each for a header and warns of every test
        # fixture in an anonymous namespace that a TEST_F derives from; within one translation unit
        # the warning's premise (a header seen by several units) does not hold.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
    _skelvane_win32_target(win32 ${name})
    if(win32)
        _skelvane_reuse_pch(${name} wintest)
    else()
        _skelvane_reuse_pch(${name} test)
    endif()
    set(shards 1)
    list(FIND SKELVANE_TEST_SHARDS ${name} at)
    if(at GREATER_EQUAL 0)
        math(EXPR at "${at} + 1")
        list(GET SKELVANE_TEST_SHARDS ${at} shards)
    endif()
    set(cost 0)
    list(FIND SKELVANE_TEST_COSTS ${name} at)
    if(at GREATER_EQUAL 0)
        math(EXPR at "${at} + 1")
        list(GET SKELVANE_TEST_COSTS ${at} cost)
        math(EXPR cost "(${cost} + ${shards} - 1) / ${shards}")
    endif()
    set(environment "SKELVANE_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    foreach(shard RANGE 1 ${shards})
        # Every test runs in the build folder, so that the paths of test data
        # compiled into it can be relative to that folder (see below).
        if(shards EQUAL 1)
            set(entry ${name})
            add_test(NAME ${entry} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        else()
            set(entry ${name}.${shard})
            add_test(NAME ${entry} COMMAND ${CMAKE_SOURCE_DIR}/tools/test-shard ${shard} ${shards}
                ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}> WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        endif()
        set_tests_properties(${entry} PROPERTIES TIMEOUT 600 ENVIRONMENT "${environment}")
        # Under Wine a program that dies can still end with exit code 0: a program passes only
        # when it printed the test framework's closing summary, and fails when any test failed.
        if(SKELVANE_WINDOWS)
            set_tests_properties(${entry} PROPERTIES PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ tests?\\."
                FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
        endif()
        # Under Wine every program of a prefix reads and writes the same clipboard, and a pointer
        # one program moves sends mouse moves to whichever window lies under it (every test frame
        # sits at the screen's corner), so every program that makes windows takes a desktop of its
        # own: a Wine prefix and display that tools/wine-ctest made and that no other program uses
        # meanwhile.
        if(name IN_LIST SKELVANE_DESKTOP_TESTS)
            set_tests_properties(${entry} PROPERTIES RESOURCE_GROUPS desktops:1)
        endif()
        if(cost GREATER 0)
            set_tests_properties(${entry} PROPERTIES COST ${cost})
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY SKELVANE_TEST_TARGETS ${name})
endfunction()
# The longest test programs (seconds they took on two cores) start first, so that a run in a fresh
# build folder does not wait at its end on one that started late; later runs order by the times
# CTest keeps. Each share of a program starts with its part of the program's time.
if(SKELVANE_WINDOWS)
    set(SKELVANE_TEST_COSTS analysis_window_tests 254 shell_journey_tests 90 clipboard_tests 152
        settings_tests 147 framework_tests 133 editing_tests 93 palettes_tests 83 shell_start_tests 76
        docio_window_tests 57 shell_window_tests 49 graphics_tests 43 shell_tests 39)
else()
    set(SKELVANE_TEST_COSTS nametostructure_tests 127 fuzz_replay 33 interchange_tests 31
        naming_tests 19 propengine_tests 15 nmr_tests 13 perception_tests 12 layout_tests 8)
endif()
# The programs that would otherwise hold a run on two cores at its end, and into how many shares
# each is split (see skelvane_test).
if(SKELVANE_WINDOWS)
    set(SKELVANE_TEST_SHARDS analysis_window_tests 4 shell_journey_tests 3 settings_tests 3
        clipboard_tests 2 framework_tests 2 editing_tests 2 palettes_tests 2 shell_window_tests 2)
else()
    set(SKELVANE_TEST_SHARDS nametostructure_tests 3)
endif()
set(SKELVANE_DESKTOP_TESTS framework_tests clipboard_tests editing_tests editing_label_window_tests
    settings_tests shell_tests shell_start_tests shell_journey_tests shell_window_tests palettes_tests text_tests drawing_tests
    graphics_tests document_tests docio_tests docio_window_tests analysis_tests analysis_window_tests
    analysis_cleanup_window_tests control_tests control_com_tests shell_print_tests shell_exchange_tests)

# skelvane_relative_test_paths()
# Called once every folder is declared: in the compile definitions of the test
# programs and fuzz entries, a quoted path inside the source or build tree
# becomes relative to the build folder, where the tests run. The compiler cache
# cannot rewrite paths inside definitions; relative, they read the same in a
# clone in another folder, which then hits the cache.
function(skelvane_relative_test_paths)
    get_property(targets GLOBAL PROPERTY SKELVANE_TEST_TARGETS)
    get_property(entries GLOBAL PROPERTY SKELVANE_FUZZ_ENTRY_TARGETS)
    file(RELATIVE_PATH up ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    string(REGEX REPLACE "/$" "" up "${up}")
    foreach(target IN LISTS targets entries)
        if(NOT TARGET ${target})
            continue()
        endif()
        get_target_property(definitions ${target} COMPILE_DEFINITIONS)
        if(NOT definitions)
            continue()
        endif()
        set(rewritten)
        foreach(definition IN LISTS definitions)
            string(REPLACE "=\"${CMAKE_BINARY_DIR}/" "=\"" definition "${definition}")
            string(REPLACE "=\"${CMAKE_SOURCE_DIR}/" "=\"${up}/" definition "${definition}")
            list(APPEND rewritten "${definition}")
        endforeach()
        set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${rewritten}")
    endforeach()
endfunction()

# skelvane_bench(<name> SOURCES ... [LIBS ...])
# A benchmark program: built only in the "bench" preset (native Release, no
# sanitizers) and run by tools/bench, which reads the list of programs that this
# function writes into the build folder.
option(SKELVANE_BENCH "Build the benchmark programs (the bench preset)" OFF)
if(SKELVANE_BENCH AND NOT SKELVANE_WINDOWS)
    add_custom_target(benchmarks)
    file(WRITE ${CMAKE_BINARY_DIR}/benchmarks.txt "")
endif()
function(skelvane_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT SKELVANE_BENCH OR SKELVANE_WINDOWS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    # Every benchmark's main installs the perception engine, as the program's start-up does.
    target_link_libraries(${name} PRIVATE skelvane_options ${ARG_LIBS} sv_perception)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src/core/bench)
    list(GET ARG_SOURCES 0 first)
    get_filename_component(dir ${first} ABSOLUTE)
    get_filename_component(dir ${dir} DIRECTORY)
    target_compile_definitions(${name} PRIVATE SKELVANE_BENCH_DIR="${dir}" SKELVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_dependencies(benchmarks ${name})
    file(APPEND ${CMAKE_BINARY_DIR}/benchmarks.txt "${name}\n")
endfunction()

# A tool of the build that runs on the build machine, for the windows configuration: its sources
# compiled with the host compiler, one object a source so that the compiler cache and parallel
# builds apply, and linked into ${CMAKE_BINARY_DIR}/host/<name>. The tool's path goes into the
# variable out.
#   skelvane_host_tool(out name SOURCES ... [LINK_OPTIONS ...])
# With SKELVANE_HOST_TOOLS naming a folder of the native build's programs (build/native/bin, where
# tools/test builds them first), the tool is taken from there instead: the same sources, compiled
# once for the host.
set(SKELVANE_HOST_TOOLS "" CACHE PATH
    "Folder of the native build's programs whose build tools the windows build runs instead of compiling them")
function(skelvane_host_tool out name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK_OPTIONS" ${ARGN})
    if(SKELVANE_HOST_TOOLS)
        set(${out} ${SKELVANE_HOST_TOOLS}/${name} PARENT_SCOPE)
        return()
    endif()
    find_program(SKELVANE_HOST_CXX NAMES g++ c++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
    set(tool ${CMAKE_BINARY_DIR}/host/${name})
    set(objects)
    foreach(source ${ARG_SOURCES})
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
        string(REPLACE "../" "" relative ${relative})
        set(object ${CMAKE_BINARY_DIR}/host/${name}.dir/${relative}.o)
        get_filename_component(objectDir ${object} DIRECTORY)
        add_custom_command(OUTPUT ${object}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${objectDir}
            COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} ${SKELVANE_HOST_CXX} -std=c++20 -O1 -w
                    -I${CMAKE_SOURCE_DIR}/src -MD -MF ${object}.d -c ${source} -o ${object}
            DEPENDS ${source} DEPFILE ${object}.d
            COMMENT "Host ${name}: ${relative}" VERBATIM)
        list(APPEND objects ${object})
    endforeach()
    add_custom_command(OUTPUT ${tool}
        COMMAND ${SKELVANE_HOST_CXX} ${objects} -o ${tool} ${ARG_LINK_OPTIONS}
        DEPENDS ${objects}
        COMMENT "Linking the host ${name}" VERBATIM)
    set(${out} ${tool} PARENT_SCOPE)
endfunction()

# Fuzz targets and their replay test (skelvane_fuzz_targets).
include(${CMAKE_CURRENT_LIST_DIR}/SkelvaneFuzz.cmake)
