#include "pages/localized_dialog.h"

#include <gtest/gtest.h>

#include "common/error_text.h"
#include "platform/com/error.h"
#include "tests/platform/test_dialog_ids.h"
#include "tests/support/ui_driver.h"

namespace {

class FailingPage : public LocalizedDialog {
public:
    FailingPage() : LocalizedDialog(IDD_TEST_PAGE, L"FailingPage") {
        OnClick(IDC_MORE, [] { com::Throw(E_ACCESSDENIED); });
    }

private:
    void OnInitDialog() override { AnchorControl(IDC_MORE, kAnchorRight | kAnchorBottom); }
};

TEST(LocalizedDialog, FollowsItsSizeShowsErrorsAndLetsGoOfADestroyedWindow) {
    driver::HostFrame host;
    FailingPage page;
    page.Create(host.Handle());
    host.ShowPage(page);

    const LONG left = page.Item(IDC_MORE).Rect().left;
    page.Resize(ui::Width(page.Rect()) + 30, ui::Height(page.Rect()));
    EXPECT_EQ(page.Item(IDC_MORE).Rect().left, left + 30);

    EXPECT_EQ(driver::Answer(IDOK, [&] { driver::Click(page, IDC_MORE); }).text, ErrorText(E_ACCESSDENIED));

    DestroyWindow(host.Handle());
    EXPECT_FALSE(page.IsInitialized());
}

}  // namespace
