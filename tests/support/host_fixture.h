// The built DLL in the host's real windows, worked by the test.
#pragma once

#include <string>

#include "sandbox/host/host.h"
#include "tests/support/ui_driver.h"
#include "tests/support/vault_fixture.h"

class HostFixture : public VaultFixture {
protected:
    using Texts = driver::Texts;

    HostFixture() { host.attended = true; }

    // The open dialog's page of that title, brought to the front as a user would.
    HWND Page(const std::wstring& title);
    Texts PageTitles() const;

    // The open dialog itself.
    HWND Frame() const { return GetParent(host.Pages().at(0).window); }

    // Checks the open dialog's layout and photographs it.
    void Inspect(const std::string& name) const;

    sandbox::Host host{vault};
};
