#include "pages/installed_versions.h"

#include <windows.h>

#include <msi.h>

#include <algorithm>
#include <iterator>

#include "platform/base/text.h"

namespace {

constexpr int kFirstSupportedYear = 2008;
constexpr const wchar_t* kReleaseMarks[] = {L"SP", L"Alpha", L"Beta", L"Pre"};

}  // namespace

std::optional<int> KorvaneProductYear(std::wstring_view product_name) {
    const auto words = base::Split(product_name, L" ");
    if (words.size() < 3 || !base::EqualsNoCase(words[0], L"KORVANE")) return std::nullopt;

    // "x64" and the word after it may stand between the year and the release.
    const size_t release = base::StartsWithNoCase(words[2], L"x64") ? 4 : 2;
    const auto begins_release = [&](const wchar_t* mark) { return words[release].starts_with(mark); };
    if (release >= words.size() || std::ranges::none_of(kReleaseMarks, begins_release)) return std::nullopt;

    const int year = base::LeadingInt(words[1]);
    return year >= kFirstSupportedYear ? std::optional(year) : std::nullopt;
}

std::set<int> InstalledKorvaneYears() {
    std::set<int> years;
    wchar_t product[MAX_GUID_CHARS + 1];
    for (DWORD index = 0; MsiEnumProductsW(index, product) == ERROR_SUCCESS; ++index) {
        wchar_t name[MAX_PATH];
        DWORD length = std::size(name);
        if (MsiGetProductInfoW(product, L"ProductName", name, &length) != ERROR_SUCCESS) continue;
        if (const auto year = KorvaneProductYear(name)) years.insert(*year);
    }
    return years;
}
