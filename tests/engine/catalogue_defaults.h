#pragma once
// An operator's default parameter rows, read from the operator catalogues the
// program ships (":/operators/PPOperators.xml", then
// ":/operators/HDROperators.xml"), so tests and benchmarks run a kernel with
// the values a user starts from instead of copies of them. Needs the program's
// resources (the varnelo_resources object library) linked in.

#include "engine/MP_params.h"

#include <array>
#include <initializer_list>

namespace enginetest {

// The control behind a parameter row.
enum class CatalogueRow
{
    None,
    Slider,
    Position,
    Line,
    Curve,
    Colour,
    Layer,
    Geometry,
};

struct CatalogueDefaults
{
    // Rows as the panels fill them for a freshly chosen operator: a slider's
    // default in column 0, a position's x and y, a line's x1, y1, x2, y2, a
    // curve's six points of its first preset, a colour's r, g, b in columns
    // 2..4, the layer row normal at 100 % and the geometry row empty. An HDR
    // weighting operator's five sliders fill rows 0..4.
    std::array<std::array<float, MP_MAX_PARAMETERSETS>, MP_MAX_PARAMETER> m_Rows{};
    std::array<CatalogueRow, MP_MAX_PARAMETER> m_Kinds{};
    // An HDR weighting operator: it writes a weight map of 2 bytes per pixel.
    bool m_bWeightMap = false;
};

// The defaults of kernel, or null when neither catalogue holds it. TMintense,
// the tone-mapping kernel without an operator, has TMfattal's.
const CatalogueDefaults *catalogueDefaults(const char *kernel);

// Copies the default rows of kernel into params->p (the other fields are left
// alone). False, with the rows cleared, for a kernel neither catalogue holds.
bool fillCatalogueDefaults(const char *kernel, MP_Params *params);

// Copies only the given default rows of kernel; false (nothing copied) for a
// kernel neither catalogue holds.
bool copyCatalogueRows(const char *kernel, std::initializer_list<int> rows, MP_Params *params);

} // namespace enginetest
