# Writes a C++ source that holds the contribution-table texts of the property
# engine as three character arrays, read into the tables when the library loads.
#   cmake -DATOM_CLASSES=<file> -DFRAGMENTS=<file> -DJOBACK=<file> -DOUTPUT=<file> -P EmbedSources.cmake
foreach(var ATOM_CLASSES FRAGMENTS JOBACK OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "EmbedSources.cmake: ${var} is not set")
    endif()
endforeach()
file(READ "${ATOM_CLASSES}" atom_classes)
file(READ "${FRAGMENTS}" fragments)
file(READ "${JOBACK}" joback)
foreach(text IN ITEMS atom_classes fragments joback)
    string(FIND "${${text}}" ")SVTABLE" at)
    if(at GREATER_EQUAL 0)
        message(FATAL_ERROR "EmbedSources.cmake: a source holds the closing delimiter")
    endif()
endforeach()
set(open "R\"SVTABLE(")
set(close ")SVTABLE\"")
file(WRITE "${OUTPUT}.tmp"
    "// Written by the build from data/propengine: do not edit.\n"
    "#include \"propengine/ContributionTables.h\"\n\n"
    "namespace propengine {\n\n"
    "extern const char kAtomClassSource[] = ${open}${atom_classes}${close};\n\n"
    "extern const char kBrotoFragmentSource[] = ${open}${fragments}${close};\n\n"
    "extern const char kJobackGroupSource[] = ${open}${joback}${close};\n\n"
    "} // namespace propengine\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
