// The bits of the task variables that choose a Convert task's configurations, sheets and referenced versions.
#pragma once

// OutputConfs and OutputSheets
inline constexpr long kOutputAll = 2;
inline constexpr long kOutputActive = 4;
inline constexpr long kOutputNamed = 8;

// FileConfs and FileSheets
inline constexpr long kOneFile = 2;
inline constexpr long kFilePerItem = 4;

// In all four
inline constexpr long kUserMayChange = 1;

// SourceRefs
inline constexpr long kReferencesAsBuilt = 1;
inline constexpr long kReferencesLatest = 2;
inline constexpr long kUserMayChangeReferences = 4;
