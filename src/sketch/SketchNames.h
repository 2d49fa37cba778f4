// The name tables of sketch streams: property codes and names, object-type
// codes and names, and the valence-list lookup of sketch atoms.
#pragma once

#include <cstdint>
#include <string>

// Code of a property name ("$Obj:" gives 3); 0 for a name not in the table.
int32_t SketchPropertyCodeOf(const std::string& name);

// Name of a property code; "$Unknown:" for a code without a name. A code
// with two names gives the one that sorts first ("$BegSketch:").
std::string SketchPropertyNameOf(int32_t code);

// Code of an object-type name ("rect" gives 2); 0 when not in the table.
int32_t SketchObjectTypeOf(const std::string& name);

// Name of an object-type code; "unknown" when not in the table.
std::string SketchObjectTypeName(int32_t code);

// The valence list is a signed count byte n followed by n signed values. For
// an ascending list: the smallest listed valence not below sum; -1 when the
// last value is below it or the list is empty.
int32_t NextAllowedValence(const std::string& valenceList, int32_t sum);
