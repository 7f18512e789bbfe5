#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "convert/output_tab.h"
#include "convert/path_patterns.h"
#include "convert/tab_set.h"
#include "convert/view_tab.h"
#include "platform/com/ptr.h"
#include "platform/ui/combo_box.h"

// The format of a Convert task and all that goes with it. At launch the page shows only what the set-up has left to the
// user, together with the output path. Failures are thrown.
class CConversionSettingsPageDlg : public LocalizedDialog, private TokenEditCallback {
public:
    // From the host, before it confirms. Nonzero keeps its dialog open.
    static constexpr UINT kValidateMessage = WM_USER + 101;
    // From the host. Answers the chosen format's position in the list.
    static constexpr UINT kFormatIndexMessage = WM_USER + 102;
    // To the host, at launch: the format has changed, and the page's size may have.
    static constexpr UINT kFormatChangedMessage = WM_USER + 103;

    CConversionSettingsPageDlg(IArxVault& vault, IArxTask& task, PageMode mode, HWND parent = nullptr);

    // `kinds` are the SelectionKinds of a launch.
    HRESULT Load(IArxTask& task, unsigned kinds = 0);
    HRESULT Save(IArxTask& task);

    bool IsPromptNeeded() const;

    // For the example lines.
    std::wstring ExampleExtension() const;

private:
    // From the top down. The tab controls share one place.
    enum Group { kFormatGroup, kPathGroup, kTabGroup, kReferencesGroup, kGroupCount };

    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnInitDialog() override;
    void OnTokenEditChanged(TokenEdit& editor) override;

    void FillFormatCombo() const;
    void AddFormatItem(const ConvFormat& format) const;
    void FormGroups();
    ConvFormatId Format() const;
    void NoteUnusableOptions();
    unsigned LoadTabs(IArxTask& task);
    bool LoadReferences(IArxTask& task) const;
    void SaveOutputPath(IArxTask& task);
    void ArrangeGroups(const PageContents& contents);

    void OnFormatChanged();
    void OnConversionOptions() const;
    void OnPathVariablesMenu();
    void OnOutputTabChange();
    void OnViewTabChange();
    bool OnViewTabChanging() const;
    bool OnValidatePage() const;
    int OnGetFormatIndex() const;

    com::Ptr<IArxVault> vault_;
    com::Ptr<IArxTask> task_;
    PageMode mode_;
    HWND host_;
    unsigned selection_kinds_ = 0;
    unsigned open_settings_ = 0;
    std::vector<std::wstring> variable_names_;
    UsedVariables used_variables_;
    mutable std::set<int> options_reported_;  // The formats whose options that could not be loaded have been named.

    std::array<int, kGroupCount + 1> template_tops_{};  // The last is where one more group would begin.
    std::array<int, kGroupCount> lifted_{};             // How far each group stands above its place in the template.

    TokenEdit output_path_;
    ui::ComboBoxEx format_list_;
    CConfsTemplateDlg configurations_;
    CSheetsTemplateDlg sheets_;
    CAsmTemplateDlg assembly_;
    CPartTemplateDlg part_;
    TabSet output_tabs_;
    TabSet view_tabs_;
};
