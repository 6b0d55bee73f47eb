// Kernel parameter record: the layout itself is pinned by static_asserts next
// to the declaration; these check what a caller relies on at run time.

#include "engine/MP_params.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

TEST(KernelParams, ClearZeroesEveryByteIncludingPadding)
{
    std::vector<unsigned char> raw(sizeof(MP_Params), 0xAB);
    auto *params = reinterpret_cast<MP_Params *>(raw.data());
    MP_ClearParams(params);
    for (size_t i = 0; i < raw.size(); ++i)
        ASSERT_EQ(raw[i], 0) << "byte " << i;
}

TEST(KernelParams, ParameterCellsSitAtTheDeviceOffsets)
{
    // Row r, column c at 472 + 1024 r + 4 c: the device kernels index the
    // uploaded bytes this way.
    MP_Params params{};
    const auto *base = reinterpret_cast<const unsigned char *>(&params);
    for (int r = 0; r < MP_MAX_PARAMETER; ++r) {
        for (int c : {0, 1, 2, 7, 8, 255}) {
            const auto *cell = reinterpret_cast<const unsigned char *>(&params.p[r][c]);
            EXPECT_EQ(cell - base, 472 + 1024 * r + 4 * c) << r << "," << c;
        }
    }
    const auto *centre = reinterpret_cast<const unsigned char *>(&params.lx[MP_MAX_KERNEL_HEIGHT]);
    EXPECT_EQ(centre - base, 10712 + 2 * 500);
}
