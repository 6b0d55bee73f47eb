// The depth map's grey picture and the VRML world.

#include "model/depthexport.h"

#include "platform/filewrite.h"

#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <string>

namespace depthexport {

namespace {

// Text gathered in a buffer and handed to the device in large blocks.
class CTextSink
{
public:
    explicit CTextSink(QIODevice &device)
        : m_Device(device)
    {
        // Room for a chunk plus a short overshoot: Char, Fixed and Int never spill, so the buffer
        // can pass kChunk until the next Text or Spill call.
        m_Buffer.reserve(kChunk + 256);
    }
    // Flushes what is left, but its result is not seen here; a caller that needs to know calls
    // Flush itself, as WriteVrmlWorld does.
    ~CTextSink() { Flush(); }

    void Text(const char *text) { m_Buffer += text; Spill(); }
    void Text(const std::string &text) { m_Buffer += text; Spill(); }
    void Char(char c) { m_Buffer += c; }
    // printf's "%.<decimals>f" of the value as a double.
    void Fixed(float value, int decimals)
    {
        char text[64];
        // A float's largest magnitude, about 3.4e38, has 39 integer digits, so sign, point and up
        // to 6 decimals fit in 64 chars.
        const auto end = std::to_chars(text, text + sizeof(text), static_cast<double>(value),
                                       std::chars_format::fixed, decimals).ptr;
        m_Buffer.append(text, end);
    }
    void Int(int64_t value)
    {
        char text[24];
        m_Buffer.append(text, std::to_chars(text, text + sizeof(text), value).ptr);
    }
    void Spill()
    {
        if (m_Buffer.size() >= kChunk)
            Flush();
    }
    bool Flush()
    {
        if (!m_Buffer.empty()) {
            const auto size = static_cast<qint64>(m_Buffer.size());
            // Once a write fails, m_bOk stays false and every later buffer is dropped without a
            // write.
            m_bOk = m_bOk && m_Device.write(m_Buffer.data(), size) == size;
            m_Buffer.clear();
        }
        return m_bOk;
    }

private:
    static constexpr size_t kChunk = size_t(1) << 20;
    QIODevice &m_Device;
    std::string m_Buffer;
    bool m_bOk = true;
};

// The grid and the shape's constants as the geometry uses them.
struct SGrid
{
    const uint16_t *m_pusPixels;
    int gw;
    int gh;
    float GW;
    float GH;
    float M;
    float cx;
    float cy;
    SVrmlShape shape;

