// The full property report of a structure: written into a new temporary file of its own, then
// shown in the system's text editor. The files are removed when the program ends.
#pragma once

#include <string>

// Writes the report of the molfile text and starts the editor on it: the path of the file, or
// empty when nothing was written (no interface bound, no text, no temporary file).
std::string PropertyReport_Show(const std::string& molfile);
// Removes every report file this run has written (the exit procedure).
void PropertyReport_RemoveFiles();

// What starts the editor: the editor's full path and the command line (editor and file each in
// quotes); true when it started. Tests replace it; none gives back the program's own.
using PropertyReportLauncher = bool (*)(const std::string& editor, const std::string& commandLine);
void PropertyReport_SetLauncherForTests(PropertyReportLauncher launcher);
