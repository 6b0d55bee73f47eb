#pragma once
// Helpers shared by every test executable.

#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Points HOME at a fresh temporary folder for the life of the object. A
// child run for a step makes none: it keeps the HOME its parent set up.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir ? m_dir->path() : QString::fromLocal8Bit(m_oldHome); }

private:
    std::optional<QTemporaryDir> m_dir;
    QByteArray m_oldHome;
};

// Sets an environment variable for the life of the object.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char *name, const QByteArray &value);
    ~ScopedEnvironment();

private:
    const char *m_pszName;
    bool m_bHad;
    QByteArray m_Old;
};

// The private HOME of a test program, made before its application object.
// Qt's own per-user files go there too, so that a run leaves nothing behind:
// its runtime folder (without XDG_RUNTIME_DIR, <temp>/runtime-<user>, which
// it never removes) and its own settings (a file dialog's history), whose
// place Qt fixes at their first use, perhaps inside a test's HOME that is
// gone when the next dialog writes them.
class ProgramHome
{
public:
    // The program's arguments tell a death test's child, started afresh.
    ProgramHome(int argc, char **argv);

private:
    std::optional<TempHome> m_Home;
    std::optional<ScopedEnvironment> m_Runtime;
};

// An RGB16 picture: 3 interleaved channels per pixel, rows back to back.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;

    uint16_t *data() { return pixels.data(); }
    const uint16_t *data() const { return pixels.data(); }
    uint16_t *at(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 3; }
    const uint16_t *at(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

Picture makePicture(int width, int height, uint16_t r, uint16_t g, uint16_t b);
// Deterministic noise over the full 16-bit range.
Picture makeNoisePicture(int width, int height, uint32_t seed);
// Smooth ramps: red along x, green along y, blue along the diagonal.
Picture makeGradientPicture(int width, int height);

// Empty when equal, otherwise where and how the buffers first differ.
std::string compareBuffers(const uint16_t *a, const uint16_t *b, size_t count, int tolerance = 0);
std::string comparePictures(const Picture &a, const Picture &b, int tolerance = 0);

// Collects the lines of the diagnostic log while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    std::string text() const;
    bool contains(const std::string &needle) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Folder of the small fixture files under tests/data.
QString testDataFolder();

// Switches the calling thread's power to pass over file permissions off or
// on again; threads started afterwards inherit it. So a test run as root
// still meets a write-protected folder.
bool setPermissionBypass(bool bOn);

// "key=value" lines of an INI file whose value is a decimal fraction written
// with more digits than its float needs ("1.4000000000000004",
// "0.20000000298023224"). Whole numbers and texts are not looked at.
QStringList widenedFloatLines(const QString &iniPath);

} // namespace testsupport
