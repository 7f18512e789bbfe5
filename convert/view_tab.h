// The Assembly and Part tabs: the theme of a 3D PDF and the views that it holds.
#pragma once

#include <array>

#include "common/api/arx.h"
#include "common/api/tessel.h"
#include "convert/page_contents.h"
#include "pages/localized_dialog.h"
#include "platform/ui/gdi.h"

struct ViewTabKind;

// Failures are thrown.
class ViewTab : public LocalizedDialog, private TokenEditCallback {
public:
    void Load(IUnknown& task);
    void Save(IUnknown& task) const;

    // Whether the stored set-up leaves the theme or the views to the user.
    bool CanUserChange() const { return user_may_change_; }
    bool ViewsMissing() const;

protected:
    ViewTab(const ViewTabKind& kind, IArxVault& vault, PageMode mode);

private:
    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnInitDialog() override;
    void OnTokenEditChanged(TokenEdit& editor) override;

    void HideLockedSettings();
    void OnThemePathMenu() const;
    void OnPrimaryViews();
    void OnViewButton(int id);
    void ShowViewImages();

    const ViewTabKind& kind_;
    IArxVault& vault_;
    PageMode mode_;
    bool user_may_change_ = false;
    long primary_views_ = 0;
    TokenEdit theme_path_;
    std::array<ui::Bitmap, 9> images_;
};

class CAsmTemplateDlg : public ViewTab {
public:
    CAsmTemplateDlg(IArxVault& vault, PageMode mode);
};

class CPartTemplateDlg : public ViewTab {
public:
    CPartTemplateDlg(IArxVault& vault, PageMode mode);
};
