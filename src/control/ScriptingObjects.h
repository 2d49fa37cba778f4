// The automation objects a script reaches from the control: the Application with the
// engine-wide Preferences, the collections of drawing objects with their chemistry, and the lists
// of data types. Each is made by the member that hands it out and reaches the engine through the
// control at each call.
#pragma once

#include <windows.h>

#include <oaidl.h>
#include <objidl.h>

#include <string>
#include <vector>

#include "framework/portable/FileType.h"

class CSkelvaneCtl;

struct DataTypeEntry {
    TypeCode code = 0;
    std::string mime;
};
// The lists of the control: -1 the imported types, 0 those both imported and exported, any
// other kind the exported ones.
std::vector<DataTypeEntry> DataTypes_List(int kind);
// The entry for a text: the first whose MIME type equals it without regard to case, else the
// first whose code is that of the text read as a file name or extension; null when none.
const DataTypeEntry* DataTypes_Find(const std::vector<DataTypeEntry>& list, const std::string& text);

IDispatch* Make_Application();
IDispatch* Make_Preferences();
// kind 0: all objects of the control's current drawing; 1: its user selection.
IDispatch* Make_Objects(CSkelvaneCtl* control, int kind);
IDispatch* Make_Selection(CSkelvaneCtl* control);
IDispatch* Make_Settings(CSkelvaneCtl* control);
IDispatch* Make_DataTypes(std::vector<DataTypeEntry> list);
// The DataObject of scripts over the control's own IDataObject, which it keeps alive.
IDispatch* Make_DataObject(IDataObject* data);
IDispatch* Make_DataType(const DataTypeEntry& entry);
// The entry of a data-type object made by this library; false for any other object.
bool DataType_Of(IDispatch* object, DataTypeEntry& out);
