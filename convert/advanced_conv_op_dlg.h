#pragma once

#include <memory>
#include <string>
#include <vector>

#include "convert/conv_format.h"
#include "convert/conv_op_dlg.h"

bool HasOptions(ConvFormatId format);
// Whether the two formats are set in the same option dialog.
bool ShareOptions(ConvFormatId format, ConvFormatId other);

// One format for each option dialog: some formats share theirs.
std::vector<ConvFormatId> FormatsWithOwnOptions();

// The modal frame around the option dialog of a format that has one.
class CAdvancedConvOpDlg : public LocalizedDialog {
public:
    CAdvancedConvOpDlg(IArxTask& task, ConvFormatId format, std::wstring label, IArxVault& vault, HWND parent);

    // In place of DoModal: writes every option, with its stored value or else its initial one. A failure is thrown.
    // `report` says who names the options that could not be loaded.
    void SaveOptionsSilently(OptionReport report);
    // Only reads them, and leaves their naming to whoever collects stored settings that cannot be taken.
    void NoteUnusableOptions();

private:
    void OnInitDialog() override;
    void OnOK() override;

    void CreateOptionsChild(HWND parent);
    void FitAroundChild() const;

    com::Ptr<IArxTask> task_;
    com::Ptr<IArxVault> vault_;
    ConvFormatId format_;
    std::wstring label_;
    HWND parent_;
    std::unique_ptr<CConvOpDlg> child_;
};
