// The values the Repeat commands repeat.
#include "app/TransformRepeat.h"

TransformRepeat& Transform_RepeatValues() {
    static TransformRepeat values;
    return values;
}
