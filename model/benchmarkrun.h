#pragma once
// The benchmark's run, free of widgets: five timed phases of 10 s, each
// sending a 512 x 512 panel through a fixed chain of kernels with parameters
// that move with the elapsed time, the per-phase tallies, their rates in
// megapixels per second, the score in Marks, and where the panel lies in the
// test picture. The window drives it tick by tick from the GUI thread.

#include "engine/MP_params.h"

#include <array>
#include <cstdint>
#include <functional>

class CBenchmarkRun
{
public:
    static constexpr int PANEL = 512;
    static constexpr int PHASES = 5;
    static constexpr double PHASE_MS = 10000.0;
    // Phase number of the closing animation, which runs untimed after the five.
    static constexpr int CLOSING = PHASES + 1;

    struct STally
    {
        float m_fTicks = 0.0f;
        float m_fTime = 0.0f; // ms of kernel time
    };

    // Runs one kernel in place on the panel; first and last mark the chain's ends.
    using KernelRunner =
        std::function<void(const char *name, uint16_t *panel, MP_Params &record, bool first, bool last)>;

    CBenchmarkRun();

    // 1..5 while e (ms since the start) lies strictly inside a phase, CLOSING
    // after the last, 0 at the bounds and before the start: those run nothing.
    static int PhaseOf(double e);
    // The phase's panel's left edge in the test picture.
    static float ScrollTarget(int phase);
    // 512 x 512 x 2000 / (average tick + 0.001) / 10^6; 0 without ticks.
    static float Rate(const STally &tally);

    void Reset();
    // Runs the chain of e's phase on the panel (512 x 512 RGB16); runs
    // nothing at a phase bound or without a panel.
    void RunKernels(double e, uint16_t *panel);
    // Counts a tick of dt ms into the phase e falls in.
    void Tally(double e, float dt);
    // Moves the panel towards its target by 0.5 % of the distance per ms of
    // kernel time, at least a pixel, never past the target; in the closing
    // animation it follows its cosine exactly.
    void MoveScroll(double e, float dt);
    float Marks() const;

    const STally &PhaseTally(int phase) const { return m_aTally[phase - 1]; }
    float Scroll() const { return m_fScroll; }
    float ScrollTargetNow() const { return m_fScrollTarget; }

    // Test seam: every kernel run goes here instead of the execution manager.
    static KernelRunner s_Runner;

private:
    void runChain(int phase, float e, uint16_t *panel);

    std::array<STally, PHASES> m_aTally{};
    float m_fScroll = 0.0f;
    float m_fScrollTarget = 0.0f;
};
