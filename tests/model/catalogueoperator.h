#pragma once
// An operator of the post-processing catalogue as a user first gets it: its
// rows at the catalogue's defaults. Needs tests/engine/catalogue_defaults.cpp
// and the program's resources linked in.

#include "model/postprocessing.h"
#include "tests/engine/catalogue_defaults.h"

#include <cstring>

namespace modeltest {

inline int parameterTypeOf(enginetest::CatalogueRow kind)
{
    using enginetest::CatalogueRow;
    switch (kind) {
    case CatalogueRow::Position: return SParameter::POSITION;
    case CatalogueRow::Line: return SParameter::LINE;
    case CatalogueRow::Curve: return SParameter::SPLINE;
    case CatalogueRow::Colour: return SParameter::COLOR;
    case CatalogueRow::Layer: return SParameter::LAYER;
    case CatalogueRow::Geometry: return SParameter::GEOMETRY;
    default: return SParameter::SLIDER;
    }
}

// The operator of kernel in the given family (SOperator::ARTWORK ...); no
// rows when the catalogue does not hold the kernel.
inline SOperator catalogueOperator(const char *kernel, int family)
{
    SOperator op;
    op.SetKernel(QString::fromLatin1(kernel));
    op.m_strName = QString::fromLatin1(kernel);
    op.m_eType = family;
    const enginetest::CatalogueDefaults *defaults = enginetest::catalogueDefaults(kernel);
    for (size_t row = 0; defaults && row < defaults->m_Kinds.size(); ++row) {
        if (defaults->m_Kinds[row] == enginetest::CatalogueRow::None)
            break;
        SParameter p;
        p.m_eType = parameterTypeOf(defaults->m_Kinds[row]);
        std::memcpy(p.m_pfValues, defaults->m_Rows[row].data(), sizeof p.m_pfValues);
        op.m_vecParameters.append(p);
    }
    return op;
}

} // namespace modeltest
