/*
 * Carries an add-in through its dialogs and commands as the vault would. Every command goes
 * through Send, which lends the add-in a record and the items, then turns whatever it changed into
 * a Reply. The Open methods create the window first, send their command and leave the pages to
 * ShowPages, which closes the dialog again if there is nothing to show. Press and Conclude then
 * work on that open dialog until Close drops the window and its pages.
 */
#include "sandbox/host/host.h"

#include <algorithm>

#include "platform/com/bstr.h"
#include "sandbox/host/pickers.h"
#include "sandbox/host/popup_watch.h"

namespace sandbox {
namespace {

// A page answers nonzero to keep the dialog open.
constexpr UINT kValidatePage = WM_USER + 101;

// Lives only while Describe runs its one call, and collects the hooks in the order in which the
// add-in registers them.
class Hooks final : public com::Object<IArxCommandHooks> {
public:
    std::vector<ArxCmdType> types;

    STDMETHODIMP RegisterHook(ArxCmdType type, LONG) noexcept override {
        return com::Boundary([&] { types.push_back(type); });
    }
};

// Becomes the owner of the string, so that it is freed once its text has been copied. The caller
// must not use it afterwards.
std::wstring Take(BSTR text) {
    com::Bstr owner;
    *owner.Put() = text;
    return owner.Text();
}

AddInDescription Describe(IArxAddIn5& add_in, Vault& vault) {
    const auto hooks = com::Make<Hooks>();
    AddInInfoRecord info{};
    com::Check(add_in.DescribeAddIn(&info, vault.Identity(), hooks.Get()));
    return {Take(info.name), Take(info.company), Take(info.description), info.version, hooks->types};
}

}  // namespace

com::Ptr<IArxAddIn5> CreateAddIn() {
    CLSID class_id;
    com::Check(CLSIDFromProgID(L"KVTaskAddIn.KVTaskAddIn", &class_id));
    com::Ptr<IArxAddIn5> add_in;
    com::Check(CoCreateInstance(class_id, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IArxAddIn5), add_in.PutVoid()));
    return add_in;
}

// Describe uses the member add_in_, since the parameter has been moved from by then. This relies
// on add_in_ being declared before description_.
Host::Host(Vault& vault, com::Ptr<IArxAddIn5> add_in)
    : vault_(vault), add_in_(std::move(add_in)), description_(Describe(*add_in_, vault)) {
    OfferPickers(vault);
}

Reply Host::OpenSetup(TaskSetup& setup) {
    // The command goes first, so that pages added to the set-up while the add-in handles it are
    // still picked up. The exchange empties the list, and the next opening starts without them.
    const Reply reply = Open(CmdSetup, *setup.Identity(), setup.name, nullptr);
    return ShowPages(reply, std::exchange(setup.pages, {}));
}

Reply Host::OpenLaunch(TaskInstance& instance, CommandItemArray& items) {
    return ShowPages(Open(CmdLaunch, *instance.Identity(), instance.name, &items), {});
}

Reply Host::OpenDetails(TaskInstance& instance) {
    return ShowPages(Open(CmdDetails, *instance.Identity(), instance.name, nullptr), {});
}

Reply Host::Open(ArxCmdType command, IUnknown& task, const std::wstring& name, CommandItemArray* items) {
    Close();
    // The window must exist before the command is sent, because the add-in receives its handle as
    // the parent for pages.
    window_.emplace(command, name);
    opened_by_ = command;
    // Held without a reference, so the task must outlive the dialog. Press sends it again with the
    // button.
    task_ = &task;
    return Send(command, task_, window_->PageParent(), nullptr, items);
}

// The dialog takes the reply's page over, so that its reference to the add-in ends with the dialog.
Reply Host::ShowPages(Reply reply, std::vector<Page> pages) {
    pages_ = std::move(pages);
    // The page joins those of the set-up as the last one, and the returned reply no longer has it.
    if (reply.page) pages_.push_back(*std::exchange(reply.page, std::nullopt));
    if (!reply.Accepted() || pages_.empty()) {
        Close();
        return reply;
    }
    const PopupWatch watch(messages, !attended);
    window_->Show(pages_);
    PumpMessages();
    return reply;
}

Reply Host::Press(const std::wstring& button) {
    if (!window_) com::Throw(E_UNEXPECTED);
    Reply reply;
    // A details dialog closes on either button, with no validation and no command to the add-in.
    if (opened_by_ != CmdDetails) {
        // Only OK asks the pages. Cancel goes straight to the add-in, whatever the pages hold.
        if (const Page* const page = button == kOkButton ? ObjectingPage() : nullptr) {
            return {.cancelled = true, .text = page->title};
        }
        reply = Send(opened_by_ == CmdSetup ? CmdSetupButton : CmdLaunchButton, task_, window_->PageParent(),
                     button.c_str());
    }
    // A result that failed without being cancelled closes the dialog too.
    if (!reply.cancelled) Close();
    return reply;
}

const Page* Host::ObjectingPage() {
    const PopupWatch watch(messages, !attended);
    // The search ends at the first page that objects, so later pages are not asked.
    const auto objecting =
        std::ranges::find_if(pages_, [](const Page& page) { return SendMessageW(page.window, kValidatePage, 0, 0); });
    return objecting == pages_.end() ? nullptr : &*objecting;
}

Reply Host::Conclude(Reply opened) {
    Reply reply = std::move(opened);
    // Without an open dialog, the reply of the opening is returned as it came.
    while (window_) {
        const std::wstring button = attended ? window_->AwaitButton() : kOkButton;
        reply = Press(button);
        // Set after Press, which would otherwise take it for a refusal and keep the dialog open.
        if (button != kOkButton) reply.cancelled = true;
        // A refused OK would be refused again without a person to change the input, so the loop
        // ends after one round.
        if (!attended) Close();
        if (window_) window_->TurnTo(reply.text);
    }
    return reply;
}

void Host::Close() {
    // The window goes while the pages still hold their references to the add-in's objects.
    window_.reset();
    pages_.clear();
}

Reply Host::Run(TaskInstance& instance, CommandItemArray& items) {
    return Send(CmdRun, instance.Identity(), nullptr, nullptr, &items);
}

Reply Host::Send(long type, IUnknown* object, HWND window, const wchar_t* text, CommandItemArray* items) {
    CommandItemArray none;
    // The add-in gets an array even when the caller has no items, here an empty one.
    if (!items) items = &(none = CommandItemArray::Create(0));
    const com::Bstr given_text = text ? com::Bstr(text) : com::Bstr();
    ArxCmd command{type, ToArxWindow(window), 0, 0, vault_.Identity(), given_text, 0, object};

    const PopupWatch watch(messages, !attended);
    // The array leaves its owner for the call, since the add-in may put another in its place.
    // Whatever comes back is adopted.
    SAFEARRAY* array = items->Detach();
    // Braces evaluate from left to right, so the cancel flag is read after the command has been
    // handled.
    Reply reply{add_in_->HandleCommand(&command, &array), command.cancel != 0};
    *items = CommandItemArray::Adopt(array);

    // An unchanged text still belongs to given_text, and taking it would free it twice.
    if (command.text != given_text) reply.text = Take(command.text);
    // Another object in the record is the add-in's page. Its title is the text, which must
    // therefore have been read already.
    if (command.object != object) {
        IUnknown* const add_in = command.object;
        reply.page = {reply.text, FromArxWindow(command.window), com::Adopt(add_in)};
    }
    return reply;
}

}  // namespace sandbox
