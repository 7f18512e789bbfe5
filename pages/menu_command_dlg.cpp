#include "pages/menu_command_dlg.h"

#include "common/api/record_array.h"
#include "common/texts.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "resources/pages_ids.h"

namespace {

constexpr int kLongestMenuText = 255;
constexpr int kLongestHelpText = 1020;

constexpr TextId kEnterMenuCommand{134, L"Please enter menu command."};

struct Proposal {
    bool display;
    TextId menu_text;
    TextId help_text;
};

Proposal ProposalFor(TaskType type) {
    switch (type) {
        case TaskType::Convert:
            return {true, {136, L"Convert Files"}, {139, L"Converts KORVANE files from one format to another"}};
        case TaskType::Print:
            return {true, {137, L"Print Files"}, {140, L"Prints selected documents with KORVANE"}};
        default:
            return {false, texts::kExecuteScript, {141, L"Executes script on selected documents"}};
    }
}

}  // namespace

CMenuCommandDlg::CMenuCommandDlg(TaskType task_type)
    : LocalizedDialog(IDD_MENU_COMMAND, L"MenuCommandDlg"), task_type_(task_type) {
    OnClick(IDC_MENU_DISPLAY, &CMenuCommandDlg::OnDisplayClicked);
}

HRESULT CMenuCommandDlg::Load(IArxTaskSetup& setup) {
    const Proposal proposal = ProposalFor(task_type_);
    display_ = proposal.display;
    if (const HRESULT read = LoadTaskVar(setup, vars::kMenuCommandDisplay, display_); FAILED(read)) return read;

    RecordArray<MenuCommandRecord> commands;
    const HRESULT result = setup.GetMenuCommands(commands.Receive());
    if (FAILED(result)) return result;
    const bool is_new = commands.GetCount() == 0;
    menu_text_ = is_new ? Translate(proposal.menu_text) : com::View(commands[0].text);
    help_text_ = is_new ? Translate(proposal.help_text) : com::View(commands[0].description);

    UpdateData(false);
    UpdateControls();
    return result;
}

HRESULT CMenuCommandDlg::Save(IArxTaskSetup& setup) {
    return UpdateData() ? SaveTaskVar(setup, vars::kMenuCommandDisplay, display_) : S_FALSE;
}

void CMenuCommandDlg::DoDataExchange(ui::DataExchange& exchange) {
    exchange.Check(IDC_MENU_DISPLAY, display_);
    exchange.Text(IDC_MENU_TEXT, menu_text_, kLongestMenuText);
    exchange.Text(IDC_MENU_HELP, help_text_, kLongestHelpText);
    if (exchange.IsSaving() && display_ && base::IsBlank(menu_text_)) {
        exchange.Fail(IDC_MENU_TEXT, Translate(kEnterMenuCommand));
    }
}

void CMenuCommandDlg::OnDisplayClicked() {
    UpdateControls();
}

void CMenuCommandDlg::UpdateControls() {
    EnableControls({IDC_MENU_TEXT, IDC_MENU_HELP}, IsChecked(IDC_MENU_DISPLAY));
}
