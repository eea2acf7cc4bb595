/*
 * Picks how many jobs an update uses and cuts the members into that many near-equal slices.
 */
#include "Runtime/navigation/crowd/CrowdJobPlan.h"

int CrowdJobCount(int activeMembers, int workerCount)
{
    if (workerCount <= 0 || activeMembers < kCrowdMembersPerJob)
        return 1;
    int jobs = activeMembers / kCrowdMembersPerJob;
    const int limit = 4 + 4 * workerCount < kCrowdMaxJobs ? 4 + 4 * workerCount : kCrowdMaxJobs;
    return jobs < limit ? jobs : limit;
}

void CutCrowdSlices(int members, int jobs, int* first, int* count)
{
    int start = 0;
    for (int k = 0; k < jobs; ++k)
    {
        // With 10 members and 3 jobs the shares are 3, 3 and 4.
        const int share = (members - start) / (jobs - k);
        first[k] = start;
        count[k] = share;
        start += share;
    }
}
