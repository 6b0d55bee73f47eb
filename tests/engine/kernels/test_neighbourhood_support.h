#pragma once
// The sparse sample grid the neighbourhood operators' tests share: a picture
// narrower than the loop step, where some pixels' walks sample nothing.

#include "tests/engine/kernels/test_colour_support.h"

#include "engine/MP_kernelframe.h"
#include "engine/kernels/tonemapping.h"
#include "engine/openclmanager.h"

#include <gtest/gtest.h>

namespace colourtest {

// With the round footprint of exponent 2 one pixel of every row of a
// 10 x 40 picture falls between the columns of the grid of step 18 (radius
// 234): the picture and the walk the kernels take over it. Records run on it
// want kernel_exponent 2. The walk reads the footprint of the grid's own
// record, so the grid stays where it was built.
struct SparseSampleGrid {
  SparseSampleGrid() : m_Source(testsupport::makeNoisePicture(10, 40, 8)) {
    m_Lx.kernel_exponent = 2.0f;
    OpenCLManager::getInstance()->setKernelSuperquadricTable(250, &m_Lx);
    m_Walk = MP_makeNeighbourhoodWalk(10, 40, 234, 18, &m_Lx);
  }
  SparseSampleGrid(const SparseSampleGrid &) = delete;
  SparseSampleGrid &operator=(const SparseSampleGrid &) = delete;

  Picture m_Source;
  MP_Params m_Lx{};
  MP_NeighbourhoodWalk m_Walk{};
};

// The pixels of out whose walk samples nothing hold the source's colour
// read and written back; adds how many there are to *without.
inline void expectUnsampledPixelsKeepTheSource(const char *name,
                                               const SparseSampleGrid &grid,
                                               const Picture &out,
                                               int *without) {
  const Picture &source = grid.m_Source;
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) {
      int samples = 0;
      MP_walkNeighbourhood(grid.m_Walk, x, y,
                           [&](int, int, int64_t) { ++samples; });
      if (samples > 0)
        continue;
      ++*without;
      for (int i = 0; i < 3; ++i)
        ASSERT_EQ(out.at(x, y)[i], roundTrip(source.at(x, y)[i]))
            << name << " " << x << ", " << y;
    }
  }
}

} // namespace colourtest
