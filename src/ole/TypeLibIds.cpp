// The identifiers of the type library's interfaces and classes, defined once for the program.
#include <initguid.h>

#include "Skelvane_h.h"
