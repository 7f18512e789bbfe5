// Opening and closing a dialog, however often, leaves nothing behind.
#include "resources/convert_ids.h"
#include "resources/print_ids.h"
#include "tests/support/host_fixture.h"

namespace {

constexpr int kRounds = 10;

// Top-level windows of the calling thread and all their descendants, added up through the one int
// whose address travels as the LPARAM: a dialog with three controls adds four.
int WindowCount() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND top, LPARAM total) {
            ++*reinterpret_cast<int*>(total);
            // EnumChildWindows descends into grandchildren by itself. The incremented sum doubles
            // as the callback's result: it is never zero here, so the enumeration goes on.
            EnumChildWindows(
                top, [](HWND, LPARAM sum) -> BOOL { return ++*reinterpret_cast<int*>(sum); }, total);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

class DialogLeaks : public HostFixture {
protected:
    DialogLeaks() { vault.Put({.path = L"a.kvpprt", .card = {{L"@", {{L"Project", L"P-17"}}}}}); }

    // The first round may leave what the system makes once for a thread. A set-up command frees the earlier pages.
    void ExpectNothingLeftBy(const driver::Action& round) {
        // Both counts are taken only after a plain set-up has been opened and closed and the
        // messages pumped, so every round is measured from the same state.
        const auto counts_after_round = [&] {
            round();
            sandbox::TaskSetup plain(vault);
            host.OpenSetup(plain);
            host.Close();
            driver::Pump();
            return std::pair(WindowCount(), vault.LiveObjects());
        };
        const auto first = counts_after_round();
        // The first round is the baseline and the other nine must match it exactly, so even one
        // window kept per round fails at round 1.
        for (int i = 1; i < kRounds; ++i) EXPECT_EQ(counts_after_round(), first) << "round " << i;
        // Windows need only stay level, but vault objects must come down to zero. Checking the
        // first round is enough, as the others are compared with it.
        EXPECT_EQ(first.second, 0);
    }

    static void OpenAndCancel(const driver::Action& open) {
        driver::WithDialog(open, [](HWND dialog) { driver::Click(dialog, IDCANCEL); });
    }

    // One set-up stays open for the whole list, so a round opens and cancels the options once for
    // each format.
    void OpenOptions(std::initializer_list<const wchar_t*> formats) {
        setup.variables = {{L"__type", 1}};
        ExpectNothingLeftBy([&] {
            host.OpenSetup(setup);
            const HWND page = Page(L"Conversion Settings");
            for (const wchar_t* format : formats) {
                driver::Choose(page, IDC_CONVERSION_FORMAT, format);
                OpenAndCancel([&] { driver::Click(page, IDC_CONVERSION_OPTIONS); });
            }
        });
    }
};

TEST_F(DialogLeaks, ModelFormatOptions) {
    OpenOptions({L"ACIS (*.sat)", L"IGES (*.igs)", L"Parasolid (*.x_t)", L"STEP (*.step)", L"STL (*.stl)"});
}

TEST_F(DialogLeaks, OtherFormatOptions) {
    OpenOptions({L"Adobe PDF (*.pdf)", L"DWG Format (*.dwg)", L"Lumeview (*.mprt; *.masm; *.mdrw)", L"TIF (*.tif)",
                 L"VRML (*.wrl)"});
}

TEST_F(DialogLeaks, PrintPagesAndScriptingForm) {
    setup.variables = {{L"__type", 2}};
    ExpectNothingLeftBy([&] {
        host.OpenSetup(setup);
        OpenAndCancel([&] { driver::Click(Page(L"Files"), IDC_FILES_SCRIPTING); });
    });
}

TEST_F(DialogLeaks, LaunchesAndDetails) {
    ExpectNothingLeftBy([&] {
        // The arrays belong to the round and are released when it returns, before the vault's live
        // objects are counted.
        sandbox::CommandItemArray none, items = Select({{L"a.kvpprt"}});
        // The variables outlive the round, which ends with type 1, so each round has to set type 2
        // again.
        instance.variables = {{L"__type", 2}};
        OpenAndCancel([&] { host.OpenLaunch(instance, none); });
        OpenAndCancel([&] { host.OpenLaunch(instance, items); });
        instance.variables = {{L"__type", 1}};
        host.OpenLaunch(instance, items);
        host.OpenDetails(instance);
    });
}

}  // namespace
