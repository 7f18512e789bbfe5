// The records cross a binary boundary: a change to arx.idl must not move a field.
#include <cstddef>

#include "common/api/arx.h"

static_assert(sizeof(AddInInfoRecord) == 36);
static_assert(offsetof(AddInInfoRecord, company) == 8);
static_assert(offsetof(AddInInfoRecord, description) == 16);
static_assert(offsetof(AddInInfoRecord, version) == 24);
static_assert(offsetof(AddInInfoRecord, vault_major_version) == 28);
static_assert(offsetof(AddInInfoRecord, vault_minor_version) == 32);

static_assert(sizeof(ArxCmd) == 48);
static_assert(offsetof(ArxCmd, window) == 4);
static_assert(offsetof(ArxCmd, vault) == 16);
static_assert(offsetof(ArxCmd, text) == 24);
static_assert(offsetof(ArxCmd, object) == 36);
static_assert(offsetof(ArxCmd, cancel) == 46);

static_assert(sizeof(CommandDataItem) == 60);
static_assert(offsetof(CommandDataItem, folder_id) == 4);
static_assert(offsetof(CommandDataItem, path) == 16);
static_assert(offsetof(CommandDataItem, configuration) == 24);
static_assert(offsetof(CommandDataItem, kind) == 40);
static_assert(offsetof(CommandDataItem, version) == 44);

static_assert(sizeof(SetupPageRecord) == 20);
static_assert(offsetof(SetupPageRecord, window) == 8);
static_assert(offsetof(SetupPageRecord, add_in) == 12);

static_assert(sizeof(MenuCommandRecord) == 24);
static_assert(offsetof(MenuCommandRecord, text) == 4);
static_assert(offsetof(MenuCommandRecord, flags) == 12);
static_assert(offsetof(MenuCommandRecord, description) == 16);

static_assert(sizeof(TaskResultRecord) == 16);
static_assert(offsetof(TaskResultRecord, kind) == 4);
static_assert(offsetof(TaskResultRecord, folder_id) == 8);
static_assert(offsetof(TaskResultRecord, version) == 12);

static_assert(sizeof(ArxItemRef) == 8);
static_assert(offsetof(ArxItemRef, folder_id) == 4);

static_assert(sizeof(BatchAddResult) == 32);
static_assert(offsetof(BatchAddResult, document_id) == 4);
static_assert(offsetof(BatchAddResult, folder_id) == 8);
static_assert(offsetof(BatchAddResult, result) == 12);
static_assert(offsetof(BatchAddResult, path) == 16);

static_assert(sizeof(CardDetails) == 48);
static_assert(offsetof(CardDetails, version) == 4);
static_assert(offsetof(CardDetails, revision) == 8);
static_assert(offsetof(CardDetails, state) == 16);

static_assert(sizeof(ListingColumnRecord) == 28);
static_assert(offsetof(ListingColumnRecord, type) == 12);

static_assert(sizeof(FileListingRecord) == 104);
static_assert(offsetof(FileListingRecord, folder_id) == 4);
static_assert(offsetof(FileListingRecord, version) == 12);
static_assert(offsetof(FileListingRecord, values) == 80);
