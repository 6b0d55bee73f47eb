#pragma once
// Files cut short in their pixel data. FreeImage reads an uncompressed BMP,
// a binary PNM, an uncompressed TGA, a PSD, the last blocks of an OpenEXR
// file, a plain Sun raster, a verbatim SGI, a WBMP, a DDS or a Radiance
// picture without a word when the file ends early, and fills in what is
// missing. Their headers say how much pixel data follows, so the decoder can
// tell cheaply, from the header and the file's size alone (a Radiance
// picture's packed rows from a walk through their packets).

#include <FreeImage.h>

#include <string>

// A note on the file when it holds less pixel data than its header declares,
// in the words FreeImage's own damage notes use ("truncated"); empty when it
// holds all of it or the format's layout cannot be told cheaply.
std::string DEC_ShortFileNote(FREE_IMAGE_FORMAT format, const std::string &path);
