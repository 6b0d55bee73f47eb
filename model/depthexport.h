#pragma once
// What the series' depth map becomes outside the program: a grey picture of
// its green channel, and a textured relief in a VRML 2.0 world: a height
// field sampled on a grid, a second surface below it (shell, hollow body or
// block) and four side walls.

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QIODevice;

namespace depthexport {

// (g, g, g) for every pixel of an RGB16 depth map; null when the memory is
// not there or the map is empty.
std::unique_ptr<uint16_t[]> GreyFromGreen(const uint16_t *depthMap, int width, int height);

// The grid of about (1000 x density)^2 samples whatever the picture's size,
// at least 5 on each side.
QSize VrmlGridSize(float density, int width, int height);

enum EVrmlBase
{
    VRML_SHELL = 0,
    VRML_HOLLOW = 1,
    VRML_BLOCK = 2
};

struct SVrmlShape
{
    // The longer side of the grid spans this many model units.
    float m_fSize = 10.0f;
    // The height of a full-scale depth value.
    float m_fHeightScale = 1.0f;
    // Clamped into VRML_SHELL..VRML_BLOCK.
    int m_iBase = VRML_SHELL;
    // Heights fade to 0 towards the border.
    bool m_bFalloff = false;
    // Depth of the second surface below the first.
    float m_fThickness = 0.1f;
};

struct SVrmlCounts
{
    int64_t m_iVertices = 0;
    int64_t m_iTriangles = 0;
};

// Writes the world of a gw x gh RGB16 grid (its green channel is the height)
// to device; "#created with <createdWith>" names the program. progress gets
// 0.3, 0.6, 0.85 and 1.0 along the way. False when a write failed.
bool WriteVrmlWorld(QIODevice &device, const uint16_t *grid, int gw, int gh, const SVrmlShape &shape,
                    const QString &createdWith, const std::function<void(float)> &progress, SVrmlCounts *counts);
// The world written to path, a name in a folder the user chose (a link to a
// file there is written through); false when it was not written whole.
bool WriteVrmlFile(const QString &path, const uint16_t *grid, int gw, int gh, const SVrmlShape &shape,
                   const QString &createdWith, const std::function<void(float)> &progress, SVrmlCounts *counts);

} // namespace depthexport
