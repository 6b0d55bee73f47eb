#pragma once
// Helpers the texture operators share: a texture slot as the kernels read it,
// the slot choice by the "Typ" slider, and a texture turned into a copy of its
// own. The kernel entries themselves are declared with the registry
// (MP_calccl.h).

#include "engine/MP_calc.h"
#include "engine/MP_params.h"

#include <cstdint>
#include <memory>

// A slot of the engine's texture store: RGB16 pixels, rows back to back.
struct MP_TextureView
{
    const uint16_t *m_pPixels = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool empty() const { return !m_pPixels || m_iWidth < 1 || m_iHeight < 1; }
};

// The slot base + trunc(n x t + 0.05), t the "Typ" slider of row 0 limited to
// 0..1: a preset value outside 0..1 never leaves the operator's range.
int MP_textureSlotOf(const MP_Params *params, int base, int n);
// The slot's picture; empty for an empty slot or one outside the store.
MP_TextureView MP_textureView(int slot);

// A texture turned about its centre with MP_UI_RotateBuffer into a copy of
// its own size, which lives as long as the object.
class CTurnedTexture
{
public:
    // Allocates the copy (texture width x height x 6 bytes); nothing turned yet.
    explicit CTurnedTexture(const MP_TextureView &texture);
    // False when the copy could not be allocated.
    bool allocated() const { return m_pPixels != nullptr; }
    // MP_UI_RotateBuffer from the texture into the copy, centre in the middle.
    // False when the turn failed: the copy then holds nothing defined.
    bool turn(int seamless, float angle, float twist, float zoom);
    MP_TextureView view() const;

private:
    MP_TextureView m_Texture;
    std::unique_ptr<uint16_t[]> m_pPixels;
};

// The recolouring of a texture colour (r, g, b in 0..1) by a hue offset (in
// turns) and a saturation offset: to hue, saturation and value (a grey keeps
// hue 0 with saturation 0.001 / value, so a raised saturation tints it red),
// saturation + offset limited to 0.001..1, hue turned and brought back into
// 0..360 once, and back to red, green and blue.
void MP_recolourHSV(MP_float3 colour, float hueTurns, float saturationOffset, float *rgb);
