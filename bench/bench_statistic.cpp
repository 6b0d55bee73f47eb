// Counting one usage event, which rewrites statistic.ini, against its floor:
// one INI settings write of the same 72 keys into the same kind of file. The
// store is counted into as a post-processing run counts its duration, once per
// run; the report is measured beside them.

#include "model/statistic.h"

#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A folder of the disk the user data folder lives on, with a trailing "/".
QString Folder(const QTemporaryDir &dir)
{
    return dir.path() + QLatin1Char('/');
}

// The floor writes the 72 keys and values that a store writes, in its order.
void BM_StatisticWriteFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    const HDRStatistic store(Folder(dir));
    const QSettings written(store.IniFile(), QSettings::IniFormat);
    QList<QPair<QString, QVariant>> keys;
    for (const QString &key : written.allKeys())
        keys.append({key, written.value(key)});
    const QString path = Folder(dir) + QStringLiteral("floor.ini");
    int value = 0;
    for (auto _ : state) {
        QSettings settings(path, QSettings::IniFormat);
        for (const auto &[key, stored] : keys)
            settings.setValue(key, stored);
        settings.setValue(QStringLiteral("m_iHighestPPCalcTime"), ++value % 100);
        settings.sync();
        benchmark::DoNotOptimize(settings.status());
    }
    state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_StatisticWriteFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A post-processing run's count: a max counter, so the value mostly changes nothing.
void BM_StatisticHandleValue(benchmark::State &state)
{
    QTemporaryDir dir;
    HDRStatistic store(Folder(dir));
    int value = 0;
    for (auto _ : state)
        store.HandleValue(QStringLiteral("m_iHighestPPCalcTime"), ++value % 100);
}
BENCHMARK(BM_StatisticHandleValue)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StatisticCreateText(benchmark::State &state)
{
    QTemporaryDir dir;
    HDRStatistic store(Folder(dir));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.CreateText());
}
BENCHMARK(BM_StatisticCreateText)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
