// The converter with the lexicon the program ships, loaded once for all the
// tests that convert whole names.
#pragma once

#include <gtest/gtest.h>

#include "nametostructure/NameConverter.h"

inline nomConverter& ShippedLexicon() {
    static nomConverter converter;
    if (!converter.IsLoaded()) {
        EXPECT_TRUE(converter.LoadLexicon(SKELVANE_NTS_LEXICON));
    }
    return converter;
}
