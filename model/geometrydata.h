#pragma once
// The shaped masks of an operator: 32 geometry sets of eight floats in its
// geometry parameter (direction, sizeh, sizev, sharpness, exponent, intensity,
// centerx, centery), and the editor's record of one set with the conversions
// between the two and the editing rules that keep the block consistent.

#include "engine/MP_params.h"

#include <array>

// A float kept to 0..1 on every assignment (NaN becomes 0).
class CRelValue
{
public:
    CRelValue() = default;
    CRelValue(float v) { *this = v; }
    CRelValue &operator=(float v)
    {
        m_fValue = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        return *this;
    }
    operator float() const { return m_fValue; }

private:
    float m_fValue = 0.0f;
};

constexpr int GEOMETRY_SET_FLOATS = 8;
constexpr int GEOMETRY_BLOCK_FLOATS = MP_MAX_GEOMETRYSETS * GEOMETRY_SET_FLOATS; // 256

struct SGeometryData
{
    enum
    {
        UNUSED = 0,
        POSITIVE = 1, // additive: the operator acts inside the shape
        NEGATIVE = 2  // subtractive: the shape removes the operator's effect
    };

    unsigned int type = UNUSED;
    CRelValue sizeh;
    CRelValue sizev;
    CRelValue sharpness;
    CRelValue exponent;
    CRelValue intensity;
    CRelValue centerx;
    CRelValue centery;

    void Reset() { *this = SGeometryData(); }
    // A new set: sizes 0.25, sharpness and exponent 0.5, intensity 1, centred.
    void SetDefaults(bool positive);
    void SetDefaultPosition();

    // Flat form: eight floats from set[0] (direction first).
    void ToFlat(float *set) const;
    static SGeometryData FromFlat(const float *set);
};

// The 32 sets of a geometry parameter as the editor holds them.
class CGeometryBlock
{
public:
    static CGeometryBlock FromFlat(const float *block);
    void ToFlat(float *block) const;

    SGeometryData &operator[](int index) { return m_aSets[static_cast<size_t>(index)]; }
    const SGeometryData &operator[](int index) const { return m_aSets[static_cast<size_t>(index)]; }

    // Lowest unused index, -1 when all 32 are used.
    int FirstUnused() const;
    // A new set at the lowest unused index; its index, or -1 when full.
    int Add(bool positive);
    // The selected set's values at the lowest unused index, centred.
    int Duplicate(int index);
    // Sets above index move down one place; the last set becomes unused.
    void Delete(int index);
    // Swaps positive and negative.
    void Invert(int index);

private:
    std::array<SGeometryData, MP_MAX_GEOMETRYSETS> m_aSets{};
};
