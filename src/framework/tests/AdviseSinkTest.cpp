// The advise sink of embedded objects against a stand-in client item and its own IUnknown.
#include "framework/AdviseSink.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Stand-in of the embedded-object item: its controlling unknown answers the sink for
// IID_IAdviseSink, as the item does.
class StandInItem : public OleNotifyTarget, public IUnknown {
public:
    StandInItem() : sink(this, this) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown) *out = static_cast<IUnknown*>(this);
        else if (iid == IID_IAdviseSink) *out = static_cast<IAdviseSink*>(&sink);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
    void OleNotify(int32_t code, int32_t value) override { notes.emplace_back(code, value); }

    long references = 1;
    std::vector<std::pair<int32_t, int32_t>> notes;
    VwAdviseSink sink;
};

TEST(AdviseSinkTest, NotificationsReachTheItem) {
    StandInItem item;
    IAdviseSink* sink = &item.sink;
    sink->OnViewChange(DVASPECT_CONTENT, -1);
    sink->OnSave();
    sink->OnClose();
    sink->OnRename(nullptr);
    sink->OnDataChange(nullptr, nullptr);
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {OleNotifyTarget::kViewChanged, DVASPECT_CONTENT}, {OleNotifyTarget::kSaved, 0}, {OleNotifyTarget::kClosed, 0}};
    EXPECT_EQ(item.notes, expected) << "rename and data change change nothing";
}

TEST(AdviseSinkTest, IdentityAndCountsAreTheItems) {
    StandInItem item;
    IUnknown* viaSink = nullptr;
    ASSERT_EQ(item.sink.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&viaSink)), S_OK);
    EXPECT_EQ(viaSink, static_cast<IUnknown*>(&item)) << "the sink and the item are one OLE object";
    viaSink->Release();
    IAdviseSink* again = nullptr;
    ASSERT_EQ(item.QueryInterface(IID_IAdviseSink, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, &item.sink) << "the item answers the same sink";
    again->Release();
    item.sink.Release();
    item.sink.Release();
    EXPECT_EQ(item.sink.Count(), -3) << "more releases than adds never delete the sink";
    item.sink.OnSave();
    EXPECT_EQ(item.notes.size(), 1u);
}

} // namespace
