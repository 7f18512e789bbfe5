/*
 * Lets one class serve both the configurations and the sheets tab: a constant OutputTabKind
 * supplies the dialog, the task variables and the control ids. Load turns stored flags into checks
 * and Save turns them back. UpdateControls derives what is shown and enabled from the format, the
 * page mode and the checks, so it runs after a change to any of these. At launch, Load first hides
 * the settings that the set-up has locked and moves the rest up.
 */
#include "convert/output_tab.h"

#include <vector>

#include "common/task_vars.h"
#include "convert/group_frame.h"
#include "engine/output_choices.h"
#include "resources/convert_ids.h"

struct OutputTabKind {
    int dialog;
    const wchar_t* section;
    const wchar_t *output_variable, *name_variable, *files_variable;
    // Decides by format alone whether the choice of one file is offered, and whether Save honours
    // it.
    bool (*can_join)(ConvFormatId);
    int output_box, all, active, named, name, allow_output;
    int files_box, separate, joined, allow_files;
    // Zero where the tab has no such control, as in kConfigurations.
    int paper_space = 0;
};

namespace {

// Controls that are shown, enabled and moved together.
enum Group { kOutputGroup = 1, kFilesGroup = 2 };

constexpr TextId kDefaultName{54, L"Default"};

// clang-format off
constexpr OutputTabKind kConfigurations{
    IDD_CONFS_TAB, L"ConfsTemplateDlg", vars::kOutputConfs, vars::kNamedConf, vars::kFileConfs, CanJoinConfigurations,
    IDC_CONFS_OUTPUT, IDC_CONFS_ALL, IDC_CONFS_ACTIVE, IDC_CONFS_NAMED, IDC_CONFS_NAME, IDC_CONFS_ALLOW_OUTPUT,
    IDC_CONFS_FILES, IDC_CONFS_SEPARATE, IDC_CONFS_JOINED, IDC_CONFS_ALLOW_FILES};

constexpr OutputTabKind kSheets{
    IDD_SHEETS_TAB, L"SheetsTemplateDlg", vars::kOutputSheets, vars::kNamedSheet, vars::kFileSheets, CanJoinSheets,
    IDC_SHEETS_OUTPUT, IDC_SHEETS_ALL, IDC_SHEETS_ACTIVE, IDC_SHEETS_NAMED, IDC_SHEETS_NAME, IDC_SHEETS_ALLOW_OUTPUT,
    IDC_SHEETS_FILES, IDC_SHEETS_SEPARATE, IDC_SHEETS_JOINED, IDC_SHEETS_ALLOW_FILES, IDC_SHEETS_PAPER_SPACE};
// clang-format on

bool HasPaperSpace(const OutputTabKind& kind, ConvFormatId format) {
    // Without the control the answer is false for every format, as on the configurations tab.
    return kind.paper_space && (format == ConvFormatId::Dxf || format == ConvFormatId::Dwg);
}

}  // namespace

CConfsTemplateDlg::CConfsTemplateDlg(PageMode mode) : OutputTab(kConfigurations, mode) {}

CSheetsTemplateDlg::CSheetsTemplateDlg(PageMode mode) : OutputTab(kSheets, mode) {}

OutputTab::OutputTab(const OutputTabKind& kind, PageMode mode)
    : LocalizedDialog(kind.dialog, kind.section), kind_(kind), mode_(mode) {
    // Each radio button affects other controls: named enables the name field, and active disables
    // the files group.
    for (const int radio : {kind.all, kind.active, kind.named}) OnClick(radio, &OutputTab::UpdateControls);
}

void OutputTab::OnInitDialog() {
    UseTabBackground();
    AddControls(kOutputGroup, {kind_.output_box, kind_.all, kind_.active, kind_.named, kind_.name});
    AddControls(kFilesGroup, {kind_.files_box, kind_.separate, kind_.joined, kind_.allow_files, kind_.paper_space});
    std::vector<int> rows{kind_.separate, kind_.joined, kind_.allow_files};
    // The rows are listed from top to bottom, so paper space goes in just before the allow check.
    if (kind_.paper_space) rows.insert(rows.end() - 1, kind_.paper_space);
    const auto top = [this](int id) { return GetControlRect(id).top; };
    for (size_t row = 0; row < rows.size(); ++row) {
        // The spacing is measured here, before any row has been moved. Tops of 20, 34 and 50 give
        // pitches of 14, 16 and 0; the last row has none after it.
        file_rows_.push_back({rows[row], row + 1 < rows.size() ? top(rows[row + 1]) - top(rows[row]) : 0});
    }
    // Kept relative to the frame, because the whole group can move up at launch.
    file_rows_offset_ = top(kind_.separate) - top(kind_.files_box);
    // Load replaces this text only when named output is chosen and a name is stored.
    SetItemText(kind_.name, Translate(kDefaultName));
}

void OutputTab::SetFormat(ConvFormatId format) {
    format_ = format;
    UpdateControls();
}

