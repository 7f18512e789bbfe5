/*
 * Plays a task from a JSON scenario without the set-up, launch and details windows, and checks
 * what its macros left in the log. RunTask builds the scenario and plays it; LogLines and
 * ExpectLog read the report of that run, so they have to come after it.
 */
#include "tests/e2e/template_test.h"

#include "addin/add_in.h"

TemplateTest::TemplateTest() {
    options.with_setup = options.with_launch = options.with_details = false;
    // The control is made anew right before a run, with the behaviour as it is then, so a test has
    // to change the behaviour before it calls RunTask.
    options.before_run = [this](sandbox::Play&) { control_.emplace(*temp / L"journal", behaviour); };
    options.create_add_in = [] { return com::Make<CKVTaskAddIn>(DriverTicks{.start = 250}); };
}

void TemplateTest::RunTask(const char* type, std::string_view files, const nlohmann::json& variables,
                           std::string_view more) {
    nlohmann::json scenario;
    scenario["vault"]["files"] = nlohmann::json::parse(files);
    for (const nlohmann::json& file : scenario["vault"]["files"]) scenario["selection"].push_back(file["path"]);
    scenario["task"] = {{"type", type}, {"variables", {{"ErrorLogPath", "\\Logs"}}}};
    // The caller's variables are merged last and may therefore replace the default ErrorLogPath.
    scenario["task"]["variables"].update(variables);
    Play(scenario.dump(), more);

    for (const sandbox::MacroEndEntry& end : Journal().macro_ends) EXPECT_THAT(end.open_documents, testing::IsEmpty());
}

Texts TemplateTest::LogLines() const {
    std::wstring log = report.at("log");
    base::ReplaceAll(log, (*temp / L"vault") + L"\\", L"");
    Texts lines;
    for (const std::wstring& line : base::Split(log, L"\r\n")) lines.push_back(Utf8(line));
    return lines;
}

void TemplateTest::ExpectLog(const Texts& lines) const {
    for (const sandbox::MacroEndEntry& end : Journal().macro_ends) EXPECT_EQ(end.failure, L"");
    EXPECT_THAT(LogLines(), testing::ElementsAreArray(lines));
    // An empty log goes with status 7, and one with lines with status 9.
    EXPECT_EQ(report.at("status"), lines.empty() ? 7 : 9) << report.at("text");
}

Texts WithNotSaved(Texts lines, const Texts& paths) {
    for (const std::string& path : paths) {
        lines.insert(lines.end(), {"An error occured: The output file '" + path + "' was not saved.", "\t0x80070002",
                                   "\tAn unknown error occurred."});
    }
    return lines;
}
