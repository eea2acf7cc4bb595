#pragma once
#include <cstdint>

/// The result word of every fallible navigation operation: one of the three
/// state bits with detail bits in the low 24 bits. A status has failed when
/// it is negative as a signed 32-bit value.
typedef uint32_t NavStatus;

constexpr NavStatus kNavFailure = 0x80000000u;
constexpr NavStatus kNavSuccess = 0x40000000u;
constexpr NavStatus kNavInProgress = 0x20000000u;
constexpr NavStatus kNavDetailMask = 0x00FFFFFFu;

constexpr NavStatus kNavWrongMagic = 0x1;
constexpr NavStatus kNavWrongVersion = 0x2;
constexpr NavStatus kNavOutOfMemory = 0x4;
constexpr NavStatus kNavInvalidParam = 0x8;
constexpr NavStatus kNavBufferTooSmall = 0x10;
constexpr NavStatus kNavOutOfNodes = 0x20;
constexpr NavStatus kNavPartialResult = 0x40;

inline bool NavStatusFailed(NavStatus status) { return static_cast<int32_t>(status) < 0; }
inline bool NavStatusSucceeded(NavStatus status) { return (status & kNavSuccess) != 0; }
inline bool NavStatusInProgress(NavStatus status) { return (status & kNavInProgress) != 0; }
inline bool NavStatusDetail(NavStatus status, NavStatus detail) { return (status & detail) != 0; }

/// Salt | tile slot | polygon index, low bits first; 0 names nothing.
typedef uint32_t NavPolyRef;