    float TopHeight(int r, int c) const
    {
        // The green channel of an RGB16 sample, scaled from 0..65535 to 0..m_fHeightScale.
        const float g = m_pusPixels[(static_cast<size_t>(r) * static_cast<size_t>(gw) + static_cast<size_t>(c)) * 3 + 1];
        const float h = g * (1.0f / 65535.0f) * shape.m_fHeightScale;
        if (!shape.m_bFalloff)
            return h;
        // m is 0 at the centre and 1 on the border. With falloff the height is multiplied by 1 -
        // m^12: by about 0.9998 at m = 0.5, 0.72 at m = 0.9 and 0 on the border.
        const float m = std::max(std::fabs(cx - static_cast<float>(c)) / cx, std::fabs(cy - static_cast<float>(r)) / cy);
        return h * (1.0f - std::pow(m, 12.0f));
    }
    // Whether a sample lies within the thickness of the grid's edge.
    bool NearEdge(int r, int c) const
    {
        const float t = shape.m_fThickness;
        const float L = shape.m_fSize;
        const auto fc = static_cast<float>(c);
        const auto fr = static_cast<float>(r);
        // The two outer rows and columns always count. Otherwise L * c / M is the world distance
        // from the left edge; with L = 10, M = 200 and thickness 0.5, columns 0..10 count.
        return c <= 1 || c >= gw - 2 || r <= 1 || r >= gh - 2 || t >= L * fc / M || t >= (GW - fc) * L / M ||
               t >= L * fr / M || t >= (GH - fr) * L / M;
    }
    float SecondHeight(int r, int c) const
    {
        const float t = shape.m_fThickness;
        // Block gives a flat base at -t; hollow gives that base only near the edges and follows
        // the top elsewhere; any other base follows the top, t lower.
        if (shape.m_iBase == VRML_BLOCK || (shape.m_iBase == VRML_HOLLOW && NearEdge(r, c)))
            return -t;
        return TopHeight(r, c) - t;
    }
};

void writePoints(CTextSink &out, const SGrid &g, bool second)
{
    const float L = g.shape.m_fSize;
    for (int r = 0; r < g.gh; ++r) {
        // The longer side spans L and the shorter shrinks in proportion, both centred on 0. For
        // 400 x 200 and L = 10, x runs from -5 to 4.975 and y from 2.5 down to -2.475.
        const float y = (1.0f - static_cast<float>(r) / g.GH - 0.5f) * L * g.GH / g.M;
        for (int c = 0; c < g.gw; ++c) {
            const float x = g.GW * ((static_cast<float>(c) / g.GW - 0.5f) * L) / g.M;
            out.Fixed(x, 4);
            out.Char(' ');
            out.Fixed(y, 4);
            out.Char(' ');
            // The second pass writes the lower surface, whose indices writeQuads offsets by N.
            out.Fixed(second ? g.SecondHeight(r, c) : g.TopHeight(r, c), 4);
            out.Char(',');
        }
        out.Char('\n');
        out.Spill();
    }
}

// Two triangles (p, q, u) and (q, w, u) of a quad, in the list's form.
void writeQuad(CTextSink &out, int64_t p, int64_t q, int64_t u, int64_t w, bool commas)
{
    // Each triangle ends in -1, the face separator. The comma form is used for texCoordIndex.
    const int64_t indices[6] = {p, q, u, q, w, u};
    for (int i = 0; i < 6; ++i) {
        out.Int(indices[i]);
        out.Char(' ');
        if (i % 3 == 2)
            out.Text(commas ? "-1, " : "-1 ");
    }
}

// The six groups of quads; line feeds after each grid row of the two
// surfaces in the coordinate list. Returns the quads written.
int64_t writeQuads(CTextSink &out, int gw, int gh, bool commas)
{
    // N vertices per surface; the lower surface's indices start at N.
    const int64_t N = int64_t(gw) * gh;
    int64_t quads = 0;
    auto quad = [&](int64_t p, int64_t q, int64_t u, int64_t w) {
        writeQuad(out, p, q, u, w, commas);
        ++quads;
    };
    for (int64_t surface : {int64_t(0), N}) {
        for (int r = 0; r + 1 < gh; ++r) {
            for (int c = 0; c + 1 < gw; ++c) {
                const int64_t p = surface + int64_t(r) * gw + c;
                quad(p, p + 1, p + gw, p + gw + 1);
            }
            // Only coordIndex gets row breaks; the texture index list stays on one line.
            if (!commas)
                out.Char('\n');
            out.Spill();
        }
    }
    // The four walls join the surfaces along the left column, right column, last row and first
    // row. For a 5 x 5 grid that is 32 surface quads plus 4 per wall, 48 quads in all.
    for (int r = 0; r + 1 < gh; ++r)
        quad(int64_t(r) * gw, int64_t(r + 1) * gw, N + int64_t(r) * gw, N + int64_t(r + 1) * gw);
    for (int r = 0; r + 1 < gh; ++r) {
        const int64_t last = gw - 1;
        quad(int64_t(r) * gw + last, int64_t(r + 1) * gw + last, N + int64_t(r) * gw + last,
             N + int64_t(r + 1) * gw + last);
    }
    for (int c = 0; c + 1 < gw; ++c) {
        const int64_t p = int64_t(gh - 1) * gw + c;
        const int64_t u = N + int64_t(gh - 1) * gw + c;
        quad(p, p + 1, u, u + 1);
    }
    for (int c = 0; c + 1 < gw; ++c)
        quad(c, c + 1, N + c, N + c + 1);
    out.Spill();
    return quads;
}

void writeTexturePairs(CTextSink &out, const SGrid &g)
{
    for (int r = 0; r < g.gh; ++r) {
        // v runs from 1 - 1/GH on the first row to 0 on the last, u from 0 to 1 - 1/GW. With gw =
        // 5, column 4 gets u = 0.8.
        const float v = (1.0f - static_cast<float>(r) / static_cast<float>(g.gh - 1)) * (1.0f - 1.0f / g.GH);
        for (int c = 0; c < g.gw; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(g.gw - 1) * (1.0f - 1.0f / g.GW);
            out.Fixed(u, 6);
            out.Char(' ');
            out.Fixed(v, 6);
            out.Char(',');
        }
        out.Char('\n');
        out.Spill();
    }
}

void writeHead(CTextSink &out, const QString &createdWith)
{
    out.Text("#VRML V2.0 utf8\n#created with ");
    out.Text(createdWith.toStdString());
    out.Text("\n\n"
             "DEF Entry1 Viewpoint { position 0.0   0.0 20 orientation 0.0 0.0 1.0 0.0 description \"Top view\" }\n"
             "DEF Entry2 Viewpoint { position 0.0 -10.0 15 orientation 1.0 0.0 0.0 0.7 description \"Front view\" }\n"
             "\n"
             "NavigationInfo {\n"
             "    type [ \"EXAMINE\", \"ANY\" ]\n"
             "    headlight FALSE\n"
             "}\n"
             "\n"
             "Background { skyColor 0.18 0.18 0.18 }\n"
             "PointLight { ambientIntensity 0.1  color 1.0 1.0 1.0 location -10.0 -15.0 20.0 }\n"
             "PointLight { ambientIntensity 0.1  color 1.0 1.0 1.0 location   5.0   5.0 20.0 }\n"
             "Shape {\n"
             "    appearance Appearance {\n"
             "    material Material { ambientIntensity 0.1 shininess 0.9 specularColor 0.6 0.6 0.6 }\n"
             "    texture ImageTexture { url \"texture.jpg\" }\n"
             "    }\n"
             "    geometry IndexedFaceSet {\n"
             "    coord Coordinate {\n"
             "        point [\n");
}

} // namespace

std::unique_ptr<uint16_t[]> GreyFromGreen(const uint16_t *depthMap, int width, int height)
{
    if (!depthMap || width <= 0 || height <= 0)
        return nullptr;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Without nothrow, an allocation too large for memory would throw; here it yields null
    // instead.
    std::unique_ptr<uint16_t[]> grey(new (std::nothrow) uint16_t[pixels * 3]);
    if (!grey)
        return nullptr;
    for (size_t i = 0; i < pixels; ++i)
        grey[i * 3] = grey[i * 3 + 1] = grey[i * 3 + 2] = depthMap[i * 3 + 1];
    return grey;
}

QSize VrmlGridSize(float density, int width, int height)
{
    float d = density;
    if (width > 0 && height > 0)
        d = density / std::sqrt(static_cast<float>(width) * static_cast<float>(height) / 1000000.0f);
    const auto side = [d](int length) {
        const auto n = static_cast<int>(static_cast<float>(length) * d);
        // Any side of 4 or fewer samples becomes 5.
        return n <= 4 ? 5 : n;
    };
    return {side(width), side(height)};
}

bool WriteVrmlWorld(QIODevice &device, const uint16_t *grid, int gw, int gh, const SVrmlShape &shape,
                    const QString &createdWith, const std::function<void(float)> &progress, SVrmlCounts *counts)
{
    SGrid g{grid, gw, gh, static_cast<float>(gw), static_cast<float>(gh), 0.0f, 0.5f * static_cast<float>(gw - 1),
            0.5f * static_cast<float>(gh - 1), shape};
    g.M = std::max(g.GW, g.GH);
    // A base outside VRML_SHELL..VRML_BLOCK is clamped to the nearer end before SecondHeight reads
    // it.
    g.shape.m_iBase = std::clamp(shape.m_iBase, int(VRML_SHELL), int(VRML_BLOCK));
    const auto report = [&progress](float value) {
        if (progress)
            progress(value);
    };

    CTextSink out(device);
    writeHead(out, createdWith);
    writePoints(out, g, false);
    writePoints(out, g, true);
    out.Text("    ]\n}\n");
    // Progress is reported at fixed fractions after each section, not per row.
    report(0.3f);
    out.Text("coordIndex [\n");
    const int64_t quads = writeQuads(out, gw, gh, false);
    out.Text("]\n");
    report(0.6f);
    out.Text("texCoord TextureCoordinate {\npoint [\n");
    writeTexturePairs(out, g);
    // The pairs are written twice so the lower surface's vertices, N further on, get the same
    // texture coordinates. The index list at 975 then repeats coordIndex's quads exactly.
    writeTexturePairs(out, g);
    out.Text(" ]\n}\n");
    report(0.85f);
    out.Text("texCoordIndex [ ");
    writeQuads(out, gw, gh, true);
    out.Text(" ]\n solid FALSE\n }\n}\n");
    // The result covers every write made so far. Progress still reaches 1.0 when a write has
    // failed.
    const bool ok = out.Flush();
    report(1.0f);
    if (counts) {
        // The counts are derived from the grid, not from the text: two surfaces of gw × gh
        // vertices, and two triangles per quad.
        counts->m_iVertices = 2 * int64_t(gw) * gh;
        counts->m_iTriangles = 2 * quads;
    }
    return ok;
}

bool WriteVrmlFile(const QString &path, const uint16_t *grid, int gw, int gh, const SVrmlShape &shape,
                   const QString &createdWith, const std::function<void(float)> &progress, SVrmlCounts *counts)
{
    CFileWriterDevice file(path, EFileLink::WriteThrough);
    // Commit runs only after the file opened and the whole world was written without a failed
    // write.
    return file.open(QIODevice::WriteOnly) && WriteVrmlWorld(file, grid, gw, gh, shape, createdWith, progress, counts)
           && file.Commit();
}

} // namespace depthexport
