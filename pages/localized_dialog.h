#pragma once

#include <windows.h>

#include <initializer_list>

#include "common/api/lingrel.h"
#include "platform/ui/dialog.h"

// The base of all the add-in's dialogs. It is localised before its data exchange and OnInitDialog run, and its anchored
// controls follow its size.
class LocalizedDialog : public ui::Dialog, public LocaleWnd {
public:
    // Shows the error's text in a message box, as happens to whatever a handler throws.
    void ShowError(HRESULT error) override;

protected:
    // `section` is the dialog's in the string file, or null for none. `is_set_up_dialog` is LocaleWnd::Init's.
    LocalizedDialog(int template_id, const wchar_t* section, HWND parent = nullptr, bool is_set_up_dialog = true);

    // LocaleWnd's operations, for several controls at a time.
    void AnchorControls(std::initializer_list<int> ids, unsigned bits);
    void AddControls(int group, std::initializer_list<int> ids);
    void EnableControls(std::initializer_list<int> ids, bool enable);
    void ShowControls(std::initializer_list<int> ids, bool show);

    // For a save that reads the controls: once the host has destroyed them, it would store nothing but blanks.
    void RequireWindow() const;

    // How small the user may drag the window, in pixels.
    void SetMinimumSize(int width, int height);

private:
    void OnCreated() final;

    const wchar_t* section_;
    bool is_set_up_dialog_;
};
