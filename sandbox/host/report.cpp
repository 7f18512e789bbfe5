/*
 * Turns a performed play into JSON for a program and into a few lines for a person. Report and
 * Summary both only read the play: its outcome, the task instance, the vault's files, and the
 * journal of the application, which each fetches once and uses throughout. Paths in prints and
 * notices are made relative to the vault, so that they do not depend on where its root was. The
 * small functions above them turn one kind of value each and share no state.
 */
#include "sandbox/host/report.h"

#include <cmath>
#include <vector>

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace sandbox {
namespace {

using nlohmann::json;

constexpr size_t kFilesInSummary = 40;

std::wstring CodeText(HRESULT code) {
    // Eight digits, so that S_OK reads 0x00000000 and E_FAIL 0x80004005.
    return base::Format(L"0x%08X", code);
}

std::wstring DateText(DATE date) {
    // A DATE counts days from 30 December 1899 with the time as the fraction: 1.5 gives
    // 1899-12-31T12:00:00.
    SYSTEMTIME time{};
    VariantTimeToSystemTime(date, &time);
    return base::Format(L"%04d-%02d-%02dT%02d:%02d:%02d", time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
                        time.wSecond);
}

json ValueJson(const VARIANT& value) {
    switch (value.vt) {
        // Both become null, which a reader can tell from an empty text.
        case VT_EMPTY:
        case VT_NULL:
            return nullptr;
        case VT_BOOL:
            return com::ToBool(value);
        case VT_I2:
        case VT_I4:
            return com::ToInt(value);
        case VT_R4:
            // Only as many digits as the type has, so that 0.1 comes back as 0.1.
            return std::stod(base::Format(L"%.7g", value.fltVal));
        case VT_R8:
            return value.dblVal;
        case VT_DATE:
            return DateText(value.date);
        default:
            return com::ToText(value);
    }
}

json ValuesJson(const Values& values) {
    json result = json::object();
    for (const auto& [name, value] : values) result[base::Narrow(name, CP_UTF8)] = ValueJson(value);
    return result;
}

json FilesJson(const Vault& vault) {
    json files = json::array();
    // In the order of the file ids, since the vault keeps them in a map by id.
    for (const auto& [id, file] : vault.Files()) {
        json card = json::object();
        // A card has one set of values for each configuration, hence the objects within the
        // object.
        for (const auto& [name, values] : file.card) card[base::Narrow(name, CP_UTF8)] = ValuesJson(values);
        json references = json::array();
        for (const Reference& reference : file.references) references.push_back(reference.path);
        files.push_back({{"path", file.path},
                         {"version", file.version},
                         {"checkedOut", file.checked_out},
                         {"card", std::move(card)},
                         {"references", std::move(references)}});
    }
    return files;
}

// Left, centre and right, or null when the print had none of its own.
json TextsJson(const std::vector<std::wstring>& texts) {
    if (texts.empty()) return nullptr;
    // A print that has texts must have all three; at() throws if one is missing.
    return {{"left", texts.at(0)}, {"center", texts.at(1)}, {"right", texts.at(2)}};
}

json PrintsJson(const Vault& vault, const ApplicationJournal& journal) {
    json prints = json::array();
    for (const PrintEntry& print : journal.prints) {
        json margins = nullptr;  // The printer's own.
        // Stored as top, bottom, left, right; the keys keep the report free of that order.
        if (!print.margins.empty()) {
            margins = {{"top", print.margins.at(0)},
                       {"bottom", print.margins.at(1)},
                       {"left", print.margins.at(2)},
                       {"right", print.margins.at(3)}};
        }
        prints.push_back({{"path", vault.RelativePath(print.path)},
                          {"printer", print.printer},
                          {"copies", print.copies},
                          {"paper", print.paper},
                          {"orientation", print.orientation},
                          {"label", print.label},
                          {"sheets", print.sheets},
                          {"fit", print.fit_to_paper},
                          {"scale", print.percent},
                          {"margins", std::move(margins)},
                          {"header", TextsJson(print.header)},
                          {"footer", TextsJson(print.footer)}});
    }
    return prints;
}

std::wstring LogText(const Play& play) {
    const std::optional<std::wstring> folder = play.instance.Text(L"ErrorLogPath");
    // No log path in the task gives an empty text, as does a log that was never written.
    if (!folder) return {};
    // Windows makes each folder without the points and blanks that end its name.
    std::vector<std::wstring> steps = base::Split(*folder, L"\\/");
    for (std::wstring& step : steps) step = base::TrimRight(step, L". ");
    // A path of `Logs./Old ` thus leads to `Logs\Old`, where the file is named by the instance's
    // id.
    const std::wstring path = base::JoinPath(base::Join(steps, L"\\"), play.instance.id + L".log");
    return base::Widen(base::ReadBytes(play.vault.LocalPath(path)).value_or(""), CP_ACP);
}

std::wstring StatusText(const TaskInstance& instance) {
    // Only the last status counts, and one without text reads like none at all.
    return instance.statuses.empty() ? L"" : instance.statuses.back().text.value_or(L"");
}

double Rounded(double seconds) {
    // To the millisecond: 1.23456 becomes 1.235.
    return std::round(seconds * 1000) / 1000;
}

const wchar_t* StateName(ArxTaskState state) {
    // Whatever is not one of the three ends, such as a task still running or suspended, is
    // unfinished.
    return state == TaskDone        ? L"Done"
           : state == TaskFailed    ? L"Failed"
           : state == TaskCancelled ? L"Cancelled"
                                    : L"Unfinished";
}

// The newest files are the telling ones.
void AppendFileLines(const Vault& vault, std::vector<std::wstring>& lines) {
    const std::map<long, File>& files = vault.Files();
    // With 45 files 5 are left out. Taking the smaller of the two numbers keeps the unsigned
    // subtraction from going below 0 when there are fewer than 40.
    const size_t left_out = files.size() - std::min(files.size(), kFilesInSummary);
    lines.push_back(L"Vault:");
    if (left_out) lines.push_back(base::Format(L"  (%d earlier files)", static_cast<int>(left_out)));
    // The map runs by rising id, so skipping the first ones leaves those with the highest ids.
    for (auto each = std::next(files.begin(), left_out); each != files.end(); ++each) {
        const File& file = each->second;
        lines.push_back(
            base::Format(L"  %s, version %d%s", file.path, file.version, file.checked_out ? L", checked out" : L""));
    }
}

json NoticesJson(const Play& play) {
    json notices = json::array();
    for (const Notice& notice : play.notices.Notices()) {
        notices.push_back({{"kind", notice.kind}, {"path", play.vault.RelativePath(notice.path)}});
    }
    return notices;
}

}  // namespace

json Report(const Play& play) {
    const Outcome& outcome = play.outcome;
    const ApplicationJournal journal = play.application.Journal();
    json report{
        {"result", CodeText(outcome.result)},
        {"status", static_cast<int>(play.instance.state)},
        {"text", StatusText(play.instance)},
        {"log", LogText(play)},
        {"stopped", outcome.stopped},
        {"detailsResult", CodeText(outcome.details_result)},
        {"variables", ValuesJson(play.instance.variables)},
        {"files", FilesJson(play.vault)},
        {"prints", PrintsJson(play.vault, journal)},
        {"messages", outcome.messages},
        {"notices", NoticesJson(play)},
        {"application",
         {{"starts", journal.starts.size()}, {"macros", journal.macros.size()}, {"running", outcome.running}}},
        {"vaultCalls", outcome.vault_calls},
        {"leakedObjects", outcome.leaked_objects},
        {"seconds",
         {{"launch", Rounded(outcome.launch_seconds)},
          {"run", Rounded(outcome.run_seconds)},
          {"details", Rounded(outcome.details_seconds)}}},
    };
    // The key is there only when a host of its own took the first run, so its absence tells that
    // the task had no such run.
    if (const auto& first = outcome.first) {
        report["first"] = {{"status", static_cast<int>(first->state)},
                           {"text", first->text.value_or(L"")},
                           {"endedHost", first->ended_host}};
    }
    return report;
}

std::wstring Summary(const Play& play) {
    std::vector<std::wstring> lines;
    const ApplicationJournal journal = play.application.Journal();
    AppendFileLines(play.vault, lines);
    for (const PrintEntry& print : journal.prints) {
        lines.push_back(base::Format(L"Printed: %s, %d on \"%s\"", play.vault.RelativePath(print.path), print.copies,
                                     print.printer));
    }
    for (const MacroEndEntry& end : journal.macro_ends) {
        // A macro that ended well has no failure and gets no line.
        if (!end.failure.empty()) lines.push_back(L"Macro: " + end.failure);
    }
    for (const std::wstring& message : play.outcome.messages) lines.push_back(L"Message: " + message);
    for (const std::wstring& line : base::Split(LogText(play), L"\r\n")) lines.push_back(L"Log: " + line);

    // One tells why the play stopped before the run, the other what the run last said.
    const std::wstring reason = play.outcome.stopped + StatusText(play.instance);
    // With neither, the format would end in a blank after the point, which the trim takes away.
    lines.push_back(base::TrimRight(base::Format(L"%s (status %d, result %s). %s", StateName(play.instance.state),
                                                 play.instance.state, CodeText(play.outcome.result), reason)));
    return base::Join(lines, L"\n");
}

}  // namespace sandbox
