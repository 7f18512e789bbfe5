// The Configurations and Sheets tabs: which of them are output, and whether into one file or several.
#pragma once

#include <vector>

#include "common/api/arx.h"
#include "convert/page_contents.h"
#include "pages/localized_dialog.h"

struct OutputTabKind;

// Failures are thrown.
class OutputTab : public LocalizedDialog {
public:
    void SetFormat(ConvFormatId format);
    void Load(IUnknown& task);
    void Save(IUnknown& task) const;

    // The allow checks keep their loaded state at launch, where they are hidden.
    bool CanUserChangeOutput() const;
    bool CanUserChangeFileMode() const;

protected:
    OutputTab(const OutputTabKind& kind, PageMode mode);

private:
    void OnInitDialog() override;
    void HideLockedSettings();
    void UpdateControls();
    void CloseUpFileRows() const;

    const OutputTabKind& kind_;
    PageMode mode_;
    ConvFormatId format_ = ConvFormatId::Prompt;
    struct FileRow {
        int id;
        int pitch;  // From its top to that of the next row in the template.
    };
    std::vector<FileRow> file_rows_;
    int file_rows_offset_ = 0;  // From the top of the files group's frame.
};

class CConfsTemplateDlg : public OutputTab {
public:
    explicit CConfsTemplateDlg(PageMode mode);
};

class CSheetsTemplateDlg : public OutputTab {
public:
    explicit CSheetsTemplateDlg(PageMode mode);
};
