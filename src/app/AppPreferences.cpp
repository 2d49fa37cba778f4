// The preferences record the whole program shares.
#include "app/AppPreferences.h"

AppPreferences& Prefs_App() {
    static AppPreferences preferences;
    return preferences;
}
