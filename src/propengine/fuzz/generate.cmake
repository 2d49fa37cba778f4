# Writes the contribution-table source that the library's build compiles, for
# tools/fuzz-run: cmake -DROOT=<repo> -DOUT=<folder> -P generate.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DATOM_CLASSES=${ROOT}/data/propengine/atom_classes.txt
                        -DFRAGMENTS=${ROOT}/data/propengine/broto_fragments.txt
                        -DJOBACK=${ROOT}/data/propengine/joback_groups.txt
                        -DOUTPUT=${OUT}/ContributionTableSources.cpp
                        -P ${ROOT}/tools/propengine-tables/EmbedSources.cmake
                COMMAND_ERROR_IS_FATAL ANY)
