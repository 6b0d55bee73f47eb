/*
 * Converts one geometry set between the editor's record and its eight-float flat form, and edits a
 * block of MP_MAX_GEOMETRYSETS sets in place. A slot counts as free while its type is UNUSED. Add
 * and Duplicate fill the lowest free slot, Delete closes the gap by shifting later sets down, and
 * Invert flips one set's direction. The block conversions walk the flat array in strides of
 * GEOMETRY_SET_FLOATS, so the caller's buffer must hold GEOMETRY_BLOCK_FLOATS floats.
 */
#include "model/geometrydata.h"

#include <cmath>

void SGeometryData::SetDefaults(bool positive)
{
    Reset();
    type = positive ? POSITIVE : NEGATIVE;
    sizeh = 0.25f;
    sizev = 0.25f;
    sharpness = 0.5f;
    exponent = 0.5f;
    intensity = 1.0f;
    SetDefaultPosition();
}

void SGeometryData::SetDefaultPosition()
{
    centerx = 0.5f;
    centery = 0.5f;
}

void SGeometryData::ToFlat(float *set) const
{
    // Direction is coded 1 for positive, 2 for negative and 0 for unused. FromFlat rounds before
    // comparing, so a stored 1.2 reads back as POSITIVE.
    set[0] = type == POSITIVE ? 1.0f : (type == NEGATIVE ? 2.0f : 0.0f);
    set[1] = sizeh;
    set[2] = sizev;
    set[3] = sharpness;
    set[4] = exponent;
    set[5] = intensity;
    set[6] = centerx;
    set[7] = centery;
}

SGeometryData SGeometryData::FromFlat(const float *set)
{
    SGeometryData data;
    // Rounded half away from zero; NaN and anything but 1 or 2 is unused.
    const float rounded = std::round(set[0]);
    data.type = rounded == 1.0f ? POSITIVE : (rounded == 2.0f ? NEGATIVE : UNUSED);
    // These assignments go through CRelValue, so out-of-range flat values are clamped. For
    // example, 1.5 becomes 1 and -0.3 becomes 0.
    data.sizeh = set[1];
    data.sizev = set[2];
    data.sharpness = set[3];
    data.exponent = set[4];
    data.intensity = set[5];
    data.centerx = set[6];
    data.centery = set[7];
    return data;
}

CGeometryBlock CGeometryBlock::FromFlat(const float *block)
{
    CGeometryBlock result;
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
        result[i] = SGeometryData::FromFlat(block + i * GEOMETRY_SET_FLOATS);
    return result;
}

void CGeometryBlock::ToFlat(float *block) const
{
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
        (*this)[i].ToFlat(block + i * GEOMETRY_SET_FLOATS);
}

int CGeometryBlock::FirstUnused() const
{
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
        if ((*this)[i].type == SGeometryData::UNUSED)
            return i;
    return -1;
}

int CGeometryBlock::Add(bool positive)
{
    const int index = FirstUnused();
    if (index >= 0)
        (*this)[index].SetDefaults(positive);
    return index;
}

int CGeometryBlock::Duplicate(int index)
{
    if (index < 0 || index >= MP_MAX_GEOMETRYSETS)
        return -1;
    // A valid index still yields -1 when the block has no free slot.
    const int target = FirstUnused();
    if (target < 0)
        return -1;
    (*this)[target] = (*this)[index];
    (*this)[target].SetDefaultPosition();
    return target;
}

void CGeometryBlock::Delete(int index)
{
    if (index < 0 || index >= MP_MAX_GEOMETRYSETS)
        return;
    // With index 2, set 3 moves to 2, set 4 to 3, and so on until set 31 moves to 30. Slot 31 is
    // then reset, so the remaining sets keep their order.
    for (int i = index; i + 1 < MP_MAX_GEOMETRYSETS; ++i)
        (*this)[i] = (*this)[i + 1];
    (*this)[MP_MAX_GEOMETRYSETS - 1].Reset();
}

void CGeometryBlock::Invert(int index)
{
    if (index < 0 || index >= MP_MAX_GEOMETRYSETS)
        return;
    // An unused set keeps its UNUSED type.
    unsigned int &type = (*this)[index].type;
    if (type == SGeometryData::POSITIVE)
        type = SGeometryData::NEGATIVE;
    else if (type == SGeometryData::NEGATIVE)
        type = SGeometryData::POSITIVE;
}
