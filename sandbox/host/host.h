#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/api/record_array.h"
#include "sandbox/host/host_window.h"
#include "sandbox/vault/task.h"

namespace sandbox {

using CommandItemArray = RecordArray<CommandDataItem>;

// The registered add-in, through COM.
com::Ptr<IArxAddIn5> CreateAddIn();

struct AddInDescription {
    std::wstring name;
    std::wstring company;
    std::wstring description;
    long version = 0;
    std::vector<ArxCmdType> hooks;
};

// A command's result, and what the add-in left in its record.
struct Reply {
    HRESULT result = S_OK;
    bool cancelled = false;
    std::wstring text;  // Empty unless the add-in wrote it.
    std::optional<Page> page;

    bool Accepted() const { return SUCCEEDED(result) && !cancelled; }
};

// Holds an add-in and sends it commands as the vault does. At most one of the vault's dialogs is open at a time.
class Host {
public:
    explicit Host(Vault& vault, com::Ptr<IArxAddIn5> add_in = CreateAddIn());
    ~Host() { Close(); }

    // Whether someone else, a person or a test, answers the add-in's message boxes and modal dialogs.
    bool attended = false;
    // The text of each message box so far.
    std::vector<std::wstring> messages;

    const AddInDescription& Description() const { return description_; }

    // Each of these leaves its dialog open if the add-in accepts the command and gives pages. A launch may replace
    // the items.
    Reply OpenSetup(TaskSetup& setup);
    Reply OpenLaunch(TaskInstance& instance, CommandItemArray& items);
    Reply OpenDetails(TaskInstance& instance);

    // Those of the open dialog.
    const std::vector<Page>& Pages() const { return pages_; }

    // Presses a button of the open dialog, which closes unless a page objects: then the reply is cancelled and names
    // it.
    Reply Press(const std::wstring& button = kOkButton);

    // Has the dialog that an Open has left worked to its end, and returns the last reply. Unattended, that is one OK.
    // It is cancelled when the user cancels.
    Reply Conclude(Reply opened);

    // Closes the dialog without telling the add-in.
    void Close();

    Reply Run(TaskInstance& instance, CommandItemArray& items);

    // Any command, with nothing around it.
    Reply Send(long type, IUnknown* object, HWND window = nullptr, const wchar_t* text = nullptr,
               CommandItemArray* items = nullptr);

private:
    Reply Open(ArxCmdType command, IUnknown& task, const std::wstring& name, CommandItemArray* items);
    Reply ShowPages(Reply reply, std::vector<Page> pages);
    const Page* ObjectingPage();

    Vault& vault_;
    com::Ptr<IArxAddIn5> add_in_;
    AddInDescription description_;

    std::optional<HostWindow> window_;
    ArxCmdType opened_by_ = CmdSetup;
    IUnknown* task_ = nullptr;
    std::vector<Page> pages_;
};

}  // namespace sandbox
