// The browser plug-in interface as the engine instance is written against it: the instance and
// stream records, the window and print records, and the two function tables (the plug-in's
// entries, which the plug-in layer fills, and the browser's services, which the control fills
// and so plays the browser's part). Only the control library uses it; nothing here is exported.
#pragma once

#include <cstdint>

using PlError = int16_t;
enum : PlError {
    kPlNoError = 0,
    kPlGenericError = 1,
    kPlInvalidInstance = 2,
    kPlInvalidFuncTable = 3,
    kPlOutOfMemory = 5,
    kPlInvalidPlugin = 6,
    kPlIncompatibleVersion = 8,
};

// The major version of the interface (high byte of a version field) and the minor version the
// plug-in layer writes into its table.
constexpr uint16_t kPlMajorVersion = 0;
constexpr uint16_t kPlPluginVersion = 0x000C;

// The modes of a print record, and of a new instance.
enum : uint16_t { kPlEmbed = 1, kPlFull = 2 };
// The stream types a stream asks for.
enum : uint16_t { kPlNormal = 1, kPlSeek = 2, kPlAsFile = 3, kPlAsFileOnly = 4 };
// Get-value variables the base layer answers.
enum : int32_t { kPlScriptablePeer = 10, kPlScriptableIID = 11 };

// One instance as the browser knows it: the plug-in's object and the browser's (the control's)
// owner data.
struct PlInstanceRecord {
    void* pluginData = nullptr;
    void* ownerData = nullptr;
};
using PlInstance = PlInstanceRecord*;

struct PlRect {
    uint16_t top = 0, left = 0, bottom = 0, right = 0;
};

// The window the browser gives an instance; window is the host window's handle.
struct PlWindow {
    void* window = nullptr;
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    PlRect clipRect;
    int32_t type = 1;
};

struct PlStream {
    void* pluginData = nullptr;
    void* ownerData = nullptr;
    const char* url = nullptr;
    uint32_t end = 0;
    uint32_t lastModified = 0;
    void* notifyData = nullptr;
};

struct PlFullPrint {
    uint8_t pluginPrinted = 0;
    uint8_t printOne = 0;
    void* platformPrint = nullptr;
};
struct PlEmbedPrint {
    PlWindow window; // the area in printer pixels
    void* platformPrint = nullptr; // the printer's device context
};
struct PlPrint {
    uint16_t mode = kPlEmbed;
    PlFullPrint fullPrint;
    PlEmbedPrint embedPrint;
};

struct PlSavedData {
    int32_t length = 0;
    void* buffer = nullptr;
};

// The plug-in's entries.
struct PlPluginFuncs {
    uint16_t size = 0;
    uint16_t version = 0;
    PlError (*newInstance)(const char* type, PlInstance instance, uint16_t mode, int16_t count, char* names[],
                           char* values[], PlSavedData* saved) = nullptr;
    PlError (*destroy)(PlInstance instance, PlSavedData** saved) = nullptr;
    PlError (*setWindow)(PlInstance instance, PlWindow* window) = nullptr;
    PlError (*newStream)(PlInstance instance, const char* type, PlStream* stream, uint8_t seekable,
                         uint16_t* streamType) = nullptr;
    PlError (*destroyStream)(PlInstance instance, PlStream* stream, PlError reason) = nullptr;
    void (*streamAsFile)(PlInstance instance, PlStream* stream, const char* fileName) = nullptr;
    int32_t (*writeReady)(PlInstance instance, PlStream* stream) = nullptr;
    int32_t (*write)(PlInstance instance, PlStream* stream, int32_t offset, int32_t length, void* buffer) = nullptr;
    void (*print)(PlInstance instance, PlPrint* print) = nullptr;
    int16_t (*event)(PlInstance instance, void* event) = nullptr;
    void (*urlNotify)(PlInstance instance, const char* url, PlError reason, void* notifyData) = nullptr;
    void* appletClass = nullptr;
    PlError (*getValue)(PlInstance instance, int32_t variable, void* value) = nullptr;
    PlError (*setValue)(PlInstance instance, int32_t variable, void* value) = nullptr;
};

// The browser's services, in the interface's order (21 entries).
struct PlBrowserFuncs {
    uint16_t size = 0;
    uint16_t version = 0;
    PlError (*getURL)(PlInstance instance, const char* url, const char* target) = nullptr;
    PlError (*postURL)(PlInstance instance, const char* url, const char* target, uint32_t length, const char* buffer,
                       uint8_t file) = nullptr;
    PlError (*requestRead)(PlStream* stream, void* ranges) = nullptr;
    PlError (*newStream)(PlInstance instance, const char* type, const char* target, PlStream** stream) = nullptr;
    int32_t (*write)(PlInstance instance, PlStream* stream, int32_t length, void* buffer) = nullptr;
    PlError (*destroyStream)(PlInstance instance, PlStream* stream, PlError reason) = nullptr;
    void (*status)(PlInstance instance, const char* message) = nullptr;
    const char* (*userAgent)(PlInstance instance) = nullptr;
    void* (*memAlloc)(uint32_t size) = nullptr;
    void (*memFree)(void* pointer) = nullptr;
    uint32_t (*memFlush)(uint32_t size) = nullptr;
    void (*reloadPlugins)(uint8_t reloadPages) = nullptr;
    void* (*appletEnvironment)() = nullptr;
    void* (*appletPeer)(PlInstance instance) = nullptr;
    PlError (*getURLNotify)(PlInstance instance, const char* url, const char* target, void* notifyData) = nullptr;
    PlError (*postURLNotify)(PlInstance instance, const char* url, const char* target, uint32_t length,
                             const char* buffer, uint8_t file, void* notifyData) = nullptr;
    PlError (*getValue)(PlInstance instance, int32_t variable, void* value) = nullptr;
    PlError (*setValue)(PlInstance instance, int32_t variable, void* value) = nullptr;
    void (*invalidateRect)(PlInstance instance, PlRect* rect) = nullptr;
    void (*invalidateRegion)(PlInstance instance, void* region) = nullptr;
    void (*forceRedraw)(PlInstance instance) = nullptr;
};
