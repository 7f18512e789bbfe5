#include "tests/engine/task_file_list_fixture.h"

namespace {

class StoredLists : public TaskFileListFixture {
protected:
    // The white space between elements is the XML library's own affair.
    std::wstring Xml(const wchar_t* variable) const {
        return base::Join(base::Split(instance.Text(variable).value_or(L""), L"\r\n\t"), L"");
    }

    std::wstring Head() const {
        return base::Format(L"<sel><doc_id>%d</doc_id><proj_id>%d</proj_id><path>%s</path><ver>-1</ver>", part.id,
                            part.folder_id, Local(L"R&amp;D \u0416.kvpprt"));
    }

    const sandbox::File& part = vault.Put({.path = L"R&D \u0416.kvpprt"});
    std::vector<TaskFileRecord> read;
};

// Each file of a Print run says whether it was printed, and on which printers, each named once.
TEST_F(StoredLists, TheSelectionOfAPrintRunTellsWhereEachFileWasPrinted) {
    instance.variables[vars::kPrinterName] = L"Fixed";
    Begin({{part.path, L"", -1}, {part.path, L"<Long>", -1}, {part.path, L"Short", -1}}, TaskType::Print);
    for (const wchar_t* printer : {L"A4 & co", L"A1", L"a4 & CO"}) list.AddRelatedEntry(Local(part.path), L"", printer);
    list.SetCurrentSource(sources[2]);
    list.AddRelatedEntry(Local(part.path), L"Short", L"");
    const auto expect = [&](TaskType mode, const std::vector<std::wstring>& tails) {
        EXPECT_EQ(list.WriteListVariable(instance, mode, &sources), S_OK);
        EXPECT_EQ(Xml(vars::kSelectionList), L"<sels>" + Head() + tails[0] + L"</sel>" + Head() +
                                                 L"<conf>&lt;Long&gt;</conf>" + tails[1] + L"</sel>" + Head() +
                                                 L"<conf>Short</conf>" + tails[2] + L"</sel></sels>");
    };
    expect(TaskType::Unknown, {L"", L"", L""});
    // Prints without a label are none that went out again.
    expect(TaskType::Print,
           {L"<extra>A4 &amp; co, A1</extra><printed>1</printed><prints/>", L"<extra/><printed>0</printed><prints/>",
            L"<extra/><printed>1</printed><prints>Short</prints>"});

    EXPECT_EQ(TaskFileList::ReadListVariable(instance, read, true), S_OK);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].extra, L"A4 & co, A1");
    EXPECT_EQ(read[1].configuration, L"<Long>");
    EXPECT_EQ(read[1].printed, false);
    EXPECT_EQ(read[2].printed, true);
    EXPECT_EQ(read[2].prints, L"Short");

    // Written before the lists said whether a file was printed.
    instance.variables[vars::kSelectionList] = L"<sels>" + Head() + L"<extra>Plotter</extra></sel></sels>";
    read.clear();
    EXPECT_EQ(TaskFileList::ReadListVariable(instance, read, true), S_OK);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].extra, L"Plotter");
    EXPECT_EQ(read[0].printed, std::nullopt);
}

TEST_F(StoredLists, OutputsAreListedAsTheirSourceAndWithoutTheLog) {
    Begin({{part.path, L"", -1}});
    Save(L"One.pdf", L"Long");
    Save(L"Two.pdf", L"");
    builder.AppendLog(L"x");
    list.AddAndCheckInFile(builder.GetLogPath());
    EXPECT_EQ(list.WriteListVariable(instance, TaskType::Convert, nullptr), S_OK);
    EXPECT_TRUE(Xml(vars::kOutputList)
                    .starts_with(L"<sels>" + Head() + L"<conf>Long</conf><extra>" + Local(L"One.pdf") +
                                 L"</extra></sel>" + Head() + L"<conf"));

    EXPECT_EQ(TaskFileList::ReadListVariable(instance, read, false), S_FALSE);
    EXPECT_EQ(TaskFileList::ReadListVariable(instance, read, true), S_OK);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(std::tie(read[1].document_id, read[1].folder_id, read[1].version, read[1].path, read[1].extra),
              std::tuple(part.id, part.folder_id, -1, Local(part.path), Local(L"Two.pdf")));
}

TEST_F(StoredLists, ReadingPassesOverUnknownElementsAndRefusesDamage) {
    instance.variables[vars::kSelectionList] =
        L"<any>\r\n<sel>\r\n\t<Ver>4</Ver>\r\n\t<path>a</path><path>b</path>\r\n</sel></any>";
    EXPECT_EQ(TaskFileList::ReadListVariable(instance, read, false), S_OK);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].version, 0);
    EXPECT_EQ(read[0].path, L"b");

    for (const wchar_t* xml : {L"", L"<sels><sel>", L"<sels><sel>text</sel></sels>"}) {
        instance.variables[vars::kSelectionList] = xml;
        EXPECT_EQ(TaskFileList::ReadListVariable(instance, read, false), E_POINTER) << xml;
    }
}

TEST_F(StoredLists, AFailingWriteIsReturned) {
    vault.calls.Fail({.at = "IArxTaskInstance::WriteValue"});
    EXPECT_EQ(list.WriteListVariable(instance, TaskType::Unknown, &sources), E_FAIL);
}

}  // namespace
