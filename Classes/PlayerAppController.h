#pragma once
// The application delegate of this port's player: the shell's delegate,
// with the main display keeping its presented frames when the run ends with
// a screenshot.

#include "Classes/VeltoAppController.h"

class PlayerAppController : public VeltoAppController
{
public:
    explicit PlayerAppController(bool keepPresentedFrames) : m_KeepPresentedFrames(keepPresentedFrames) {}

    void preStartVelto() override;

private:
    bool m_KeepPresentedFrames;
};
