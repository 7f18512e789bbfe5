#include "tests/support/host_fixture.h"

#include <algorithm>

#include "sandbox/host/host_ids.h"

HWND HostFixture::Page(const std::wstring& title) {
    const Texts titles = PageTitles();
    const size_t index = std::ranges::find(titles, title) - titles.begin();
    const HWND page = host.Pages().at(index).window;
    const ui::Window frame(Frame()), list = frame.Item(IDC_HOST_PAGES);
    list.Send(LB_SETCURSEL, index);
    frame.Send(WM_COMMAND, MAKEWPARAM(IDC_HOST_PAGES, LBN_SELCHANGE), list.Handle());
    driver::Pump();
    return page;
}

HostFixture::Texts HostFixture::PageTitles() const {
    Texts titles;
    for (const sandbox::Page& page : host.Pages()) titles.push_back(page.title);
    return titles;
}

void HostFixture::Inspect(const std::string& name) const {
    driver::ExpectSoundLayout(Frame());
    driver::Screenshot(Frame(), name);
}
