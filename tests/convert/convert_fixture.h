/*
 * Shared ground for the tests of the conversion pages: format labels to choose by, a layout check
 * that also takes a screenshot, and a fixture that hosts a settings page in a frame. A test calls
 * OpenSettings before ChooseFormat, because the page sits in an optional that is empty until then.
 */
#pragma once

#include <optional>

#include "convert/conversion_settings_page_dlg.h"
#include "resources/convert_ids.h"
#include "tests/support/stored_values.h"
#include "tests/support/ui_driver.h"
#include "tests/support/vault_fixture.h"

inline constexpr wchar_t k3dPdf[] = L"3D PDF - MBD (*.pdf)";
inline constexpr wchar_t kPdf[] = L"Adobe PDF (*.pdf)";
inline constexpr wchar_t kDxf[] = L"DXF Format (*.dxf)";
inline constexpr wchar_t kLumeview[] = L"Lumeview (*.mprt; *.masm; *.mdrw)";
inline constexpr wchar_t kStep[] = L"STEP (*.step)";

inline void Inspect(driver::Target window, const std::string& name) {
    SCOPED_TRACE(name);
    driver::ExpectSoundLayout(window);
    driver::Screenshot(window, "convert-" + name);
}

// Where the Sheets tab shows no multi-sheet radios, the rows below them move up.
inline void ExpectInPlaceOfTheRadios(driver::Target page, int id) {
    const auto top = [page](int each) { return ui::Window(driver::Find(page, each)).Rect().top; };
    EXPECT_FALSE(driver::IsVisible(page, IDC_SHEETS_SEPARATE));
    EXPECT_EQ(top(id), top(IDC_SHEETS_SEPARATE));
}

// A frame that shows a Conversion Settings page.
class ConvertFixture : public VaultFixture {
protected:
    void OpenSettings(IArxTask& task, PageMode mode, unsigned kinds = 0) {
        // Opening again replaces the earlier page, which emplace destroys first. The new one has
        // to be created before Load can fill its controls.
        settings.emplace(vault, task, mode, frame.Handle());
        settings->Create();
        settings->Load(task, kinds);
        frame.ShowPage(*settings);
    }

    void ChooseFormat(const std::wstring& label) {
        driver::Choose(*settings, IDC_CONVERSION_FORMAT, label);
        frame.ShowPage(*settings);
    }

    // Declared before the page, so that the page is destroyed first and its parent window outlives
    // it.
    driver::HostFrame frame;
    std::optional<CConversionSettingsPageDlg> settings;
};
