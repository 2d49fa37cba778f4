// Stand-ins for the shell's services that the framework and document code call; the tests of
// the document model link them in place of the shell. Not part of the program.
#include "framework/FileSpec.h"

OSErr Err_FileOperationFailed(const VwFileSpec&, int16_t, OSErr status) { return status; }
