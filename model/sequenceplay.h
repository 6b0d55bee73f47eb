#pragma once
// The sequence player's model, free of widgets: the play parameters, the
// metric that turns the play position (0..1 over the whole series) into a
// pair of neighbouring pictures and a blend fraction, and the timer step that
// advances the position with the wall clock. Used from the GUI thread.

#include <QString>

#include <functional>

struct SPlayParam
{
    enum EPlayMode { ePM_PINGPONG = 0, ePM_FORWARD = 1, ePM_BACKWARD = 2, ePM_NONE = 3 };

    static constexpr float fREFRESH_INTERVAL = 10.0f; // ms, the player's timer
    static constexpr float fIMAGE_INTERVAL = 50.0f;   // ms between picture redraws while playing
    static constexpr float fDEFAULT_WEIGHT_BLEND_REL = 0.75f;
    static constexpr float fSPEED_MIN = 0.2f;
    static constexpr float fSPEED_MAX = 500.0f;
    static constexpr EPlayMode eDEFAULT_MODE = ePM_PINGPONG;
    static constexpr bool bDEFAULT_IMAGE_BLEND = true;

    EPlayMode m_eMode = ePM_NONE;
    bool m_bImageBlend = false;
    float m_fSpeed = 0.0f;     // the position moves by speed / n per second
    float m_fDirection = 0.0f; // +1 forward, -1 backward, 0 standing
    float m_fPosition = 0.0f;  // 0..1
    float m_fWeightBlend = 0.0f;
    float m_fSpeedMin = fSPEED_MIN;
    float m_fSpeedMax = fSPEED_MAX;
    float m_fSpeedDefault = 0.0f;

    SPlayParam() { Reset(); }
    void Reset();
    // Blend on, default speed, weight share 0.75, ping-pong; keeps the range and the position.
    void SetDefault();
    // Ping-pong keeps a backward run going backward and starts forward from standstill.
    void SetPlayMode(EPlayMode mode);
    // Position and direction do not count; the speed within 1 % of the range.
    bool IsDefault() const;
    // Fits the speed range to n pictures (a pass at the default speed takes 2.5 s); n <= 1 resets.
    void Init(int n);
    float SpeedToPercent(float speed) const;
    float PercentToSpeed(float rel) const;
    static QString ToString(EPlayMode mode);
    static EPlayMode FromString(const QString &text);

    // The timer step's move while playing: dtMs milliseconds at stepScale
    // (position per millisecond at speed 1). Ping-pong turns at the ends, the
    // other modes wrap; the overshoot is dropped.
    void Advance(float stepScale, float dtMs);
};

// Adds dtMs to the redraw accumulator; true (and the accumulator less one
// interval) when a picture redraw is due, otherwise only the timeline redraws.
bool MP_sequenceRedrawDue(float &accumulator, float dtMs);

struct SSequenceMetric
{
    unsigned int m_uiImageIdx = 0;
    unsigned int m_uiNextImageIdx = 0;
    float m_fBlend = 0.0f;     // 0..1 from the current towards the next picture
    float m_fStepScale = 0.0f; // 0.001 / n
    unsigned int m_uiSteps = 0; // n x 255 - 254

    SSequenceMetric() { Reset(); }
    // The picture count n of the current series, asked afresh at every call;
    // without a source (no series) n is 0.
    void SetPictureCount(std::function<int()> count) { m_fnPictureCount = std::move(count); }
    int PictureCount() const;

    void Reset();
    void Init(int n);
    bool IsIdxValid(unsigned int i) const;
    // A pair of pictures is ready to be shown.
    bool IsValid() const;
    void SetImageIdx(unsigned int i);
    void Update(float position);

private:
    std::function<int()> m_fnPictureCount;
};
