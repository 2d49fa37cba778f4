// The object layer over the browser plug-in interface: the entries the layer writes into the
// plug-in function table, the base classes of an instance, its view and a data stream, the
// wrapper of the browser's services and the instance's attribute list. The control plays the
// browser: it fills the browser table itself and calls the plug-in table (ControlModule.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "control/PluginApi.h"

// The attributes an instance was made with (the EMBED or OBJECT attributes). Names are
// lower-cased and compared byte by byte; the first of two equal names wins.
class CPluginArguments {
public:
    CPluginArguments(int16_t count, const char* const names[], const char* const values[]);
    std::string GetString(std::string_view name) const;
    // A decimal integer (a leading sign and digits; text that does not start with a number reads
    // 0), or the default when the attribute is absent.
    int32_t GetInt(std::string_view name, int32_t defaultValue) const;
    // True only for a value that reads exactly "true" in any case; the default when absent.
    bool GetBool(std::string_view name, bool defaultValue) const;
    bool Has(std::string_view name) const;

private:
    const std::string* Find(std::string_view name) const;
    std::map<std::string, std::string> values_;
};

std::string Plugin_LowerCase(std::string_view text);

class CNetscapePlugin;

// The browser's services for one instance.
class CNavigator {
public:
    explicit CNavigator(PlInstance instance);
    // The plain URL request (the engine never passes notification data); 1 without a browser.
    PlError GetURL(const char* address, const char* target, void* notifyData);
    void Status(const char* text);

private:
    PlInstance instance_;
    uint16_t browserMinor_;
};

class CPluginView {
public:
    explicit CPluginView(CNetscapePlugin* plugin) : plugin_(plugin) {}
    virtual ~CPluginView() = default;
    virtual PlError SetWindow(PlWindow*) { return kPlNoError; }
    CNetscapePlugin* Plugin() const { return plugin_; }

protected:
    CNetscapePlugin* plugin_;
};

class CNetscapeStream {
public:
    CNetscapeStream(const char* type, PlStream* stream, bool seekable, uint16_t streamType);
    virtual ~CNetscapeStream();
    virtual int32_t WriteReady() { return 268435455; }
    virtual int32_t Write(int32_t, int32_t length, const void*) { return length; }
    virtual PlError DestroyStream(PlError) { return kPlNoError; }
    virtual void StreamAsFile(const char*) {}

    const std::string& Type() const { return type_; }
    PlStream* Record() const { return stream_; }
    uint16_t StreamType() const { return streamType_; }

protected:
    PlStream* stream_;
    std::string type_;
    bool seekable_;
    uint16_t streamType_;
};

class CNetscapePlugin {
public:
    CNetscapePlugin(PlInstance instance, std::unique_ptr<CPluginArguments> arguments);
    virtual ~CNetscapePlugin();
    CNetscapePlugin(const CNetscapePlugin&) = delete;
    CNetscapePlugin& operator=(const CNetscapePlugin&) = delete;

    virtual PlError Destroy(PlSavedData**) { return kPlNoError; }
    virtual PlError SetWindow(PlWindow* window);
    virtual void Print(PlPrint* print);
    virtual bool HandleEvent(void*) { return false; }
    virtual CNetscapeStream* NewStream(const char* type, PlStream* stream, bool seekable, uint16_t streamType);
    virtual CPluginView* CreateView();
    // The instance has no scriptable peer of its own.
    virtual void* GetScriptablePeer() { return nullptr; }
    virtual const void* GetScriptableIID() { return nullptr; }
    virtual bool FullPrint(PlFullPrint*) { return false; }
    virtual void EmbedPrint(PlEmbedPrint*) {}

    CPluginView* View() const { return view_.get(); }
    PlInstance Instance() const { return instance_; }
    const CPluginArguments& Arguments() const { return *arguments_; }
    CNavigator& Navigator() { return *navigator_; }

protected:
    // Destroys the view first, while the derived instance still exists.
    void DestroyView() { view_.reset(); }

    std::unique_ptr<CPluginView> view_;
    PlInstance instance_;
    std::unique_ptr<CPluginArguments> arguments_;
    std::unique_ptr<CNavigator> navigator_;
};

// Fills the plug-in table: null gives 3; version 12; the nine basic entries always; the event,
// URL-notification, get-value and set-value entries only for a table of full size.
PlError Plugin_GetEntryPoints(PlPluginFuncs* table);
// Copies the browser table and starts the engine: null gives 3, a major version above 0 gives 8.
PlError Plugin_Initialize(const PlBrowserFuncs* browser);
PlError Plugin_Shutdown();
// The copy of the browser table (size 0 before Plugin_Initialize).
const PlBrowserFuncs& Plugin_Browser();

// The file name a stream-as-file call passes on: the given name, or, when it is empty, the one
// made from the stream's address ("file:///C|/dir/a%20b.skm" gives "C:/dir/a b.skm"); a name
// with three backslashes in a row starts at the second of them. Any length is handled.
std::string Plugin_StreamFileName(const char* givenName, const char* address);
