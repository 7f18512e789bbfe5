// Two sources whose outputs follow or replace files of the vault.
#pragma once

// Both outputs are in the vault from the start: A.kvpprt leads to PDF\A.pdf, which is at version
// 4, and B.kvpasm to PDF\B.pdf, at version 2, so the old contents can be told from new ones.
constexpr char kTwoOutputsScenario[] = R"text({
    "vault": {"files": [
        {"path": "A.kvpprt", "card": {"@": {"Project": "A.kvpprt"}}},
        {"path": "B.kvpasm", "card": {"@": {"Project": "B.kvpasm"}}},
        {"path": "PDF\\A.pdf", "version": 4, "content": "old A"},
        {"path": "PDF\\B.pdf", "version": 2, "content": "old B"}]},
    "task": {"type": "convert", "variables": {
        "FileFormat": "Adobe PDF (*.pdf)", "OutputPath": "<VaultPath>\\PDF\\<Filename>",
        "FileCardData": "Project;100;Project\n", "RefToSource": true, "ErrorLogPath": "Logs"}},
    "selection": ["A.kvpprt", "B.kvpasm"]})text";
