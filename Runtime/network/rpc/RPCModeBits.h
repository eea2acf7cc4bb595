#pragma once
// The bits of a script call's mode, as scripts pass it: the target in the
// low two (others, everyone, or one given peer), buffered in the third; the
// mode takes three bits in a call's packet.

constexpr int kRPCTargetMask = 3;
constexpr int kRPCOthers = 1;
constexpr int kRPCAll = 2;
constexpr int kRPCSpecificTarget = 3;
constexpr int kRPCBuffered = 4;
constexpr int kRPCModeBits = 3;
