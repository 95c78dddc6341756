#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <vector>

// The timing helpers of the benchmarks: the median of a run's figures and the
// seconds one call takes.
inline double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F>
double Segundos(F f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The median of `Rodadas` calls, in milliseconds.
template <typename F>
double MedianaMs(int Rodadas, F &&f)
{
    std::vector<double> ms;
    for (int r = 0; r < Rodadas; ++r)
        ms.push_back(Segundos(f) * 1000);
    return Mediana(std::move(ms));
}

// Benchmarks with windows run without a screen unless a platform is set.
inline void PlataformaSemTela()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
