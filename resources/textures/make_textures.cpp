// Writes the program's texture files: raw RGB16 pictures (native byte order,
// no header) for the relief, structure, cube, bubble, moon, snow, dust,
// bokeh, film-frame, vignette, toning, light, double-exposure and projection
// operators. Every picture is computed from fixed seeds, so each build
// writes the same bytes; the pictures are computed side by side on the
// machine's cores.
//
// Usage: make_textures <output folder>

#include "textures.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using textures::Texture;

struct Job
{
    std::string name;
    std::function<Texture()> make;
};

std::string numbered(const char *stem, int n, int digits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%0*d.dat", stem, digits, n);
    return buffer;
}

// Files stem1 .. stemN, each made from its variant 0 .. N-1.
void addSeries(std::vector<Job> &jobs, const char *stem, int count, int digits, Texture (*make)(int))
{
    for (int i = 1; i <= count; ++i)
        jobs.push_back({numbered(stem, i, digits), [make, i] { return make(i - 1); }});
}

std::vector<Job> allJobs()
{
    using namespace textures;
    std::vector<Job> jobs;
    jobs.push_back({"2d_structure.dat", makeGlass});
    jobs.push_back({"2d_cubes.dat", makeCubes});
    addSeries(jobs, "2d_Fabric", 7, 2, makeFabric);
    addSeries(jobs, "2d_crack", 7, 2, makeCrack);
    addSeries(jobs, "2d_paper", 7, 2, makePaper);
    addSeries(jobs, "2d_metal", 7, 2, makeMetal);
    const int puzzleSizes[7][2] = {{1024, 768}, {768, 1024}, {512, 512}, {1024, 1024},
                                   {1024, 768}, {768, 1024}, {512, 512}};
    for (int i = 1; i <= 7; ++i) {
        const int w = puzzleSizes[i - 1][0];
        const int h = puzzleSizes[i - 1][1];
        jobs.push_back({numbered("2d_puzzle", i, 1), [w, h, i] { return makePuzzle(w, h, i - 1); }});
    }
    addSeries(jobs, "2d_bubble", 6, 1, makeBubble);
    jobs.push_back({"2d_moon.dat", makeMoon});
    jobs.push_back({"2d_snowflakes.dat", makeSnowAtlas});
    addSeries(jobs, "2d_dust", 7, 1, makeDustSheet);
    addSeries(jobs, "2d_bokeh", 32, 2, makeAperture);
    addSeries(jobs, "2d_light", 24, 2, makeLight);
    addSeries(jobs, "2d_tone", 32, 2, makeToning);
    addSeries(jobs, "2d_stone", 28, 2, makeStone);
    addSeries(jobs, "2d_vignette", 21, 2, makeVignette);
    jobs.push_back({"2d_double01.dat", makePictureBuffer});
    for (int i = 2; i <= 12; ++i)
        jobs.push_back({numbered("2d_double", i, 2), [i] { return makeSecondPicture(i - 2); }});
    addSeries(jobs, "2d_filmframe", 24, 2, makeFilmFrame);
    addSeries(jobs, "2d_projection", 6, 1, makeProjection);
    return jobs;
}

bool writeTexture(const std::string &folder, const std::string &name, const Texture &t)
{
    const std::string path = folder + "/" + name;
    const std::string temp = path + ".part";
    FILE *f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", temp.c_str());
        return false;
    }
    const size_t count = t.pixels.size();
    const bool ok = std::fwrite(t.pixels.data(), sizeof(uint16_t), count, f) == count;
    if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Keep freed memory for the next picture: fresh pages cost more than
    // the work on them.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const std::vector<Job> jobs = allJobs();
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size() && ok; i = next++)
            if (!writeTexture(folder, jobs[i].name, jobs[i].make()))
                ok = false;
    };
    const unsigned count = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < count; ++i)
        threads.emplace_back(worker);
    worker();
    for (std::thread &t : threads)
        t.join();
    return ok ? 0 : 1;
}
