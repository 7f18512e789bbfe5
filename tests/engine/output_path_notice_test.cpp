#include "engine/output_path_notice.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "common/api/vault_client.h"
#include "platform/base/handle.h"

namespace {

// The bytes of the one message that a pipe server gets from a notice of the path.
std::string Received(std::wstring_view path) {
    const base::Handle pipe(CreateNamedPipeW(kOutputPathNoticePipe, PIPE_ACCESS_DUPLEX,
                                             PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 1024, 1024, 0, nullptr));
    const std::jthread sender([&] { NotifyOutputPath(kNewOutputNotice, path); });
    ConnectNamedPipe(pipe.Get(), nullptr);

    std::string message(1024, '\0');
    DWORD size = 0;
    EXPECT_TRUE(ReadFile(pipe.Get(), message.data(), static_cast<DWORD>(message.size()), &size, nullptr));
    message.resize(size);

    const base::Handle mutex(OpenMutexW(SYNCHRONIZE, FALSE, kOutputPathNoticeMutex));
    EXPECT_EQ(WaitForSingleObject(mutex.Get(), 0), DWORD{WAIT_TIMEOUT}) << "the sender's turn lasts until the reply";
    WriteFile(pipe.Get(), "ok", 2, &size, nullptr);
    return message;
}

TEST(OutputPathNotice, ArrivesByteForByte) {
    using namespace std::string_literals;
    EXPECT_EQ(Received(L"D:\\\u0416"), "\1\0\0\0D\0:\0\\\0\x16\x04\0\0"s);
    EXPECT_EQ(Received(L""), "\1\0\0\0\0\0"s);
    EXPECT_EQ(Received(std::wstring(300, L'\u7878')), "\1\0\0\0"s + std::string(520, 'x') + "\0\0"s);
}

TEST(OutputPathNotice, WithoutAListenerLeavesNothingBehind) {
    NotifyOutputPath(kNewOutputNotice, L"D:\\Lost.pdf");
    EXPECT_FALSE(base::Handle(OpenMutexW(SYNCHRONIZE, FALSE, kOutputPathNoticeMutex)));
}

}  // namespace
