/*
 * Sets up what each test program shares: a private HOME and runtime folder with QSettings pointed
 * into them, scoped environment changes, synthetic 16-bit RGB pictures and their comparison,
 * capture of log lines, control over the capabilities that skip file permission checks, and the
 * run itself. The mains make ProgramHome before the application object and call runTests after
 * InitGoogleTest. runTests first hands a child started by RunInChild to its step and exits, so
 * such a child runs no tests. widenedFloatLines finds floats in a saved settings file that were
 * written with more digits than they need.
 */
#include "tests/support/testsupport.h"
#include "tests/support/childrun.h"
#include "tests/support/runtests.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace testsupport {

// The old HOME is saved even in a child, so the destructor puts back the same value.
TempHome::TempHome()
    : m_oldHome(qgetenv("HOME"))
{
    // A child run for a step keeps the HOME its parent test set up. It ends
    // without destructors, so a folder of its own would stay.
    if (IsChildRun())
        return;
    // The folder lives as long as this object, and HOME points into it until the destructor
    // restores the old value.
    m_dir.emplace();
    qputenv("HOME", m_dir->path().toLocal8Bit());
}

TempHome::~TempHome()
{
    qputenv("HOME", m_oldHome);
}

ProgramHome::ProgramHome(int argc, char **argv)
{
    // A death test's child ends without destructors, so a folder of its own
    // would stay: it keeps its parent's HOME, as a child run for a step does.
    const bool deathTestChild = std::any_of(argv, argv + argc, [](const char *argument) {
        // A prefix match on the 31 characters of the flag, so the flag still matches when it
        // carries its =value.
        return std::strncmp(argument, "--gtest_internal_run_death_test", 31) == 0;
    });
    if (!deathTestChild)
        m_Home.emplace();
    // Read after TempHome may have changed it: the private folder, or in a child the one inherited
    // from the parent.
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    // A child of either kind inherits the runtime folder from its parent.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = home + QStringLiteral("/runtime");
        ::mkdir(QFile::encodeName(runtime).constData(), 0700);
        m_Runtime.emplace("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    const QString config = home + QStringLiteral("/.config");
    // Both formats point at the private config folder, so settings files of either kind land under
    // the private HOME rather than the real user's.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, config);
}

ScopedEnvironment::ScopedEnvironment(const char *name, const QByteArray &value)
    : m_pszName(name)
    , m_bHad(qEnvironmentVariableIsSet(name))
    , m_Old(qgetenv(name))
{
    qputenv(name, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_bHad)
        qputenv(m_pszName, m_Old);
    else
        qunsetenv(m_pszName);
}

Picture makePicture(int width, int height, uint16_t r, uint16_t g, uint16_t b)
{
    Picture p;
    p.width = width;
    p.height = height;
    // Three 16-bit values per pixel, in R, G, B order, with rows one after another; a 4×2 picture
    // holds 24 values. The size_t cast keeps the product out of int arithmetic.
    p.pixels.resize(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < p.pixels.size(); i += 3) {
        p.pixels[i] = r;
        p.pixels[i + 1] = g;
        p.pixels[i + 2] = b;
    }
    return p;
}

Picture makeNoisePicture(int width, int height, uint32_t seed)
{
    Picture p = makePicture(width, height, 0, 0, 0);
    // Xorshift keeps a zero state at zero for good, so a zero seed becomes 1.
    uint32_t state = seed ? seed : 1u;
    for (auto &v : p.pixels) {
        // xorshift32: the same picture on every machine.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 16 bits of each state become one channel value.
        v = static_cast<uint16_t>(state >> 16);
    }
    return p;
}

Picture makeGradientPicture(int width, int height)
{
    Picture p = makePicture(width, height, 0, 0, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint16_t *px = p.at(x, y);
            // Each channel runs from 0 at one edge to 65535 at the other, with 32768 for a single
            // column or row. With width 5 and x = 2, 65535·2/4 gives 32767. 64-bit arithmetic
            // keeps 65535·x within range.
            px[0] = static_cast<uint16_t>(width > 1 ? 65535LL * x / (width - 1) : 32768);
            px[1] = static_cast<uint16_t>(height > 1 ? 65535LL * y / (height - 1) : 32768);
            px[2] = static_cast<uint16_t>((width + height > 2) ? 65535LL * (x + y) / (width + height - 2) : 32768);
        }
    }
    return p;
}

std::string compareBuffers(const uint16_t *a, const uint16_t *b, size_t count, int tolerance)
{
    for (size_t i = 0; i < count; ++i) {
        const int diff = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        // Stops at the first value that is off by more than tolerance and names its pixel and
        // channel, counting three values per pixel; an empty string means every value was within
        // tolerance.
        if (diff > tolerance) {
            std::ostringstream out;
            out << "buffers differ at value " << i << " (pixel " << i / 3 << ", channel " << i % 3
                << "): " << a[i] << " vs " << b[i];
            return out.str();
        }
    }
    return {};
}

