# Fuzz targets of the readers of outside data, and the test that replays them.
#
# A folder that reads outside data keeps beside its code:
#   fuzz/<name>_fuzzer.cpp          a libFuzzer entry: LLVMFuzzerTestOneInput, and
#                                   LLVMFuzzerInitialize when it needs set-up
#   fuzz/corpus/<name>_fuzzer/      seed inputs, one a file (at least one)
#   fuzz/regressions/<name>_fuzzer/ inputs that once crashed or hung a reader
# and calls skelvane_fuzz_targets(LIBS <what the entries link> [DEFINITIONS ...])
# in its CMakeLists. Every entry is then compiled, without libFuzzer, into the
# test program fuzz_replay, which runs each seed and regression through it and
# a short mutation pass from a fixed seed: natively under the sanitizers and,
# in the windows build, under Wine. tools/fuzz-<folder> runs the same entries
# under libFuzzer.

function(skelvane_fuzz_targets)
    cmake_parse_arguments(ARG "" "" "LIBS;DEFINITIONS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*_fuzzer.cpp)
    foreach(source IN LISTS sources)
        get_filename_component(name ${source} NAME_WE)
        file(READ ${source} text)
        string(FIND "${text}" "LLVMFuzzerInitialize" at)
        if(at GREATER_EQUAL 0)
            set(init ON)
        else()
            set(init OFF)
        endif()
        # The entry names of libFuzzer are renamed, so that the entries of every
        # target fit in one program.
        add_library(fuzzentry_${name} OBJECT ${source})
        target_link_libraries(fuzzentry_${name} PUBLIC skelvane_options ${ARG_LIBS})
        target_compile_definitions(fuzzentry_${name} PRIVATE
            LLVMFuzzerTestOneInput=SkelvaneFuzz_${name} LLVMFuzzerInitialize=SkelvaneFuzzInit_${name}
            ${ARG_DEFINITIONS})
        set_property(GLOBAL APPEND PROPERTY SKELVANE_FUZZ_NAMES ${name})
        set_property(GLOBAL APPEND PROPERTY SKELVANE_FUZZ_ENTRY_TARGETS fuzzentry_${name})
        set_property(GLOBAL PROPERTY SKELVANE_FUZZ_INIT_${name} ${init})
        set_property(GLOBAL PROPERTY SKELVANE_FUZZ_DIR_${name} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
    endforeach()
    get_property(scheduled GLOBAL PROPERTY SKELVANE_FUZZ_SCHEDULED)
    if(sources AND NOT scheduled)
        set_property(GLOBAL PROPERTY SKELVANE_FUZZ_SCHEDULED ON)
        cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _skelvane_fuzz_replay)
    endif()
endfunction()

# Runs once every folder has declared its targets: the table of entries and
# the replay program.
function(_skelvane_fuzz_replay)
    get_property(names GLOBAL PROPERTY SKELVANE_FUZZ_NAMES)
    set(declarations "")
    set(rows "")
    set(entries "")
    foreach(name IN LISTS names)
        get_property(init GLOBAL PROPERTY SKELVANE_FUZZ_INIT_${name})
        get_property(dir GLOBAL PROPERTY SKELVANE_FUZZ_DIR_${name})
        string(APPEND declarations "extern \"C\" int SkelvaneFuzz_${name}(const uint8_t*, size_t);\n")
        set(initialize nullptr)
        if(init)
            string(APPEND declarations "extern \"C\" int SkelvaneFuzzInit_${name}(int*, char***);\n")
            set(initialize SkelvaneFuzzInit_${name})
        endif()
        string(APPEND rows "    {\"${name}\", SkelvaneFuzz_${name}, ${initialize}, \"${dir}\"},\n")
        list(APPEND entries fuzzentry_${name})
    endforeach()
    set(table ${CMAKE_BINARY_DIR}/fuzz_replay/FuzzTargetTable.cpp)
    file(CONFIGURE OUTPUT ${table} CONTENT "// Written by CMake: the fuzz entries of every folder.
#include \"FuzzTargets.h\"

${declarations}
const FuzzTarget kFuzzTargets[] = {
${rows}};
const size_t kFuzzTargetCount = sizeof kFuzzTargets / sizeof kFuzzTargets[0];
" @ONLY)
    skelvane_test(fuzz_replay SOURCES ${CMAKE_SOURCE_DIR}/tools/fuzz-replay/FuzzReplay.cpp ${table}
        LIBS sv_host ${entries})
    target_include_directories(fuzz_replay PRIVATE ${CMAKE_SOURCE_DIR}/tools/fuzz-replay)
endfunction()
