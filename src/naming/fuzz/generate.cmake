# Compiles the naming dictionary that the naming-call targets read, for tools/fuzz-run:
# cmake -DROOT=<repo> -DOUT=<folder> -P generate.cmake
find_program(HOST_CXX NAMES g++ c++ clang++ REQUIRED)
execute_process(COMMAND ${HOST_CXX} -std=c++20 -O1 -I${ROOT}/src
                        ${ROOT}/src/naming/tools/naming_dictc.cpp ${ROOT}/src/naming/DictionaryCompiler.cpp
                        -o ${OUT}/naming_dictc
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${OUT}/naming_dictc ${OUT}/TVLRD21.QXW
                        ${ROOT}/data/naming/classes.txt ${ROOT}/data/naming/groups.txt
                        ${ROOT}/data/naming/ions.txt ${ROOT}/data/naming/rings.txt
                COMMAND_ERROR_IS_FATAL ANY)
