// The fields of an object tag (a named indicator attached to an atom, bond or bracket) as an
// interchange object-tag record gives them; the indicator layer makes the tag from them.
#pragma once

#include <cstdint>
#include <string>

#include "docio/portable/CSVXObject.h"

enum class SVXTagValueType : int32_t { Unknown = 0, Double = 1, Long = 2, String = 3 };

struct SVXTagFields {
    std::string kind = "unknown";
    int32_t positioningType = 0; // auto 0, angle 1, offset 2, absolute 3
    double positioningAngle = 0.0; // radians
    bool hasOffset = false;
    double offsetY = 0.0, offsetX = 0.0; // document units, before the read transform
    SVXTagValueType valueType = SVXTagValueType::Unknown;
    bool tracking = false;
    bool persistent = true;
    bool hasValue = false;
    double doubleValue = 0.0;
    int32_t longValue = 0;
    std::string stringValue;
};

// Reads the fields; a Value shorter than its type's width, or of an unknown type, is not stored.
SVXTagFields ObjectTag_ReadFields(const CSVXObject& record, bool swap);

// A point property (y, x in 16.16 points), also when the property class keeps it as raw bytes;
// false when absent or shorter than 8 bytes.
bool PointProperty(const CSVXObject& record, uint16_t tag, bool swap, int32_t& y, int32_t& x);

// The kinds of which an owner has one tag at most: a later tag of such a kind replaces the
// earlier one; tags of other kinds are added beside.
bool ObjectTag_IsKnownKind(const std::string& kind);
