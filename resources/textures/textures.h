#pragma once
// The texture families the generator writes, one function per picture.
// Variants count from 0.

#include "texturekit.h"

namespace textures {

using texturekit::Texture;

// Reliefs: green the height, red and blue its slopes around 0.5; tiling.
Texture makeGlass();
Texture makeFabric(int variant);
Texture makeCrack(int variant);
Texture makePaper(int variant);
Texture makeMetal(int variant);
Texture makePuzzle(int width, int height, int variant);
Texture makeStone(int variant); // 28 variants

// Sprites and sprite sheets.
Texture makeCubes();
Texture makeBubble(int variant);
Texture makeMoon();
Texture makeSnowAtlas();
Texture makeDustSheet(int variant);  // 7 variants
Texture makeAperture(int variant);   // 32 variants

// Pictures laid over the whole picture.
Texture makeFilmFrame(int variant);   // 24 variants
Texture makeVignette(int variant);    // 21 variants
Texture makeToning(int variant);      // 32 variants
Texture makeLight(int variant);       // 24 variants
Texture makeSecondPicture(int variant); // 11 variants
Texture makePictureBuffer();          // the double exposure's own picture
Texture makeProjection(int variant);  // 6 variants

} // namespace textures