std::string comparePictures(const Picture &a, const Picture &b, int tolerance)
{
    // Sizes are compared first; after that, a.pixels.size() values are compared from both
    // pictures.
    if (a.width != b.width || a.height != b.height)
        return "sizes differ";
    return compareBuffers(a.data(), b.data(), a.pixels.size(), tolerance);
}

LogCapture::LogCapture()
{
    PL_SetLogSink([this](const std::string &line) {
        // Lines are appended under the same mutex that lines() takes, so a read while logging
        // never sees a vector that is half updated.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    });
}

LogCapture::~LogCapture()
{
    // Clears the sink before this object and its lines are destroyed, so the lambda's this is not
    // used afterwards.
    PL_SetLogSink(nullptr);
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::string LogCapture::text() const
{
    std::string all;
    for (const auto &l : lines())
        all += l + "\n";
    return all;
}

bool LogCapture::contains(const std::string &needle) const
{
    return text().find(needle) != std::string::npos;
}

QString testDataFolder()
{
    const QByteArray dir = qgetenv("VARNELO_TEST_DATA");
    // The environment variable, when it is not empty, wins over the folder fixed at build time.
    return dir.isEmpty() ? QStringLiteral(VARNELO_TEST_DATA_DIR) : QString::fromLocal8Bit(dir);
}

bool setPermissionBypass(bool bOn)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // For each capability, turning on sets only bits that are already permitted, so a user without
    // them gains nothing. Turning off clears only the effective bit, so the capability can be
    // turned on again later.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        const uint32_t bit = 1u << (cap % 32);
        if (bOn)
            data[cap / 32].effective |= bit & data[cap / 32].permitted;
        else
            data[cap / 32].effective &= ~bit;
    }
    // False when either capget or capset fails.
    return syscall(SYS_capset, &header, data) == 0;
}

int runTests()
{
    // A child run for a step runs no tests. It ends without the leak check
    // at exit, which would change its exit code, the step's answer.
    if (const std::optional<int> code = RunChildStep()) {
        // _exit does not flush stdio, so the buffers are flushed here by hand.
        std::fflush(nullptr);
        ::_exit(*code);
    }
    const std::string excluded = qgetenv("VARNELO_GTEST_EXCLUDE").toStdString();
    if (!excluded.empty()) {
        // Everything after the first '-' of a filter is left out.
        std::string filter = GTEST_FLAG_GET(filter);
        // With filter "Foo.*" and exclusion "Foo.Slow" the filter becomes "Foo.*-Foo.Slow"; with
        // filter "*-A" and exclusion "B" it becomes "*-A:B".
        filter += (filter.find('-') == std::string::npos ? "-" : ":") + excluded;
        GTEST_FLAG_SET(filter, filter);
    }
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    // Passed, with some tests skipped and none successful, means every test that ran was skipped.
    if (unit.Passed() && unit.skipped_test_count() > 0 && unit.successful_test_count() == 0)
        std::printf("%s\n", VARNELO_TESTS_SKIP_MARKER);
    return result;
}

namespace {

// Significant digits of a decimal text: "0.0250" has 2, "1.4000000000000004" 17.
int significantDigits(const QString &number)
{
    // For "-0.0250e3": the mantissa is "-0.0250", then "00250" once the sign and point are gone,
    // then "25" once the leading and trailing zeros are stripped, so 2 digits.
    QString mantissa = number.section(QRegularExpression(QStringLiteral("[eE]")), 0, 0);
    mantissa.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (mantissa.startsWith(QLatin1Char('0')))
        mantissa.remove(0, 1);
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    return static_cast<int>(mantissa.size());
}

// The fewest significant digits that give this float back.
int shortestFloatDigits(float value)
{
    // Tries 1 to 8 digits with %g; 9 digits are enough for any float, so 9 is the answer when none
    // of those gives the value back. 0.1f comes back from "0.1", so its answer is 1.
    for (int digits = 1; digits < 9; ++digits) {
        char text[64];
        std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            return digits;
    }
    return 9;
}

} // namespace

QStringList widenedFloatLines(const QString &iniPath)
{
    static const QRegularExpression fraction(QStringLiteral("^-?[0-9]*(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    QFile file(iniPath);
    // A file that cannot be read gives one line naming it, so a test that expects an empty list
    // fails.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("unreadable: ") + iniPath};
    QStringList widened;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // The text after the first '='; a line without one gives an empty value and is skipped.
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        const bool whole = !value.contains(QLatin1Char('.')) && !value.contains(QLatin1Char('e')) &&
                           !value.contains(QLatin1Char('E'));
        // Values with no point or exponent are skipped, and so is any text that is not a plain
        // decimal number.
        if (value.isEmpty() || whole || !fraction.match(value).hasMatch())
            continue;
        // "1.4000000000000004" has 17 digits while 1.4f needs 2, so its line is listed; "0.0250"
        // has 2 and 0.025f needs 2, so its line is not.
        if (significantDigits(value) > shortestFloatDigits(value.toFloat()))
            widened << line;
    }
    return widened;
}

} // namespace testsupport
