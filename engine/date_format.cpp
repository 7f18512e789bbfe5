/*
 * Turns a date into text in two steps: a style number and a mode select a shape, which is a string
 * of field letters, and each letter is then replaced by its part of the date. FormatDate joins the
 * two, taking the date apart once and appending the text letter by letter. TodayText runs the
 * current local time through it in the user's style for a vault. The tables are constant, so calls
 * share no state.
 */
#include "engine/date_format.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/settings_light.h"

namespace {

// In a shape: y and Y the year with two and four digits, m and d month and day, b and B the month's short and long
// name, H and I the hour of 24 and of 12, M and S minute and second, p "AM" or "PM".
struct Style {
    unsigned number;
    std::wstring_view date;
    // Starts with its own blank, since Shape appends it straight to the date. Empty means that the
    // style has no time of its own.
    std::wstring_view time = {};
};

// The zeros are copied as they stand, because Fields holds nothing finer than a second.
constexpr Style kStyles[] = {
    {0, L"b d Y", L" I:M p"},
    {1, L"m/d/y"},
    {2, L"y.m.d"},
    {3, L"d/m/y"},
    {4, L"d.m.y"},
    {5, L"d-m-y"},
    {6, L"d b y"},
    {7, L"b d, y"},
    {10, L"m-d-y"},
    {11, L"y/m/d"},
    {12, L"ymd"},
    {100, L"b d Y", L" I:M p"},
    {101, L"m/d/Y"},
    {102, L"Y.m.d"},
    {103, L"d/m/Y"},
    {104, L"d.m.Y"},
    {105, L"d-m-Y"},
    {106, L"d b Y"},
    {107, L"b d, Y"},
    {109, L"b d Y", L" I:M:S:000 p"},
    {110, L"m-d-Y"},
    {111, L"Y/m/d"},
    {112, L"Ymd"},
    {113, L"d B Y", L" H:M:S:000"},
    {120, L"Y-m-d"},
    {121, L"Y-m-d", L" H:M:S.000"},
};

constexpr std::wstring_view kUnlistedStyle = L"d B Y H:M:S:000";

constexpr std::array<std::wstring_view, 12> kMonths = {L"January",   L"February", L"March",    L"April",
                                                       L"May",       L"June",     L"July",     L"August",
                                                       L"September", L"October",  L"November", L"December"};

// -1 throughout for a date that the system cannot take apart.
struct Fields {
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
};

Fields TakeApart(DATE date) {
    SYSTEMTIME time;
    if (!VariantTimeToSystemTime(date, &time)) return {};
    return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

std::wstring Shape(unsigned number, DateMode mode) {
    const auto style = std::ranges::find(kStyles, number, &Style::number);
    if (style == std::end(kStyles)) return std::wstring(kUnlistedStyle);

    std::wstring shape(style->date);
    if (mode == DateMode::DateOnly) return shape;
    // A style's own time wins over an added one: 121 with AddMinutes keeps H:M:S.000, while 120
    // becomes Y-m-d H:M.
    if (!style->time.empty() || mode == DateMode::AsStyled) return shape.append(style->time);
    return shape.append(mode == DateMode::AddSeconds ? L" H:M:S" : L" H:M");
}

std::wstring FieldText(wchar_t letter, const Fields& fields) {
    const auto two_digits = [](int number) { return base::Format(L"%02d", number); };
    // January is month 1 but index 0. The test keeps the -1 of a failed date away from at(), which
    // would throw.
    std::wstring month_name(fields.month >= 1 ? kMonths.at(fields.month - 1) : L"");
    // clang-format off
    switch (letter) {
        case L'y': return two_digits(fields.year % 100);
        case L'Y': return base::Format(L"%04d", fields.year);
        case L'm': return two_digits(fields.month);
        case L'b': return month_name.substr(0, 3);
        case L'B': return month_name;
        case L'd': return two_digits(fields.day);
        case L'H': return two_digits(fields.hour);
        case L'I': return two_digits(fields.hour > 12 ? fields.hour - 12 : fields.hour);
        case L'M': return two_digits(fields.minute);
        case L'S': return two_digits(fields.second);
        case L'p': return fields.hour >= 12 ? L"PM" : L"AM";
        // Separators and digits land here. A new literal must not be one of the letters above, or
        // it would be read as a field.
        default: return std::wstring(1, letter);
    }
    // clang-format on
}

}  // namespace

bool FormatDate(Str& text, DATE date, unsigned style, DateMode mode) {
    if (date == 0.0) return false;
    const Fields fields = TakeApart(date);
    // Cleared first because the loop only appends. Style 101 turns 5 March 2024 into 03/05/2024.
    text = Str();
    for (const wchar_t letter : Shape(style, mode)) text += FieldText(letter, fields);
    return true;
}

DATE LocalNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    DATE date = 0.0;
    SystemTimeToVariantTime(&now, &date);
    return date;
}

std::wstring TodayText(const std::wstring& vault_name) {
    Str text;
    FormatDate(text, LocalNow(), SettingsLight().GetDateStyle(vault_name), DateMode::DateOnly);
    // A slash would split a file name into folders: 03/05/2024 becomes 03_05_2024.
    text.Replace(L"/", L"_");
    return text.Text();
}
