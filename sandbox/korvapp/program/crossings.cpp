/*
 * Counts the COM calls that leave and reach this process, by interface. Constructing Crossings
 * registers a channel hook, which COM then consults on the threads that carry the calls. The hook
 * adds to one of two tallies under a lock, and the readers copy a tally before turning its
 * identifiers into names.
 */
#include "sandbox/korvapp/program/crossings.h"

#include <windows.h>

#include <objbase.h>

#include <cstring>
#include <mutex>

#include "platform/base/text.h"
#include "platform/com/error.h"
#include "platform/com/guid.h"
#include "platform/com/object.h"

namespace sandbox {
namespace {

// The extension under which the hook would send data with a call; it never sends any.
constexpr GUID kCrossingsExtension{0x6b1d0f3e, 0x52a4, 0x4c6e, {0x9f, 0x27, 0x3d, 0x81, 0xe0, 0x5a, 0xc4, 0x19}};

// A map needs an order and IID has none. Comparing the bytes gives an arbitrary but consistent
// one, as the structure has no padding.
struct IidLess {
    bool operator()(const IID& left, const IID& right) const { return std::memcmp(&left, &right, sizeof left) < 0; }
};

using Tally = std::map<IID, int, IidLess>;

std::string NameOf(const IID& iid) {
    const std::wstring text = com::GuidText(iid);
    wchar_t name[256]{};
    // The registry counts in bytes, so this is 512 for the 256 characters.
    LONG size = sizeof name;
    // The key's default value is the interface's name. Where it is missing, empty or too long for
    // the buffer, the identifier stands in.
    if (RegQueryValueW(HKEY_CLASSES_ROOT, (L"Interface\\" + text).c_str(), name, &size) == ERROR_SUCCESS && *name) {
        return base::Narrow(name, CP_UTF8);
    }
    return base::Narrow(text, CP_UTF8);
}

std::map<std::string, int> Named(const Tally& tally) {
    std::map<std::string, int> named;
    // Adds up because two identifiers may be registered under one name: 3 calls and 2 calls become
    // 5.
    for (const auto& [iid, calls] : tally) named[NameOf(iid)] += calls;
    return named;
}

}  // namespace

// The channel asks it, for every call that leaves the process and every answer that leaves it, how much it has to add.
class Crossings::Hook final : public com::Object<IChannelHook> {
public:
    // Counting happens here because the channel asks for the size as a call goes out. A size of
    // zero means that the hook has no data to send along.
    STDMETHODIMP_(void) ClientGetSize(REFGUID, REFIID iid, ULONG* size) noexcept override {
        *size = 0;
        Note(made_, iid);
    }
    STDMETHODIMP_(void) ClientFillBuffer(REFGUID, REFIID, ULONG* size, void*) noexcept override { *size = 0; }
    STDMETHODIMP_(void) ClientNotify(REFGUID, REFIID, ULONG, void*, DWORD, HRESULT) noexcept override {}
    STDMETHODIMP_(void) ServerNotify(REFGUID, REFIID, ULONG, void*, DWORD) noexcept override {}
    // Asked when the answer is about to leave, so a call that is still being served is not yet in
    // the tally.
    STDMETHODIMP_(void) ServerGetSize(REFGUID, REFIID iid, HRESULT, ULONG* size) noexcept override {
        *size = 0;
        Note(received_, iid);
    }
    STDMETHODIMP_(void) ServerFillBuffer(REFGUID, REFIID, ULONG* size, void*, HRESULT) noexcept override { *size = 0; }

    // Returns a copy, so that the slow registry lookups happen after the lock is released and hold
    // up no call.
    Tally Received() const {
        const std::scoped_lock lock(mutex_);
        return received_;
    }
    Tally Made() const {
        const std::scoped_lock lock(mutex_);
        return made_;
    }

private:
    // Calls may come from several apartments at once, hence the lock. An interface seen for the
    // first time starts at zero.
    void Note(Tally& tally, REFIID iid) {
        const std::scoped_lock lock(mutex_);
        ++tally[iid];
    }

    mutable std::mutex mutex_;
    Tally received_;
    Tally made_;
};

Crossings::Crossings() : hook_(com::Make<Hook>()) {
    // The registration holds for the whole process, and COM has no function to take it back.
    com::Check(CoRegisterChannelHook(kCrossingsExtension, hook_.Get()));
}

// The channel keeps its own reference until the process ends.
Crossings::~Crossings() = default;

std::map<std::string, int> Crossings::Received() const {
    return Named(hook_->Received());
}

std::map<std::string, int> Crossings::Made() const {
    return Named(hook_->Made());
}

}  // namespace sandbox