void OutputTab::Load(IUnknown& task) {
    const long output = GetTaskIntOrDefault(&task, kind_.output_variable);
    // Named wins over active, and a value with neither flag means all, so exactly one radio button
    // ends up checked.
    const int chosen = output & kOutputNamed ? kind_.named : output & kOutputActive ? kind_.active : kind_.all;
    for (const int radio : {kind_.all, kind_.active, kind_.named}) SetChecked(radio, radio == chosen);
    SetChecked(kind_.allow_output, output & kUserMayChange);
    if (chosen == kind_.named) {
        if (const auto name = GetTaskText(&task, kind_.name_variable)) SetItemText(kind_.name, *name);
    }

    const long files = GetTaskIntOrDefault(&task, kind_.files_variable);
    SetChecked(kind_.joined, files & kOneFile);
    SetChecked(kind_.separate, !(files & kOneFile));
    SetChecked(kind_.allow_files, files & kUserMayChange);

    // This reads the allow checks, so they must be set by now. UpdateControls follows because it
    // places the file rows from the frame's new position.
    if (mode_ == PageMode::Launch) HideLockedSettings();
    UpdateControls();
}

void OutputTab::HideLockedSettings() {
    ShowControl(kind_.allow_output, false);
    // The output frame is refitted to end at the named row, now that the allow check below is
    // gone, and the files group follows by the negated result.
    MoveGroup(kFilesGroup, 0, -FitGroupFrame(*this, kind_.output_box, kind_.named));
    if (CanUserChangeOutput()) return;
    ShowGroup(kOutputGroup, false);
    // A locked output group gives its place to the files group. With frame tops of 10 and 90 the
    // shift is -80, which puts the files frame at 10.
    MoveGroup(kFilesGroup, 0, GetControlRect(kind_.output_box).top - GetControlRect(kind_.files_box).top);
}

void OutputTab::Save(IUnknown& task) const {
    const long output = IsChecked(kind_.named) ? kOutputNamed : IsChecked(kind_.all) ? kOutputAll : kOutputActive;
    SetTaskVar(&task, kind_.output_variable, output | (CanUserChangeOutput() ? kUserMayChange : 0));
    // For the other choices the name variable is not written.
    if (output == kOutputNamed) SetTaskVar(&task, kind_.name_variable, ItemText(kind_.name));

    // The check can still be set from an earlier format. If one file was checked for PDF sheets
    // and the format is now DXF, can_join is false and one file per sheet is stored. Active output
    // covers a single item, so it never counts as joined.
    const bool joined = output != kOutputActive && kind_.can_join(format_) && IsChecked(kind_.joined);
    SetTaskVar(&task, kind_.files_variable,
               (joined ? kOneFile : kFilePerItem) | (CanUserChangeFileMode() ? kUserMayChange : 0));
}

bool OutputTab::CanUserChangeOutput() const {
    return IsChecked(kind_.allow_output);
}

bool OutputTab::CanUserChangeFileMode() const {
    return IsChecked(kind_.allow_files);
}

void OutputTab::UpdateControls() {
    EnableControl(kind_.name, IsChecked(kind_.named));

    const bool is_launch = mode_ == PageMode::Launch;
    const bool joins = kind_.can_join(format_);
    const bool has_paper_space = HasPaperSpace(kind_, format_);
    // The group needs something to show, and at launch also the permission to change it.
    const bool shows_files = (joins || has_paper_space) && (!is_launch || CanUserChangeFileMode());
    // This acts on the whole group, so it must come before the lines below, which hide single rows
    // again.
    ShowGroup(kFilesGroup, shows_files);
    EnableGroup(kFilesGroup, !IsChecked(kind_.active));
    // DXF and DWG always make one file per sheet, so there is nothing to choose.
    ShowControls({kind_.separate, kind_.joined}, shows_files && joins);
    // For DXF sheets at set-up, joins is false and has_paper_space is true, so this is the only
    // row in the frame.
    if (kind_.paper_space) ShowControl(kind_.paper_space, shows_files && has_paper_space);
    // Nor is there anything to allow: the paper space choice stores nothing.
    ShowControl(kind_.allow_files, shows_files && joins && !is_launch);
    // The layout depends on which rows are shown, so it comes after all the changes above.
    CloseUpFileRows();
    Invalidate();
}

// The rows of the files group that are shown follow one another as the template spaces them.
void OutputTab::CloseUpFileRows() const {
    int top = GetControlRect(kind_.files_box).top + file_rows_offset_;
    int last_shown = 0;
    for (const auto& [id, pitch] : file_rows_) {
        // A hidden row adds no pitch, so the next shown row takes its place.
        if (!Item(id).IsShown()) continue;
        Item(id).MoveTo(GetControlRect(id).left, top);
        top += pitch;
        last_shown = id;
    }
    // With no row shown the frame is hidden as well and keeps its size.
    if (last_shown) FitGroupFrame(*this, kind_.files_box, last_shown);
}
