#include "propengine/LibraryState.h"

namespace propengine {

int16_t LastErrorCode = 0;
ShortText<10> LastErrorDetail;
std::unique_ptr<MethodResultsRecord> MethodResults;

} // namespace propengine
