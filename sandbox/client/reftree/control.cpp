// RefTree.dll: the vault client's reference tree control as a COM class.
#include "common/api/record_array.h"
#include "platform/com/class_factory.h"
#include "platform/com/get.h"
#include "platform/com/guid.h"
#include "platform/com/registrar.h"
#include "sandbox/client/reftree/tree_window.h"

namespace sandbox {
namespace {

// Joins the host, which supplies the items, to the window that shows them. Create has to come
// before Refresh, because it stores the host that Refresh asks and makes the list that Refresh
// fills. Each method runs inside com::Boundary, since a C++ exception must not cross a COM call.
class TreeControl final : public com::Object<IXRefTreeListCtrl> {
public:
    STDMETHODIMP Create(LONG parent, LONG x, LONG y, LONG width, LONG height, IFileRefCmd* host,
                        BSTR) noexcept override {
        return com::Boundary([&] {
            host_ = host;
            RecordArray<long> columns, shown;
            UINT options = 0;
            // The host decides which columns appear. Only the shown ones go on to the window.
            com::Check(host_->GetColumns(columns.Receive(), shown.Receive(), &options));
            // The rectangle wants edges, not sizes: x 10 and width 200 give a right edge of 210.
            window_.Create(FromArxWindow(parent), {x, y, x + width, y + height}, {shown.begin(), shown.end()});
        });
    }

    STDMETHODIMP GetWindow(LONG* window) noexcept override {
        return com::Boundary([&] { com::Require(window) = ToArxWindow(window_.Handle()); });
    }

    STDMETHODIMP Refresh() noexcept override {
        return com::Boundary([&] {
            // The host hears of the refresh before it is asked for its root items.
            host_->OnRefreshing();
            window_.ShowRoots(ItemsAt(
                com::Get(*host_, &IFileRefCmd::GetRootItems, 0),
                [&](IUnknown* position, IFileRefItem** next) { return host_->GetNextItem(0, position, next); }));
        });
    }

private:
    com::Ptr<IFileRefCmd> host_;
    TreeWindow window_;
};

}  // namespace
}  // namespace sandbox

STDAPI DllCanUnloadNow() {
    // S_FALSE keeps the library loaded while something still holds the module lock.
    return com::ModuleLock::Count() == 0 ? S_OK : S_FALSE;
}

STDAPI DllGetClassObject(REFCLSID class_id, REFIID iid, void** result) {
    return com::GetClassObject<sandbox::TreeControl>(CLSID_XRefTreeListCtrl, class_id, iid, result);
}

STDAPI DllRegisterServer() {
    return com::Boundary([] {
        com::Registrar registrar;
        // Fills in %CLASS% in the script below, so it has to come before Register.
        registrar.AddReplacement(L"CLASS", com::GuidText(CLSID_XRefTreeListCtrl));
        registrar.Register(
            LR"(HKCR { NoRemove CLSID { ForceRemove '%CLASS%' {
            InprocServer32 = s '%MODULE%' { val ThreadingModel = s 'Apartment' }
        } } })");
    });
}
