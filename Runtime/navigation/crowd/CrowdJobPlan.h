#pragma once
// How one crowd update spreads its per-member steps over worker jobs.

constexpr int kCrowdMaxJobs = 16;
constexpr int kCrowdMembersPerJob = 50;

/// 1 without workers or below 50 members, else min(members / 50, 4 + 4 W, 16).
int CrowdJobCount(int activeMembers, int workerCount);

/// Cuts `members` into `jobs` consecutive slices: slice k gets the members
/// left divided by the slices left; `first` and `count` get jobs entries.
void CutCrowdSlices(int members, int jobs, int* first, int* count);
