// The builder of the database of measured values: from a table of structures
// and their values it writes every database file in the layouts the library
// reads, with the codes made by the library's own code path, the code index
// and the field index sorted, and each text file with its offset index.
#pragma once

#include <functional>
#include <string>

namespace propengine {

// Table lines (tab-separated, "#" starts a comment, "-" is an empty column):
//   structure <TAB> molfile name
//   name <TAB> text          (field 1 of the last structure)
//   cas <TAB> text           (field 9)
//   value <TAB> field <TAB> value <TAB> unit code <TAB> temperature <TAB> deviation <TAB> reference <TAB>
//   note
// molfile(name) gives the text of a molfile. Writes outputDirectory/property.*;
// false with a message naming the line for a table that cannot be built.
bool BuildPropertyDatabase(const std::string& table,
                           const std::function<std::string(const std::string&)>& molfile,
                           const std::string& outputDirectory, std::string& message);

} // namespace propengine
